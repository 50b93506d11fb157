#include <benchmark/benchmark.h>

#include <string>

#include "App/GameRuntime.h"
#include "Platform/Input/InputSystem.h"

namespace {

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
        runtime.Frame(1.f / 60.f);
    auto* input = mg::InputSystem::Current();
    int frame = 0;
    for (auto _ : state) {
        // A second forwards, a second back, across the open floor between the shelf and the table.
        if (input && frame % 60 == 0)
            input->SetAxisSource("Vertical", "bench", (frame / 60) % 2 ? -0.7f : 0.7f);
        runtime.Frame(1.f / 60.f);
        ++frame;
    }
    if (input) input->SetAxisSource("Vertical", "bench", 0.f);
}
BENCHMARK(HouseFrameWalking)->Unit(benchmark::kMicrosecond);

}  // namespace
