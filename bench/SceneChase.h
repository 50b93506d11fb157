#pragma once

#include <cmath>
#include <cstdint>
#include <ctime>
#include <memory>
#include <string>

#include "App/GameRuntime.h"
#include "Enemy/EnemyController.h"
#include "Platform/Audio/AudioClip.h"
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

namespace bench {

constexpr float kDt = 1.f / 60.f;
// How far from the player the enemy is put back, at most: in plain sight.
constexpr float kRewindDistance = 9.f;
constexpr float kCloseDistance = 3.2f;

// A scene with the player walking to and fro and the enemy chasing it on every frame. Whenever
// the enemy gets close, or loses sight of the player, it is put back a few metres off, so that
// it never kills and never stops chasing.
struct SceneChase {
    /// `meetWhereEnemyIs`: the player is first put where the enemy stands, on the floor it patrols.
    explicit SceneChase(const char* scene, bool meetWhereEnemyIs = false, int settleFrames = 60) {
        _quiet = mg::Log::AddSink([](const mg::LogLine&) {});
        RuntimeOptions options;
        options.memoryPreferences = true;
        options.startScene = scene;
        runtime = std::make_unique<GameRuntime>(options);
        if (!runtime->Start(&error)) return;
        for (int i = 0; i < settleFrames; ++i)
            runtime->Frame(kDt);
        input = mg::InputSystem::Current();
        physics = mg::PhysicsWorld::Current();
        navigation = mg::NavigationSystem::Current();
        enemy = EnemyController::Instance();
        player = PlayerController::Instance();
        if (!input || !physics || !navigation || !enemy || !player) {
            error = std::string(scene) + " has no player, enemy or systems";
            return;
        }
        if (meetWhereEnemyIs) {
            player->transform().SetPosition(enemy->transform().position() + mg::Vector3(0.f, 0.05f, 0.f));
            for (int i = 0; i < 10; ++i)
                runtime->Frame(kDt);
        }
        // Awake and seeing the player from anywhere, at once.
        if (enemy->IsFreezed()) enemy->Activate();
        enemy->ChangeDistanceDetect(100.f);
        enemy->ChangeDistanceDetectWhenPlayerBack(100.f);
        enemy->ChangeDetectAngle(180.f);
        enemy->ChangeDetectTime(0.f);
        if (!Rewind()) {
            error = "no spot in sight of the player for the enemy";
            return;
        }
        for (int i = 0; i < 30; ++i)
            Step();
        if (!Chasing()) error = "the enemy is not chasing";
        // A chase happens minutes into a game, when the sound helper has decoded every clip; a
        // benchmark begun a second after the start would otherwise time some first plays' decodes.
        mg::AudioClip::DecodeAllNow();
        frame = 0;
    }
    ~SceneChase() {
        if (input) input->SetAxisSource("Vertical", "bench", 0.f);
        runtime.reset();
        mg::Log::RemoveSink(_quiet);
    }

    bool Chasing() const { return enemy->IsDetectPlayer() && !enemy->IsNoticing() && !enemy->IsFreezed(); }

    // Puts the enemy a few metres from the player where it sees it along the floor: the farthest
    // spot on the mesh, in any of sixteen directions, from which the enemy's own sight ray reaches it.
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
                // Past the enemy's own body, which may still stand in the way.
                const int mask = mg::Physics::kDefaultRaycastLayers & ~(1 << enemy->gameObject().layer());
                if (!mg::Physics::Raycast(from, p + mg::Vector3(0.f, 0.5f, 0.f) - from, 20.f, mask, hit) ||
                    hit.gameObject.Get() != &player->gameObject())
                    continue;
                // Seen through a window or a closed door is no chase: it must be able to get there.
                mg::NavMeshPath path;
                if (!mg::Navigation::CalculatePath(onMesh.position, p, path) ||
                    path.status() != mg::NavMeshPathStatus::PathComplete)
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

// The thread's own CPU time: the machine may be busy with other work, which wall time would count.
inline double ThreadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

}  // namespace bench
