#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "SceneChase.h"

namespace {

using bench::kDt;
using bench::ThreadSeconds;
// Both cases run exactly these frames, so their call counts can be compared one for one.
constexpr int kFrames = 3000;

// The test house, the player walking to and fro in the living room.
struct HouseChase : bench::SceneChase {
    HouseChase() : SceneChase("TestHouse") {}
};

// One headless frame of the test house with the player walking to and fro in the living room:
// the whole game update (physics, the view ray, triggers, the interface, audio bookkeeping).
void HouseFrameWalking(benchmark::State& state) {
    RuntimeOptions options;
    options.memoryPreferences = true;
    options.startScene = "TestHouse";
    GameRuntime runtime(options);
    std::string error;
    if (!runtime.Start(&error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    for (int i = 0; i < 60; ++i)
        runtime.Frame(kDt);
    auto* input = mg::InputSystem::Current();
    int frame = 0;
    for (auto _ : state) {
        // A second forwards, a second back, across the open floor between the shelf and the table.
        if (input && frame % 60 == 0)
            input->SetAxisSource("Vertical", "bench", (frame / 60) % 2 ? -0.7f : 0.7f);
        runtime.Frame(kDt);
        ++frame;
    }
    if (input) input->SetAxisSource("Vertical", "bench", 0.f);
}
BENCHMARK(HouseFrameWalking)->Unit(benchmark::kMicrosecond);

// One whole headless frame of the chase.
void HouseChaseFrame(benchmark::State& state) {
    HouseChase h;
    if (!h.error.empty()) {
        state.SkipWithError(h.error.c_str());
        return;
    }
    std::uint64_t calls = 0;
    std::int64_t chasing = 0;
    for (auto _ : state) {
        h.Prepare();
        std::uint64_t before = h.Calls();
        const double start = ThreadSeconds();
        h.runtime->Frame(kDt);
        state.SetIterationTime(ThreadSeconds() - start);
        calls += h.Calls() - before;
        ++h.frame;
        chasing += h.Chasing() ? 1 : 0;
    }
    state.counters["calls"] = static_cast<double>(calls);
    state.counters["chasing"] = static_cast<double>(chasing);
}
BENCHMARK(HouseChaseFrame)->Unit(benchmark::kMicrosecond)->UseManualTime()->Iterations(kFrames);

// The same frames' physics and navigation queries, asked again with the same arguments against
// the world as that frame left it, and nothing else: the floor the frame can be brought down to.
void HouseChaseLibraryCalls(benchmark::State& state) {
    HouseChase h;
    if (!h.error.empty()) {
        state.SkipWithError(h.error.c_str());
        return;
    }
    std::vector<mg::PhysicsQuery> physics;
    std::vector<mg::NavigationQuery> navigation;
    h.physics->SetQueryLog(&physics);
    h.navigation->SetQueryLog(&navigation);
    std::uint64_t calls = 0;
    std::int64_t chasing = 0;
    for (auto _ : state) {
        h.Prepare();
        physics.clear();
        navigation.clear();
        h.runtime->Frame(kDt);
        ++h.frame;
        chasing += h.Chasing() ? 1 : 0;
        const double start = ThreadSeconds();
        for (const auto& q : navigation)
            benchmark::DoNotOptimize(h.navigation->Replay(q));
        for (const auto& q : physics)
            benchmark::DoNotOptimize(h.physics->Replay(q));
        state.SetIterationTime(ThreadSeconds() - start);
        calls += physics.size() + navigation.size();
    }
    h.physics->SetQueryLog(nullptr);
    h.navigation->SetQueryLog(nullptr);
    state.counters["calls"] = static_cast<double>(calls);
    state.counters["chasing"] = static_cast<double>(chasing);
}
BENCHMARK(HouseChaseLibraryCalls)->Unit(benchmark::kMicrosecond)->UseManualTime()->Iterations(kFrames);

}  // namespace
