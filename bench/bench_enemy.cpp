#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "App/GameComponents.h"
#include "Core/ComplexityController.h"
#include "Enemy/EnemyController.h"
#include "Platform/Core/Engine.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Time.h"
#include "Platform/Core/Transform.h"
#include "Platform/Files/Files.h"
#include "Platform/Navigation/NavMeshAgent.h"
#include "Platform/PlatformSystems.h"
#include "Platform/Preferences/Preferences.h"
#include "Platform/Preferences/PreferencesStore.h"
#include "Platform/SceneData/MemorySceneSource.h"
#include "Platform/SceneData/SceneLoader.h"
#include "Player/PlayerController.h"

namespace {

const mg::Vector3 kEnemyStart{2.f, 0.f, 3.f};

// The small test house with its doorway open, the player in the second room and the enemy in
// the first, in sight of each other through the doorway.
mg::Json ChaseScene() {
    std::ifstream in(MAULGRIM_SOURCE_CONTENT "/../tests/fixtures/house.json");
    std::stringstream text;
    text << in.rdbuf();
    mg::Json house = mg::Json::parse(text.str());
    mg::Json objects = mg::Json::array();
    for (auto& o : house["objects"]) {
        const std::string name = o["name"];
        if (name != "Player" && name != "Enemy" && name != "Door") objects.push_back(o);
    }
    objects.push_back(
        {{"name", "Player"},
         {"tag", "Player"},
         {"layer", 10},
         {"position", {9.5, 0, 3}},
         {"components",
          {{{"type", "CharacterController"}, {"center", {0, 0.9, 0}}, {"radius", 0.3}, {"height", 1.8}},
           {{"type", "PlayerController"}}}}});
    objects.push_back(
        {{"name", "Route"},
         {"children",
          {{{"name", "P0"}, {"position", {1, 0, 1}}}, {{"name", "P1"}, {"position", {4, 0, 5}}}}}});
    auto source = [](const char* name) {
        return mg::Json{{"name", name}, {"components", {{{"type", "AudioSource"}, {"playOnAwake", false}}}}};
    };
    objects.push_back(
        {{"name", "Enemy"},
         {"tag", "Enemy"},
         {"layer", 11},
         {"position", {kEnemyStart.x, kEnemyStart.y, kEnemyStart.z}},
         {"rotation", {0, 90, 0}},
         {"components",
          {{{"type", "CapsuleCollider"}, {"center", {0, 1, 0}}, {"radius", 0.3}, {"height", 2.0}},
           {{"type", "NavMeshAgent"}, {"speed", 2.0}, {"acceleration", 20}, {"angularSpeed", 360}},
           {{"type", "EnemyAudioController"},
            {"_audioSource", "Enemy/Voice"},
            {"_footStepsSource", "Enemy/Steps"}},
           {{"type", "EnemyController"},
            {"_player", "Player"},
            {"_raycastMask", ~(1 << 11)},
            {"_wayPoints", {"Route/P0", "Route/P1"}}}}},
         {"children",
          {{{"name", "Body"},
            {"components",
             {{{"type", "Animator"}, {"controller", MAULGRIM_SOURCE_CONTENT "/animation/enemy/Enemy.json"}},
              {{"type", "EnemyAnimations"}},
              {{"type", "EnemyAnimationEvent"}}}}},
           source("Voice"),
           source("Steps")}}});
    return {{"objects", objects}};
}

struct Chase {
    Chase() {
        // Empty voice sets complain every few seconds; a benchmark is not the place to print that.
        _quiet = mg::Log::AddSink([](const mg::LogLine&) {});
        mg::Preferences::SetCurrent(store.get());
        ComplexityController::SetComplexity(GameQuality::Insane);
        RegisterAllComponents();
        mg::Files::SetContentFallback(MAULGRIM_SOURCE_CONTENT);
        engine = std::make_unique<mg::Engine>();
        mg::InstallPlatformSystems(*engine, true);
        auto src = std::make_unique<mg::MemorySceneSource>(
            std::make_unique<mg::SceneLoader>(MAULGRIM_SOURCE_CONTENT));
        src->Add("Chase", ChaseScene());
        engine->scenes().SetSource(std::move(src));
        engine->scenes().LoadSceneImmediate("Chase");
        engine->Frame(kDt);
        mg::Time::SetTimeScale(1.f);
        enemy = EnemyController::Instance();
        player = PlayerController::Instance();
    }
    ~Chase() {
        engine.reset();
        mg::Preferences::SetCurrent(nullptr);
        mg::Log::RemoveSink(_quiet);
    }
    // Back to the start of the chase before it gets close enough to kill.
    void Rewind() {
        auto* agent = enemy->Agent();
        agent->SetEnabled(false);
        enemy->transform().SetPositionAndRotation(kEnemyStart, mg::Math::Euler(0.f, 90.f, 0.f));
        agent->SetEnabled(true);
    }
    bool Close() const {
        return mg::Math::Distance(enemy->transform().position(), player->transform().position()) < 4.5f;
    }

    static constexpr float kDt = 1.f / 60.f;
    std::unique_ptr<mg::PreferencesStore> store = mg::PreferencesStore::OpenInMemory();
    std::unique_ptr<mg::Engine> engine;
    EnemyController* enemy = nullptr;
    PlayerController* player = nullptr;
    int _quiet = 0;
};

// One headless frame of the whole game world while the enemy chases: a new path, the door, sight
// and kill rays, the agent step and everything else the frame runs.
void EnemyChaseFrame(benchmark::State& state) {
    Chase c;
    // Its first sight of the player needs no detect delay: it is chasing at once.
    for (int i = 0; i < 5; ++i)
        c.engine->Frame(Chase::kDt);
    if (!c.enemy || !c.enemy->IsDetectPlayer() || c.enemy->IsFreezed()) {
        state.SkipWithError("the enemy is not chasing");
        return;
    }
    std::int64_t chasing = 0;
    std::int64_t frozen = 0;
    for (auto _ : state) {
        if (c.Close()) {
            state.PauseTiming();
            c.Rewind();
            state.ResumeTiming();
        }
        c.engine->Frame(Chase::kDt);
        chasing += c.enemy->IsDetectPlayer() && !c.enemy->IsNoticing() ? 1 : 0;
        frozen += c.enemy->IsFreezed() ? 1 : 0;
    }
    state.counters["chasing"] =
        benchmark::Counter(static_cast<double>(chasing) / static_cast<double>(state.iterations()));
    state.counters["frozen"] = static_cast<double>(frozen);
    state.counters["corners"] = static_cast<double>(c.enemy->Agent()->path().corners().size());
}
BENCHMARK(EnemyChaseFrame)->Unit(benchmark::kMicrosecond);

// The same frame with the enemy's own update taken out, to see what the chase itself costs.
void IdleFrame(benchmark::State& state) {
    Chase c;
    c.enemy->SetEnabled(false);
    c.enemy->Agent()->ResetPath();
    for (int i = 0; i < 90; ++i)
        c.engine->Frame(Chase::kDt);
    for (auto _ : state)
        c.engine->Frame(Chase::kDt);
}
BENCHMARK(IdleFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
