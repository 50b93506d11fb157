#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "App/GameRuntime.h"
#include "Platform/Core/Log.h"
#include "Platform/Replay/ReplayFile.h"
#include "Platform/Replay/StateHash.h"

namespace {

// What a recorded run pays each frame for its state hash, in the building with every chapter's
// objects loaded: the hash walks them all.
void StateHashOfTheBuilding(benchmark::State& state) {
    const int quiet = mg::Log::AddSink([](const mg::LogLine&) {});
    RuntimeOptions options;
    options.memoryPreferences = true;
    options.startScene = "SC_Game";
    auto runtime = std::make_unique<GameRuntime>(options);
    std::string error;
    if (!runtime->Start(&error)) {
        state.SkipWithError(error.c_str());
        mg::Log::RemoveSink(quiet);
        return;
    }
    runtime->Frame(1.f / 60.f);
    for (auto _ : state)
        benchmark::DoNotOptimize(mg::StateHash::Of(runtime->engine()));
    mg::Log::RemoveSink(quiet);
}
BENCHMARK(StateHashOfTheBuilding)->Unit(benchmark::kMicrosecond);

// Writing out ten minutes of a desktop run (every frame of its own length, a look each frame).
void EncodeTenMinutes(benchmark::State& state) {
    mg::Replay run;
    run.gameVersion = "1.0.0";
    for (int i = 0; i < 36000; ++i) {
        mg::ReplayFrame f{0.016f + 0.0001f * float(i % 7), 16700LL * i, std::uint32_t(i) * 2654435761u, {}};
        mg::InputEvent look;
        look.kind = mg::InputEvent::Kind::AxisDelta;
        look.name = "H";
        look.value = 0.01f * float(i % 13);
        f.events.push_back(look);
        run.frames.push_back(std::move(f));
    }
    std::size_t bytes = 0;
    for (auto _ : state)
        bytes = mg::ReplayFile::Encode(run).size();
    state.counters["bytes"] = double(bytes);
}
BENCHMARK(EncodeTenMinutes)->Unit(benchmark::kMillisecond);

// The minute's save of a run ten minutes long, as the frame that makes it pays for it: the file
// written whole and flushed to the disk.
void SaveTenMinutes(benchmark::State& state) {
    mg::Replay run;
    run.gameVersion = "1.0.0";
    for (int i = 0; i < 36000; ++i)
        run.frames.push_back(
            {0.016f + 0.0001f * float(i % 7), 16700LL * i, std::uint32_t(i) * 2654435761u, {}});
    const auto file = std::filesystem::temp_directory_path() / "maulgrim-bench.mgreplay";
    for (auto _ : state)
        if (!mg::ReplayFile::Write(file, run)) state.SkipWithError("the replay was not written");
    std::filesystem::remove(file);
}
BENCHMARK(SaveTenMinutes)->Unit(benchmark::kMillisecond);

}  // namespace
