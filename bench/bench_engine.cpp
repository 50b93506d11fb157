/*
 * Measures the engine's own costs apart from the game: updating many components, resuming waiting
 * routines and loading a large scene. Each benchmark makes a fresh headless World, hands it a
 * scene document through the in-memory source and loads that by name. The scenes are generated or
 * written inline, so no content files are read for them.
 */
#include <benchmark/benchmark.h>

#include "App/GameComponents.h"
#include "Platform/Core/Engine.h"
#include "Platform/PlatformSystems.h"
#include "Platform/SceneData/ComponentRegistry.h"
#include "Platform/SceneData/MemorySceneSource.h"

namespace {

// Does a small, fixed piece of work per update. It turns by a constant 0.016 s step instead of the
// frame's time, so speed 10 gives 0.16 degrees each frame.
class Spinner : public mg::Component {
    MG_COMPONENT(Spinner)
public:
    float speed = 30.f;
    void Visit(mg::FieldVisitor& v) override { v("speed", speed); }
    void Update() override { transform().Rotate({0.f, speed * 0.016f, 0.f}); }
};

// Holds a routine that never ends, so every frame has one resume to do for each one started. It is
// added from code, not from a scene document, and so is not registered.
class Waiter : public mg::Component {
    MG_COMPONENT(Waiter)
public:
    int cycles = 0;
    mg::Routine Loop() {
        for (;;) {
            co_await mg::NextFrame();
            ++cycles;
        }
    }
};

mg::Json ManyObjects(int n) {
    mg::Json doc = {{"objects", mg::Json::array()}};
    // Speeds run from 10 to 16 and repeat every seven objects: object 8 gets 10 + 1 = 11.
    for (int i = 0; i < n; ++i)
        doc["objects"].push_back({{"name", "Object" + std::to_string(i)},
                                  {"position", {i * 0.1, 0, 0}},
                                  {"components", {{{"type", "Spinner"}, {"speed", 10 + i % 7}}}}});
    return doc;
}

struct World {
    std::unique_ptr<mg::Engine> engine;
    mg::MemorySceneSource* source;
    World() {
        RegisterAllComponents();
        // Must come before any load, since the generated scenes name "Spinner" as a component
        // type.
        mg::ComponentRegistry::Instance().Register<Spinner>();
        engine = std::make_unique<mg::Engine>();
        mg::InstallPlatformSystems(*engine, true);
        auto s = std::make_unique<mg::MemorySceneSource>();
        // Kept before the move empties s; the engine owns the source from then on, and this
        // pointer only serves to add scenes later.
        source = s.get();
        engine->scenes().SetSource(std::move(s));
    }
};

}  // namespace

// One headless frame of a scene with 1,000 objects, each with an updating component.
static void BM_FrameWith1000UpdatingObjects(benchmark::State& state) {
    World w;
    w.source->Add("Many", ManyObjects(1000));
    w.engine->scenes().LoadSceneImmediate("Many");
    // Takes the first frame after the load out of the timing.
    w.engine->Frame(1.f / 60.f);
    for (auto _ : state)
        w.engine->Frame(1.f / 60.f);
}
BENCHMARK(BM_FrameWith1000UpdatingObjects)->Unit(benchmark::kMicrosecond);

// One wait/resume cycle of a routine (the frame's fixed cost is subtracted by the empty case).
static void BM_RoutineResumeCycle(benchmark::State& state) {
    World w;
    w.source->Add("One", mg::Json::parse(R"({"objects":[{"name":"W"}]})"));
    w.engine->scenes().LoadSceneImmediate("One");
    auto* g = w.engine->scenes().GetActiveScene()->FindObject("W");
    const int routines = static_cast<int>(state.range(0));
    for (int i = 0; i < routines; ++i) {
        auto* waiter = g->AddComponent<Waiter>();
        waiter->StartRoutine(waiter->Loop());
    }
    for (auto _ : state)
        w.engine->Frame(1.f / 60.f);
    // Items are resumes, so 10 iterations with 1000 routines count as 10,000.
    state.SetItemsProcessed(state.iterations() * routines);
}
// Take the 0 result from the 1000 result and divide by 1000: a difference of 250 microseconds is
// 250 ns per resume.
BENCHMARK(BM_RoutineResumeCycle)->Arg(0)->Arg(1000)->Unit(benchmark::kMicrosecond);

// Loading a 1,000-object scene from its JSON document.
static void BM_Load1000ObjectScene(benchmark::State& state) {
    World w;
    // The text is made once, outside the loop; parsing it is timed together with the load.
    std::string text = ManyObjects(1000).dump();
    for (auto _ : state) {
        w.source->Add("Many", mg::Json::parse(text));
        w.engine->scenes().LoadSceneImmediate("Many");
    }
}
BENCHMARK(BM_Load1000ObjectScene)->Unit(benchmark::kMillisecond);
