// Frame cost of the 3D view in the showcase room, offscreen on whatever GL the machine has
// (llvmpipe under CI). MAULGRIM_RENDER_PNG=file.png keeps the last frame for a look.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "App/GameComponents.h"
#include "Platform/Core/Engine.h"
#include "Platform/Files/Files.h"
#include "Platform/PlatformSystems.h"
#include "Platform/Rendering/GLUtil.h"
#include "Platform/Rendering/OffscreenGLContext.h"
#include "Platform/Rendering/Renderer3D.h"
#include "Platform/SceneData/MemorySceneSource.h"

namespace {

void RenderShowcase(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
    std::string why;
    auto context = mg::OffscreenGLContext::Create(width, height, &why);
    // Each setup failure is reported through SkipWithError and returns before the timed loop, so a
    // machine without GL gives a skipped benchmark with the reason in its message.
    if (!context) {
        state.SkipWithError(("no GL context: " + why).c_str());
        return;
    }
    mg::Files::SetContentFallback(MAULGRIM_SOURCE_CONTENT);
    RegisterAllComponents();
    mg::Engine engine;
    mg::InstallPlatformSystems(engine, true);
    engine.scenes().SetSource(
        std::make_unique<mg::MemorySceneSource>(std::make_unique<mg::SceneLoader>(MAULGRIM_SOURCE_CONTENT)));
    if (!engine.scenes().LoadSceneImmediate("RenderShowcase")) {
        state.SkipWithError(("cannot load RenderShowcase: " + engine.failure()).c_str());
        return;
    }
    {
        // The renderer lives in its own block so that, after a full run, it is destroyed before
        // engine.Shutdown(), while the GL context declared further up still exists.
        mg::Renderer3D renderer;
        if (!renderer.Initialize()) {
            state.SkipWithError("renderer does not initialise");
            return;
        }
        // Let the dust build up and the textures load before timing.
        for (int i = 0; i < 120; ++i)
            engine.Frame(1.f / 60.f);
        // One untimed draw, so that work done only on the first frame stays out of the
        // measurement.
        renderer.Render(width, height);
        for (auto _ : state) {
            engine.Frame(1.f / 60.f);
            renderer.Render(width, height);
            // GL may queue commands and return early; waiting here makes each iteration include
            // the drawing itself.
            glFinish();
        }
        // Read after the loop, so these describe the last frame drawn and are not averages.
        state.counters["draws"] = renderer.stats().meshDraws;
        state.counters["lights"] = renderer.stats().visibleLights;
        state.counters["particles"] = renderer.stats().particles;
        // kIsRate divides the iteration count by the elapsed time: 120 iterations in 2 s show as
        // 60.
        state.counters["fps"] =
            benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
        if (const char* png = std::getenv("MAULGRIM_RENDER_PNG"))
            mg::GLUtil::WritePng(png, width, height, context->ReadPixels());
    }
    engine.Shutdown();
}

}  // namespace

// The two Args arrive as range(0) and range(1), width and height.
BENCHMARK(RenderShowcase)->Args({1280, 720})->Unit(benchmark::kMillisecond)->UseRealTime();
