#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

#include "App/GameRuntime.h"
#include "Enemy/EnemyController.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Math.h"
#include "Platform/Core/Transform.h"
#include "Platform/Input/InputSystem.h"
#include "Platform/Navigation/NavMeshAgent.h"
#include "Platform/Navigation/Navigation.h"
#include "Platform/Navigation/NavigationSystem.h"
#include "Platform/Physics/Physics.h"
#include "Platform/Physics/PhysicsWorld.h"
#include "Player/PlayerController.h"

namespace {

constexpr float kDt = 1.f / 60.f;
// Both cases run exactly these frames, so their call counts can be compared one for one.
constexpr int kFrames = 3000;
// How far from the player the enemy is put back, at most: in the living room, in plain sight.
constexpr float kRewindDistance = 9.f;
constexpr float kCloseDistance = 3.2f;

// The test house with the player walking to and fro in the living room and the enemy chasing it
// on every frame. Whenever the enemy gets close it is put back a few metres off, so that it never
// kills and never stops chasing.
struct HouseChase {
    HouseChase() {
        _quiet = mg::Log::AddSink([](const mg::LogLine&) {});
        RuntimeOptions options;
        options.memoryPreferences = true;
        options.startScene = "TestHouse";
        runtime = std::make_unique<GameRuntime>(options);
        if (!runtime->Start(&error)) return;
        for (int i = 0; i < 60; ++i)
            runtime->Frame(kDt);
        input = mg::InputSystem::Current();
        physics = mg::PhysicsWorld::Current();
        navigation = mg::NavigationSystem::Current();
        enemy = EnemyController::Instance();
        player = PlayerController::Instance();
        if (!input || !physics || !navigation || !enemy || !player) {
            error = "the test house has no player, enemy or systems";
            return;
        }
        // Sees the player from anywhere, at once.
        enemy->ChangeDistanceDetect(100.f);
        enemy->ChangeDistanceDetectWhenPlayerBack(100.f);
        enemy->ChangeDetectAngle(180.f);
        enemy->ChangeDetectTime(0.f);
        Rewind();
        for (int i = 0; i < 30; ++i)
            Step();
        if (!Chasing()) error = "the enemy is not chasing";
        frame = 0;
    }
    ~HouseChase() {
        if (input) input->SetAxisSource("Vertical", "bench", 0.f);
        runtime.reset();
        mg::Log::RemoveSink(_quiet);
    }

    bool Chasing() const { return enemy->IsDetectPlayer() && !enemy->IsNoticing() && !enemy->IsFreezed(); }

    // Puts the enemy a few metres from the player where it sees it along the floor: the farthest
    // spot on the mesh, in any of eight directions, from which the enemy's own sight ray reaches it.
    bool Rewind() {
        const mg::Vector3 p = player->transform().position();
        mg::Vector3 best(0.f);
        bool found = false;
        for (float d = kRewindDistance; d >= kCloseDistance + 0.5f && !found; d -= 0.5f) {
            // Along the player's walk first: that sight line does not sweep across the furniture.
            for (int k : {4, 12, 3, 5, 11, 13, 2, 6, 10, 14, 1, 7, 9, 15, 0, 8}) {
                if (found) break;
                const float a = static_cast<float>(k) * 0.3926991f;
                mg::NavMeshHit onMesh;
                if (!mg::Navigation::SamplePosition(p + mg::Vector3(std::cos(a), 0.f, std::sin(a)) * d, 0.5f,
                                                    onMesh))
                    continue;
                if (mg::Math::Distance(onMesh.position, p) < kCloseDistance + 0.5f) continue;
                const mg::Vector3 from = onMesh.position + mg::Vector3(0.f, 1.8f, 0.f);
                mg::RaycastHit hit;
                if (!mg::Physics::Raycast(from, p + mg::Vector3(0.f, 0.5f, 0.f) - from, 20.f,
                                          mg::Physics::kDefaultRaycastLayers, hit) ||
                    hit.gameObject.Get() != &player->gameObject())
                    continue;
                best = onMesh.position;
                found = true;
            }
        }
        if (!found) return false;
        auto* agent = enemy->Agent();
        agent->SetEnabled(false);
        enemy->transform().SetPosition(best);
        agent->SetEnabled(true);
        return true;
    }

    // Untimed: the script's input and the enemy's rewind.
    void Prepare() {
        if (frame % 60 == 0) input->SetAxisSource("Vertical", "bench", (frame / 60) % 2 ? -0.7f : 0.7f);
        // Lost sight of the player behind the furniture, or about to catch it: start again.
        if (!Chasing() || mg::Math::Distance(enemy->transform().position(), player->transform().position()) <
                              kCloseDistance)
            Rewind();
    }
    void Step() {
        Prepare();
        runtime->Frame(kDt);
        ++frame;
    }
    std::uint64_t Calls() const { return physics->queryCount() + navigation->queryCount(); }

    std::string error;
    std::unique_ptr<GameRuntime> runtime;
    mg::InputSystem* input = nullptr;
    mg::PhysicsWorld* physics = nullptr;
    mg::NavigationSystem* navigation = nullptr;
    EnemyController* enemy = nullptr;
    PlayerController* player = nullptr;
    int frame = 0;
    int _quiet = 0;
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

// The thread's own CPU time: the machine may be busy with other work, which wall time would count.
double ThreadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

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
