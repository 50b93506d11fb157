#include <gtest/gtest.h>

#include "Enemy/EnemyController.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Transform.h"
#include "Platform/SceneData/SceneLoader.h"
#include "Player/PlayerController.h"
#include "Player/PlayerFear.h"
#include "Player/PlayerFixture.h"
#include "Player/PlayerInteraction.h"

namespace {

// The player with its fear monitor, and an enemy that stands where the test puts it.
class PlayerFearTest : public ::testing::Test {
protected:
    PlayerFearTest() {
        mg::Json scene =
            mgtest::PlayerScene(mg::Json::array({{{"name", "Enemy"},
                                                  {"position", {0, 0, 20}},
                                                  {"components", {{{"type", "EnemyController"}}}}}}));
        for (auto& object : scene["objects"])
            if (object["name"] == "Player") object["components"].push_back({{"type", "PlayerFear"}});
        // The enemy is a stand-in the test moves by hand: it has no legs, and says so once.
        mg::LogCapture log;
        w.Load("Fear", scene);
        w.Frames(1);
        EXPECT_EQ(log.CountLevel(mg::LogLevel::Error), 1);
        EXPECT_TRUE(log.Contains("EnemyController on 'Enemy' has no NavMeshAgent"));
    }

    PlayerFear& fear() { return *w.Find("Player")->GetComponent<PlayerFear>(); }
    void Enemy(const mg::Vector3& at, bool detected) {
        auto* enemy = w.Find("Enemy")->GetComponent<EnemyController>();
        enemy->transform().SetPosition(at);
        std::string error;
        ASSERT_TRUE(mg::SceneLoader::WriteField(*enemy, "_isDetectPlayer", detected, error)) << error;
    }

    mgtest::MemoryPreferences prefs;
    mgtest::TestWorld w;
};

TEST_F(PlayerFearTest, ThePlayerStartsTheMonitorRelaxed) {
    EXPECT_EQ(w.Find("Player")->GetComponent<PlayerController>()->PlayerFear(), &fear());
    EXPECT_TRUE(fear().IsFearActivated());
    EXPECT_EQ(fear().State(), FearState::inRelax);
}

TEST_F(PlayerFearTest, FearNeedsTheEnemyCloseOrWatchingAndOnTheSameFloor) {
    struct Case {
        mg::Vector3 enemy;
        bool detected;
        FearState state;
    };
    const Case cases[] = {
        {{0, 0, 3}, false, FearState::InFear},    // close
        {{0, 0, 20}, true, FearState::InFear},    // far but it has seen the player
        {{0, 5, 3}, false, FearState::inRelax},   // close but a floor up
        {{0, 5, 3}, true, FearState::inRelax},    // watching from another floor
        {{0, 0, 20}, false, FearState::inRelax},  // far and unaware
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.enemy.y << "/" << c.enemy.z << " detected " << c.detected);
        fear().StartCheckFear();
        Enemy(c.enemy, c.detected);
        mg::LogCapture log;
        w.Frames(1);
        EXPECT_EQ(fear().State(), c.state);
        if (c.state == FearState::InFear) {
            // The passing state is logged too, in the same frame.
            EXPECT_EQ(log.Count("Change state to: TransitionToFear"), 1);
            EXPECT_EQ(log.Count("Change state to: InFear"), 1);
        }
        Enemy({0, 0, 20}, false);
        w.Seconds(2.5f);
    }
}

TEST_F(PlayerFearTest, RelaxingTakesTwoSecondsOfCalmAtTheLastCheck) {
    Enemy({0, 0, 3}, false);
    w.Frames(1);
    ASSERT_EQ(fear().State(), FearState::InFear);
    Enemy({0, 0, 20}, false);
    w.Frames(1);
    EXPECT_EQ(fear().State(), FearState::TransitionToRelax);
    w.Seconds(1.8f);
    EXPECT_EQ(fear().State(), FearState::TransitionToRelax);

    // Seen again while calming down: the two seconds pass, but it does not relax yet.
    Enemy({0, 0, 20}, true);
    w.Seconds(0.5f);
    EXPECT_EQ(fear().State(), FearState::TransitionToRelax);
    Enemy({0, 0, 20}, false);
    w.Frames(1);
    EXPECT_EQ(fear().State(), FearState::inRelax);
}

TEST_F(PlayerFearTest, AStoppedMonitorStaysRelaxed) {
    Enemy({0, 0, 3}, false);
    w.Frames(1);
    fear().StopCheckFear();
    EXPECT_FALSE(fear().IsFearActivated());
    EXPECT_EQ(fear().State(), FearState::inRelax);
    w.Frames(10);
    EXPECT_EQ(fear().State(), FearState::inRelax);
    fear().StartCheckFear();
    w.Frames(1);
    EXPECT_EQ(fear().State(), FearState::InFear);
}

}  // namespace
