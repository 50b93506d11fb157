/*
 * Times whole game frames while the enemy runs at the player in chapter Five, with the trap
 * already placed. The setup works on the real game's objects, so its order matters: progress
 * before the start, settling frames before the lookups, the trap before the player is moved into
 * position. The timed loop then restarts the chase at intervals and reports wall time per frame,
 * along with the share of frames in which the enemy detected the player.
 */
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include "App/GameRuntime.h"
#include "Core/EnemyBehaviourController.h"
#include "Enemy/EnemyController.h"
#include "Platform/Core/Engine.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Scene.h"
#include "Platform/Core/SceneManager.h"
#include "Platform/Core/Transform.h"
#include "Platform/Physics/CharacterController.h"
#include "Player/PlayerController.h"
#include "Player/PlayerInteraction.h"
#include "QuestSystems/GameActions.h"
#include "Storage/SaveManagementHelper.h"
#include "World/InvolveComponent.h"
#include "World/PickUpComponent.h"

namespace {

constexpr float kFrame = 1.f / 60.f;

// Searches whichever scene is active at the time of the call and gives null when there is none, so
// results are checked before use.
mg::GameObject* Find(GameRuntime& runtime, const std::string& path) {
    mg::Scene* scene = runtime.engine().scenes().GetActiveScene();
    return scene ? scene->FindObject(path) : nullptr;
}

// Chapter Five in the hall with the trap set: the Maulgrim comes from the dining room after a
// player standing by the vestibule's arch, sees them and runs at them. It is put back at the
// dining room's door every 40 frames, before it reaches the trap or the player.
void TrapCorridorChaseFrame(benchmark::State& state) {
    // This number has to reach RemoveSink on every way out, the two skips included.
    const int quiet = mg::Log::AddSink([](const mg::LogLine&) {});
    RuntimeOptions options;
    options.memoryPreferences = true;
    options.startScene = "SC_Game";
    GameRuntime runtime(options);
    // Written before Start, so that the scene comes up already in this chapter.
    SaveManagementHelper::SetProgress(ChapterNumber::Five);
    std::string error;
    if (!runtime.Start(&error)) {
        state.SkipWithError(error.c_str());
        mg::Log::RemoveSink(quiet);
        return;
    }
    // 360 frames are six seconds of game time for the chapter to come up; if PlayerDriven still
    // holds after them, the run is skipped below.
    for (int i = 0; i < 60 * 6; ++i)
        runtime.Frame(kFrame);
    auto* player = PlayerController::Instance();
    auto* enemy = EnemyController::Instance();
    auto* trap = Find(runtime, "Items/Trap");
    auto* trapPoint = Find(runtime, "Obstacles/TrapPoint");
    auto* from = Find(runtime, "Points/EnemyPointWhenTrapPlaced");
    if (!player || !enemy || !trap || !trapPoint || !from || GameActions::Instance()->PlayerDriven()) {
        state.SkipWithError("chapter Five did not come up in the building");
        mg::Log::RemoveSink(quiet);
        return;
    }
    auto* pickUp = trap->GetComponent<PickUpComponent>();
    pickUp->Up();
    player->Interaction()->AddFoundItem(pickUp->SharedItem());
    player->PickUp(pickUp);
    runtime.Frame(kFrame);
    auto* involve = trapPoint->GetComponent<InvolveComponent>();
    involve->Involve(true, [] {});
    player->Involve(involve);

    auto* cc = player->GetComponent<mg::CharacterController>();
    // Off while the transform is written directly, so that the jump is not made with a live
    // controller.
    cc->SetEnabled(false);
    player->transform().SetPosition({11.6f, 0.f, 4.6f});
    player->transform().SetLocalEulerAngles({0.f, 10.f, 0.f});
    cc->SetEnabled(true);
    int chasing = 0, frames = 0;
    for (auto _ : state) {
        // True on frame 0 as well, so this also starts the first chase. With 2400 iterations it
        // comes round 60 times, each run lasting 40 frames or two thirds of a second.
        if (frames % 40 == 0) {
            state.PauseTiming();
            enemy->fearWardUsed = true;  // it may touch the player: no kill ends the run
            enemy->ChangePosition(from->transform());
            enemy->MoveToPoint(player->transform());
            state.ResumeTiming();
        }
        // Taken after the restart above, which therefore stays out of the reported time.
        auto begin = std::chrono::steady_clock::now();
        runtime.Frame(kFrame);
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count());
        chasing += enemy->IsDetectPlayer();
        ++frames;
    }
    // Detected frames over all timed frames: 1800 of 2400 would give 0.75. A low share means the
    // timing covers little real chasing.
    state.counters["chasing_share"] = frames ? double(chasing) / frames : 0.0;
    mg::Log::RemoveSink(quiet);
}
BENCHMARK(TrapCorridorChaseFrame)->Unit(benchmark::kMicrosecond)->UseManualTime()->Iterations(2400);

}  // namespace
