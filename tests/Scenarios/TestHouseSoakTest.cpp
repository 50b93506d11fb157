#include <gtest/gtest.h>

#include <cmath>
#include <iostream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Core/ComplexityController.h"
#include "Enemy/EnemyController.h"
#include "Platform/AnalyticsClient/AnalyticsClient.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Random.h"
#include "Platform/Core/Time.h"
#include "Platform/Core/Transform.h"
#include "Platform/Device/Device.h"
#include "Platform/Navigation/NavMeshObstacle.h"
#include "Platform/Navigation/NavMeshPath.h"
#include "Platform/Preferences/Preferences.h"
#include "Platform/Preferences/PreferencesStore.h"
#include "Platform/UI/UISystem.h"
#include "Player/FirstPersonController.h"
#include "Player/HideComponent.h"
#include "Player/PlayerController.h"
#include "Player/PlayerFixture.h"
#include "Support/MemoryPreferences.h"
#include "Support/RestlessPlayer.h"
#include "Support/TestWorld.h"
#include "UI/GameOverScreenUIController.h"
#include "UI/UIController.h"
#include "World/InvolveDoor.h"

namespace {

using mg::Vector3;

constexpr float kTestHouseSoakStep = 1.f / 30.f;
constexpr double kTestHouseSoakRunSeconds = 30.0 * 60.0;
// The enemy must reach a way point or the player at least this often.
constexpr double kTestHouseSoakStuckLimit = 60.0;
// Blood after a second, the window a second later; a little slack for the frame.
constexpr double kWindowLimit = 2.5;
// A reload of the house costs about a second under the sanitizers: every so many deaths go
// through the window's restart and a real reload, the rest are put back in place.
constexpr int kRestartEvery = 64;
const char* const kRestartChapter = "EndWindows/GameOver/Panel/Window/RestartChapter";

bool TestHouseSoakFinite(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// The shipped house at Insane, its doors standing open so the patrol loop runs, reloaded after
// every death the way the game-over window's chapter restart would.
class TestHouseSoakHouseRun {
public:
    TestHouseSoakHouseRun() {
        mg::Device::ResetForTests();
        mg::AnalyticsClient::ResetForTests();
        ComplexityController::SetComplexity(GameQuality::Insane);
        mg::Random::Seed(20261223);
        w.source().Add("SC_Loading", mg::Json::parse(R"({"objects":[{"name":"LoadingStandIn"}]})"));
        Load();
    }

    void Load() {
        mg::LogCapture log;
        ASSERT_NE(w.LoadNamed("TestHouse"), nullptr) << w.engine().failure();
        w.Frames(2, kTestHouseSoakStep);
        for (const auto& line : log.Lines())
            if (line.level == mg::LogLevel::Error) ADD_FAILURE() << "while loading: " << line.message;
        mg::Time::SetTimeScale(1.f);
        Get<InvolveDoor>("Doors/StairDoor")->Wedge();
        for (const char* d : {"LivingRoomDoor", "StudyDoor", "StairDoor", "BedroomDoor"})
            Get<InvolveDoor>(std::string("Doors/") + d)->OpenDoor();
        // Swung open, the leaves stand aside for good (the bedroom's scare shuts its door, and the
        // enemy opens it again); their carvers are switched off, or every path query of the
        // half hour pays for re-cutting five doors.
        w.Seconds(1.5f, kTestHouseSoakStep);
        for (const char* d : {"LivingRoomDoor", "StudyDoor", "StairDoor", "BedroomDoor", "FrontDoor"})
            Get<mg::NavMeshObstacle>(std::string("Doors/") + d + "/Hinge/Leaf")->SetEnabled(false);
        player = PlayerController::Instance();
        enemy = EnemyController::Instance();
        hides = {Get<HideComponent>("Furniture/Locker"), Get<HideComponent>("Furniture/Bed")};
        if (auto* mover = player->Mover()) mover->SetEnabled(false);
        playerStart = player->transform().position();
        ++loads;
    }

    template <class T>
    T* Get(const std::string& path) {
        mg::GameObject* g = w.Find(path);
        return g ? g->GetComponent<T>() : nullptr;
    }
    bool GameOverShown() {
        auto* window = Get<GameOverScreenUIController>("EndWindows/GameOver");
        return window && window->Screen() && window->Screen()->activeInHierarchy();
    }
    /// The game-over window's chapter restart, then the game scene again.
    bool RestartChapter() {
        mg::GameObject* button = w.Find(kRestartChapter);
        if (!button || !mg::UISystem::Current()->PressWidget(*button)) return false;
        w.Frames(2, kTestHouseSoakStep);
        if (!w.Find("LoadingStandIn")) return false;
        Load();
        return true;
    }

    /// The chapter restart without the reload: the window put away, both back at their posts.
    void PutBack() {
        if (auto* hub = UIController::Instance()) {
            hub->DisableDeathPanel();
            hub->ShownGamePlay();
        }
        if (auto* hidden = player->HidenObject()) hidden->UnHide();
        player->EnableControls();
        mgtest::Revive(*player);
        if (auto* mover = player->Mover()) mover->SetEnabled(false);
        player->transform().SetPositionAndRotation(playerStart, mg::Math::Identity());
        enemy->ChangePosition(w.Find("EnemyWayPoints/P3")->transform());
        enemy->Activate();
    }

    mgtest::MemoryPreferences prefs;
    mgtest::TestWorld w;
    PlayerController* player = nullptr;
    EnemyController* enemy = nullptr;
    std::vector<HideComponent*> hides;
    Vector3 playerStart{0.f};
    int loads = 0;
};

// Both floors: the living room, the hall, the study and the bedroom.
Vector3 TestHouseSoakRandomSpot(mgtest::RestlessPlayer& bot) {
    const float r = bot.Uniform(0, 1);
    if (r < 0.3f) return {bot.Uniform(0.5f, 4.5f), 1.2f, bot.Uniform(0.5f, 6.5f)};
    if (r < 0.45f) return {bot.Uniform(5.3f, 6.7f), 1.2f, bot.Uniform(0.5f, 6.5f)};
    if (r < 0.75f) return {bot.Uniform(7.5f, 11.5f), 1.2f, bot.Uniform(0.5f, 6.5f)};
    return {bot.Uniform(7.5f, 11.5f), 4.6f, bot.Uniform(0.5f, 6.5f)};
}

TEST(TestHouseSoak, HalfAnHourAtInsaneEveryDeathEndsInTheGameOverWindowAndTheHuntNeverStalls) {
    TestHouseSoakHouseRun run;
    mgtest::RestlessPlayer player(77, kTestHouseSoakStep, TestHouseSoakRandomSpot);
    player.Attach(*run.player, *run.enemy, run.hides);
    // Deaths by killer, from the death analytics.
    std::map<std::string, int> killers;
    int deathEvents = 0;
    std::string lastKiller, firstKiller;
    auto analytics = mg::AnalyticsClient::OnEventSent().Subscribe([&](const mg::AnalyticsEvent& e) {
        if (e.eventId.rfind("EnemyCaught:", 0) != 0) return;
        ++killers[e.eventId.substr(e.eventId.rfind(':') + 1)];
        lastKiller = e.eventId.substr(e.eventId.rfind(':') + 1);
        ++deathEvents;
    });
    int deaths = 0;
    int restarts = 0;
    int putBack = 0;
    int chaseFrames = 0;
    int wayPointsReached = 0;
    double diedAt = -1.0;
    double caughtAt = -1.0;
    double lastProgress = mg::Time::time();
    mg::GameObject* heading = run.enemy->CurrentWayPoint();

    const int frames = static_cast<int>(kTestHouseSoakRunSeconds / kTestHouseSoakStep);
    for (int i = 0; i < frames; ++i) {
        const double now = mg::Time::time();
        if (diedAt < 0.0) player.Step(now);
        run.w.Frames(1, kTestHouseSoakStep);
        auto& e = *run.enemy;
        auto& p = *run.player;

        const Vector3 at = e.transform().position();
        ASSERT_TRUE(TestHouseSoakFinite(at)) << "frame " << i;
        ASSERT_TRUE(TestHouseSoakFinite(p.transform().position())) << "frame " << i;
        ASSERT_TRUE(TestHouseSoakFinite(e.transform().forward())) << "frame " << i;

        if (e.IsDetectPlayer()) ++chaseFrames;
        if (e.CurrentWayPoint() != heading) {
            heading = e.CurrentWayPoint();
            ++wayPointsReached;
            lastProgress = now;
        }
        if (mg::Math::Distance(at, p.transform().position()) < 3.f || diedAt >= 0.0) lastProgress = now;
        if (e.IsFreezed() && player.state() != mgtest::RestlessPlayer::State::Stunning && !e.IsOpeningDoor())
            player.Caught();
        if (player.state() == mgtest::RestlessPlayer::State::Caught && caughtAt < 0.0) caughtAt = now;
        if (caughtAt >= 0.0 && diedAt < 0.0) {
            ASSERT_LT(now - caughtAt, 5.0) << "a kill that never killed";
        }

        if (deathEvents > deaths) {
            ASSERT_EQ(deathEvents, deaths + 1) << "one death at a time";
            // Caught in the statue's corner, the blow and the fear timer can both land; still one death.
            ASSERT_LT(diedAt, 0.0) << firstKiller << " then " << lastKiller;
            firstKiller = lastKiller;
            deaths = deathEvents;
            diedAt = now;
            caughtAt = -1.0;
        }
        if (diedAt >= 0.0 && run.GameOverShown()) {
            if (deaths % kRestartEvery == 1) {
                ASSERT_TRUE(run.RestartChapter()) << "death " << deaths;
                player.Attach(*run.player, *run.enemy, run.hides);
                ++restarts;
            } else {
                run.PutBack();
                ++putBack;
                ASSERT_FALSE(run.GameOverShown());
            }
            diedAt = -1.0;
            caughtAt = -1.0;
            player.Reset();
            heading = run.enemy->CurrentWayPoint();
            lastProgress = mg::Time::time();
            continue;
        }
        if (diedAt >= 0.0) {
            ASSERT_LT(now - diedAt, kWindowLimit) << "a death without the game-over window";
        }
        ASSERT_LT(now - lastProgress, kTestHouseSoakStuckLimit)
            << "the enemy is stuck at " << at.x << "," << at.y << "," << at.z;
    }

    EXPECT_EQ(restarts + putBack, deaths - (diedAt >= 0.0 ? 1 : 0));
    EXPECT_GE(restarts, 3);
    EXPECT_LE(mg::Preferences::GetInt("DeathCount"), 50);
    // The run must have exercised the hunt, not a quiet patrol.
    EXPECT_GT(deaths, 10);
    EXPECT_GT(chaseFrames, 1000);
    EXPECT_GT(wayPointsReached, 10);
    EXPECT_GT(player.hides, 10);
    EXPECT_GT(killers.count("Maulgrim"), 0u) << "caught in the open";
    EXPECT_GT(killers.count("Maulgrim take out cupboard") + killers.count("Maulgrim take out bed"), 0u)
        << "pulled out of hiding";
    for (const auto& [killer, count] : killers)
        std::cout << "[house soak] " << killer << ": " << count << "\n";
    std::cout << "[house soak] deaths " << deaths << ", restarts " << restarts << ", put back " << putBack
              << ", chase frames " << chaseFrames << ", way points " << wayPointsReached << ", hides "
              << player.hides << ", wards " << player.wards << "\n";
}

}  // namespace
