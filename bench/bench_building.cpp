#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

#include "App/GameRuntime.h"
#include "Platform/Core/Log.h"
#include "SceneChase.h"

namespace {

// The building from the load request to its first frame in the headless host: scene data, the
// templates, colliders and the navigation mesh. The runtime itself is made outside the timing.
void BuildingLoad(benchmark::State& state) {
    const int quiet = mg::Log::AddSink([](const mg::LogLine&) {});
    for (auto _ : state) {
        RuntimeOptions options;
        options.memoryPreferences = true;
        options.startScene = "SC_Game";
        auto runtime = std::make_unique<GameRuntime>(options);
        std::string error;
        auto begin = std::chrono::steady_clock::now();
        if (!runtime->Start(&error)) {
            state.SkipWithError(error.c_str());
            break;
        }
        runtime->Frame(1.f / 60.f);
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count());
    }
    mg::Log::RemoveSink(quiet);
}
BENCHMARK(BuildingLoad)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

// One whole headless frame of the building with the player walking to and fro on the enemy's
// floor and the enemy chasing it on every frame, never catching it.
void BuildingChaseFrame(benchmark::State& state) {
    bench::SceneChase h("SC_Game", true);
    if (!h.error.empty()) {
        state.SkipWithError(h.error.c_str());
        return;
    }
    std::int64_t chasing = 0;
    for (auto _ : state) {
        h.Prepare();
        const double start = bench::ThreadSeconds();
        h.runtime->Frame(bench::kDt);
        state.SetIterationTime(bench::ThreadSeconds() - start);
        ++h.frame;
        chasing += h.Chasing() ? 1 : 0;
    }
    state.counters["chasing"] = static_cast<double>(chasing);
}
BENCHMARK(BuildingChaseFrame)->Unit(benchmark::kMicrosecond)->UseManualTime()->Iterations(3000);

}  // namespace
