#include <benchmark/benchmark.h>

#include <memory>

#include "Platform/Core/Engine.h"
#include "Platform/Physics/BoxCollider.h"
#include "Platform/Physics/CapsuleCollider.h"
#include "Platform/Physics/CharacterController.h"
#include "Platform/Physics/Physics.h"
#include "Platform/Physics/PhysicsComponents.h"
#include "Platform/Physics/PhysicsWorld.h"
#include "Platform/Physics/SphereCollider.h"

namespace {

// Counts what a trigger volume hears, as a game script would look at it.
class Listener : public mg::Component {
    MG_COMPONENT(Listener)
public:
    int calls = 0;
    void OnTriggerEnter(mg::Collider&) override { ++calls; }
    void OnTriggerStay(mg::Collider&) override { ++calls; }
    void OnTriggerExit(mg::Collider&) override { ++calls; }
};

struct World {
    World() {
        mg::InstallPhysics(engine);
        physics = engine.GetSystem<mg::PhysicsWorld>();
    }
    mg::GameObject* Box(mg::Vector3 at, mg::Vector3 size, bool trigger) {
        mg::GameObject* g = engine.CreateGameObject("Box");
        g->transform().SetPosition(at);
        auto* box = g->AddComponent<mg::BoxCollider>();
        box->SetSize(size);
        box->SetIsTrigger(trigger);
        return g;
    }
    mg::Engine engine;
    mg::PhysicsWorld* physics = nullptr;
};

// 500 crates on a 25 x 20 grid, 2 m apart: a furnished level's worth of colliders.
void FillCrates(World& w) {
    for (int x = 0; x < 25; ++x)
        for (int z = 0; z < 20; ++z)
            w.Box({x * 2.f, 0.5f, z * 2.f}, mg::Vector3(0.6f), false);
}

// The enemy's sight ray: 20 m, hitting a crate a few metres away.
void RaycastHitAmong500(benchmark::State& state) {
    World w;
    FillCrates(w);
    mg::RaycastHit hit;
    mg::Physics::Raycast({-1, 0.5f, 10}, {1, 0, 0}, 20, -1, hit);  // first sync outside the loop
    int row = 0;
    for (auto _ : state) {
        bool found = mg::Physics::Raycast({-1.f, 0.5f, (row++ % 20) * 2.f}, {1, 0, 0.05f}, 20, -1, hit);
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(RaycastHitAmong500);

// A ray that threads between the rows and misses everything: the whole broadphase is walked.
void RaycastMissAcross500(benchmark::State& state) {
    World w;
    FillCrates(w);
    mg::RaycastHit hit;
    for (auto _ : state) {
        bool found = mg::Physics::Raycast({-1, 0.5f, 1}, {1, 0, 0}, 60, -1, hit);
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(RaycastMissAcross500);

// 100 trigger volumes along a corridor and the player's capsule walking through them, with
// 500 static crates in the same world: one fixed step's trigger work.
void TriggerStep100VolumesWalker(benchmark::State& state) {
    World w;
    FillCrates(w);
    for (int i = 0; i < 100; ++i)
        w.Box({i * 1.5f, 1, -5}, {1.4f, 2, 2}, true)->AddComponent<Listener>();
    mg::GameObject* player = w.engine.CreateGameObject("Player");
    player->AddComponent<mg::CapsuleCollider>()->SetRadius(0.3f);
    player->AddComponent<Listener>();
    float x = 0.f;
    for (auto _ : state) {
        x = x > 150.f ? 0.f : x + 0.07f;
        player->transform().SetPosition({x, 1, -5});
        w.physics->FixedStep(0.02f);
    }
}
BENCHMARK(TriggerStep100VolumesWalker);

// Every one of 100 volumes holds a ball: 100 stays reported to both sides each step.
void TriggerStep100VolumesAllOccupied(benchmark::State& state) {
    World w;
    for (int i = 0; i < 100; ++i) {
        w.Box({i * 3.f, 1, 0}, mg::Vector3(2), true)->AddComponent<Listener>();
        mg::GameObject* ball = w.engine.CreateGameObject("Ball");
        ball->transform().SetPosition({i * 3.f, 1, 0});
        ball->AddComponent<mg::SphereCollider>()->SetRadius(0.3f);
    }
    w.physics->FixedStep(0.02f);
    for (auto _ : state)
        w.physics->FixedStep(0.02f);
}
BENCHMARK(TriggerStep100VolumesAllOccupied);

// One physics step of the player's capsule walking diagonally into a wall among the crates:
// stepping, sliding and the ground check.
void CharacterMoveSlidingAlongWall(benchmark::State& state) {
    World w;
    FillCrates(w);
    w.Box({25, -0.1f, 20}, {60, 0.2f, 60}, false);
    w.Box({25, 1.5f, -3}, {60, 3, 0.2f}, false);
    mg::GameObject* player = w.engine.CreateGameObject("Player");
    auto* cc = player->AddComponent<mg::CharacterController>();
    cc->SetRadius(0.3f);
    cc->SetHeight(1.8f);
    cc->SetCenter({0, 0.9f, 0});
    player->transform().SetPosition({0, 0, -2.5f});
    for (int i = 0; i < 5; ++i)
        cc->Move({0, -0.2f, 0});
    for (auto _ : state) {
        if (player->transform().position().x > 45.f) player->transform().SetPosition({0, 0.05f, -2.6f});
        cc->Move({0.05f, -0.2f, -0.03f});
    }
}
BENCHMARK(CharacterMoveSlidingAlongWall);

}  // namespace
