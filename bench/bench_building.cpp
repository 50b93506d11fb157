#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include "App/GameRuntime.h"
#include "Platform/Core/Log.h"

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

}  // namespace
