/*
 * Times the navigation library on a small house: building the mesh, finding a full path, failing
 * to find one, and snapping a point to the floor. Each benchmark loads its own House, and the
 * queries then go through the static Navigation calls, which need that engine to be alive. The two
 * path cases share their end points and differ in whether the obstacles are enabled.
 */
#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <sstream>

#include "Platform/Core/Engine.h"
#include "Platform/Navigation/NavMeshObstacle.h"
#include "Platform/Navigation/Navigation.h"
#include "Platform/Navigation/NavigationComponents.h"
#include "Platform/Navigation/NavigationSystem.h"
#include "Platform/Physics/PhysicsComponents.h"
#include "Platform/SceneData/ComponentRegistry.h"
#include "Platform/SceneData/MemorySceneSource.h"

namespace {

// The small house the navigation tests walk in.
struct House {
    // Component types are registered and both systems installed before the scene loads, because
    // the load creates the components that rely on them.
    House() {
        mg::RegisterPhysicsComponents(mg::ComponentRegistry::Instance());
        mg::RegisterNavigationComponents(mg::ComponentRegistry::Instance());
        mg::InstallPhysics(engine);
        mg::InstallNavigation(engine);
        auto source = std::make_unique<mg::MemorySceneSource>();
        std::ifstream in(MAULGRIM_SOURCE_CONTENT "/../tests/fixtures/house.json");
        std::stringstream text;
        text << in.rdbuf();
        source->Add("House", mg::Json::parse(text.str()));
        engine.scenes().SetSource(std::move(source));
        engine.scenes().LoadSceneImmediate("House");
        nav = engine.GetSystem<mg::NavigationSystem>();
    }
    // Owns the navigation system that nav points to, so nav is valid just as long as this House.
    mg::Engine engine;
    mg::NavigationSystem* nav = nullptr;
};

void BuildHouseNavMesh(benchmark::State& state) {
    House h;
    for (auto _ : state) {
        // Without this, passes after the first would find the mesh already built and time next to
        // nothing.
        h.nav->MarkDirty();
        benchmark::DoNotOptimize(h.nav->EnsureBuilt());
    }
    state.counters["polygons"] = h.nav->polygonCount();
}
BENCHMARK(BuildHouseNavMesh)->Unit(benchmark::kMillisecond);

// From the far corner of the first room, through the doorway, up the stairs to the upper floor.
void PathAcrossHouse(benchmark::State& state) {
    House h;
    // Switches off every obstacle, the closed door among them, so that the route to the upper
    // floor is open.
    for (auto* o : h.engine.FindAll<mg::NavMeshObstacle>())
        o->SetEnabled(false);
    mg::NavMeshPath path;
    // An untimed first request takes any work left over from the load or the obstacle change, and
    // leaves path ready to be reused in the loop.
    mg::Navigation::CalculatePath({0.5f, 0, 0.5f}, {7, 3, 5.5f}, path);
    for (auto _ : state)
        benchmark::DoNotOptimize(mg::Navigation::CalculatePath({0.5f, 0, 0.5f}, {7, 3, 5.5f}, path));
    state.counters["corners"] = static_cast<double>(path.corners().size());
}
BENCHMARK(PathAcrossHouse);

// The same request against the closed door: the search floods the first room and gives up.
void PartialPathAgainstClosedDoor(benchmark::State& state) {
    House h;
    mg::NavMeshPath path;
    // The obstacles stay enabled here, unlike in PathAcrossHouse; the end points are the same, so
    // the two timings can be set side by side.
    mg::Navigation::CalculatePath({0.5f, 0, 0.5f}, {7, 3, 5.5f}, path);
    for (auto _ : state)
        benchmark::DoNotOptimize(mg::Navigation::CalculatePath({0.5f, 0, 0.5f}, {7, 3, 5.5f}, path));
}
BENCHMARK(PartialPathAgainstClosedDoor);

void SamplePositionNearFloor(benchmark::State& state) {
    House h;
    mg::NavMeshHit hit;
    // The point hangs at height 1, so a floor at height 0 below it is well within the 2.5 search
    // distance.
    mg::Navigation::SamplePosition({3, 1, 3}, 2.5f, hit);
    for (auto _ : state)
        benchmark::DoNotOptimize(mg::Navigation::SamplePosition({3, 1, 3}, 2.5f, hit));
}
BENCHMARK(SamplePositionNearFloor);

}  // namespace
