/*
 * Runs a seeded half-hour hunt between the enemy and a randomly acting player bot, and stops as
 * soon as the enemy stalls or a kill and its death fail to match. In each frame the bot acts, the
 * world advances one step, and the loop then compares the enemy's state with the last frame's to
 * count kills, searches and way points. A kill opens when the enemy freezes on its own and closes
 * when the world records a death; three seconds later both sides are put back. The totals at the
 * end show whether the run held enough action to prove anything.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "Enemy/EnemyController.h"
#include "Enemy/EnemyControllerFixture.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Time.h"
#include "Platform/Core/Transform.h"
#include "Platform/Navigation/NavMeshAgent.h"
#include "Player/FirstPersonController.h"
#include "Player/HideComponent.h"
#include "Player/PlayerController.h"
#include "Support/RestlessPlayer.h"

namespace {

using mg::Vector3;

constexpr float kEnemySoakStep = 1.f / 30.f;
constexpr double kEnemySoakRunSeconds = 30.0 * 60.0;
// The enemy must reach a way point or the player at least this often.
constexpr double kEnemySoakStuckLimit = 60.0;

// A NaN makes every later distance comparison false, so bad positions are caught directly and not
// through the stuck check.
bool EnemySoakFinite(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// The test house's walls, stairs and upper floor, with our player, enemy and three hiding places.
mg::Json SoakScene() {
    std::ifstream in(MAULGRIM_TEST_FIXTURES "/house.json");
    std::stringstream text;
    text << in.rdbuf();
    mg::Json house = mg::Json::parse(text.str());
    mg::Json objects = mg::Json::array();
    for (auto& o : house["objects"]) {
        const std::string name = o["name"];
        // Its door has no hinge to open with, so the doorway is left open; ours replace the rest.
        if (name == "Player" || name == "Enemy" || name == "Door") continue;
        objects.push_back(o);
    }
    // Taken by index, so the entry at 1 in PlayerScene must stay the player.
    mg::Json player = mgtest::PlayerScene()["objects"][1];
    player["position"] = {1.5, 0, 3};
    objects.push_back(player);
    // P4 lies at height 3 while the others are on the ground floor, so a full patrol has to use
    // the stairs. P0 is also where Respawn puts the enemy.
    const std::vector<Vector3> route{{1, 0, 1},  {4.5f, 0, 5}, {8, 0, 1.5f},
                                     {10, 0, 5}, {8, 3, 5.3f}, {3, 0, 2.5f}};
    mg::Json points = mg::Json::array();
    std::vector<std::string> paths;
    for (std::size_t i = 0; i < route.size(); ++i) {
        points.push_back(
            {{"name", "P" + std::to_string(i)}, {"position", {route[i].x, route[i].y, route[i].z}}});
        // The path must match the parent and child names used for the scene objects, or the
        // enemy's route would point at nothing.
        paths.push_back("Route/P" + std::to_string(i));
    }
    objects.push_back({{"name", "Route"}, {"children", points}});
    objects.push_back(mgtest::EnemyObject({10, 0, 4}, paths));
    objects.push_back(mgtest::HidingPlaceObject("HideBed", HidenObjectName::Bad, {4, 0.25f, 3.5f}));
    objects.push_back(mgtest::HidingPlaceObject("HideLocker", HidenObjectName::Shelf, {10, 1, 1}));
    objects.push_back(mgtest::HidingPlaceObject("HideTable", HidenObjectName::Table, {8, 0.5f, 4}));
    objects.push_back({{"name", "UI"}, {"components", {{{"type", "UIController"}}}}});
    return {{"objects", objects}};
}

// Mostly the two rooms, sometimes the landing upstairs.
mg::Vector3 EnemySoakRandomSpot(mgtest::RestlessPlayer& bot) {
    // One spot in ten is upstairs. Braces evaluate their values from left to right, so x is drawn
    // before z and a seed gives the same spots on each run.
    if (bot.Uniform(0, 1) < 0.1f) return {bot.Uniform(6.5f, 10.5f), 3.f, 5.3f};
    return {bot.Uniform(0.5f, 11.f), 0.f, bot.Uniform(0.5f, 5.5f)};
}

// The game reloads the chapter after a death; the soak puts both back and goes on.
void Respawn(mgtest::EnemyWorld& world, mgtest::RestlessPlayer& bot) {
    auto& p = world.player();
    auto& e = world.enemy();
    // A player who died in hiding may still hold the hiding place, so it is given up before the
    // new life begins.
    if (auto* hidden = p.HidenObject()) hidden->UnHide();
    p.EnableControls();
    mgtest::Revive(p);
    // The bot's run starts with the mover off; this comes after the controls and the revival so
    // that neither leaves it on.
    if (auto* mover = p.Mover()) mover->SetEnabled(false);
    auto& spawn = world.w.Find("Route/P0")->transform();
    e.ChangePosition(spawn);
    e.Activate();
    Vector3 spot = bot.RandomSpot();
    // Redraws a spot closer than 6 m to the enemy's new place. With P0 at (1, 0, 1), (3, 0, 3) is
    // about 2.8 m away and is drawn again, while (9, 0, 2) is about 8.1 m away and stays. After 20
    // redraws the last spot is taken even if it is near, so the loop always ends.
    for (int i = 0; i < 20 && mg::Math::Distance(spot, spawn.position()) < 6.f; ++i)
        spot = bot.RandomSpot();
    p.transform().SetPosition(spot);
}

TEST(EnemySoakTest, HuntsARestlessPlayerForHalfAnHourAtInsaneWithoutStallingOrLosingADeath) {
    // This seed and the bot's own are both fixed, so a failure at a given frame can be replayed.
    mgtest::EnemyWorld world({.quality = GameQuality::Insane, .seed = 424243, .scene = SoakScene()});
    auto& e = world.enemy();
    auto& p = world.player();
    if (auto* mover = p.Mover()) mover->SetEnabled(false);
    int hits = 0;
    // Counts blows apart from the death log, so the two can be compared at the end.
    auto sub = e.OnHitPlayer.Subscribe([&hits](DeathType) { ++hits; });
    mgtest::RestlessPlayer player(20261222, kEnemySoakStep, EnemySoakRandomSpot);
    player.Attach(p, e, {&world.hide("HideBed"), &world.hide("HideLocker"), &world.hide("HideTable")});
    double respawnAt = 0.0;

    int kills = 0;
    int chaseFrames = 0;
    int searches = 0;
    int spared = 0;
    bool wasSpared = false;
    int wayPointsReached = 0;
    bool wasSearching = false;
    // Negative means that no kill is open.
    double killStarted = -1.0;
    std::size_t deathsSeen = 0;
    mg::GameObject* heading = e.CurrentWayPoint();
    double lastProgress = mg::Time::time();

    // The float step is a hair above 1/30, so the division lands just under 54000 and the cast
    // gives 53999 frames.
    const int frames = static_cast<int>(kEnemySoakRunSeconds / kEnemySoakStep);
    for (int i = 0; i < frames; ++i) {
        // Read before the world advances, so the times kept below are those of the frame's start.
        const double now = mg::Time::time();
        if (player.state() == mgtest::RestlessPlayer::State::Dead && now >= respawnAt) {
            Respawn(world, player);
            player.Reset(now + 1.0);
        }
        player.Step(now);
        world.Frames(1, kEnemySoakStep);

        const Vector3 at = e.transform().position();
        ASSERT_TRUE(EnemySoakFinite(at)) << "frame " << i;
        ASSERT_TRUE(EnemySoakFinite(p.transform().position())) << "frame " << i;
        ASSERT_TRUE(EnemySoakFinite(e.transform().forward())) << "frame " << i;

        if (e.IsDetectPlayer()) ++chaseFrames;
        // Counted on the change from false to true, since the flag can stay up for many frames;
        // searches are counted the same way.
        if (e.ShelterKillChanceDone() && !wasSpared) ++spared;
        wasSpared = e.ShelterKillChanceDone();
        if (e.IsSearching() && !wasSearching) ++searches;
        wasSearching = e.IsSearching();
        if (e.CurrentWayPoint() != heading) {
            heading = e.CurrentWayPoint();
            ++wayPointsReached;
            lastProgress = now;
        }
        // Staying within 3 m of the player counts as progress too, so an enemy lingering at a
        // hiding place is not taken for a stuck one.
        if (mg::Math::Distance(at, p.transform().position()) < 3.f) lastProgress = now;

        // Frozen on its own (not by a ward, not while the player lies dead) means a kill began.
        if (e.IsFreezed() && killStarted < 0.0 && player.state() != mgtest::RestlessPlayer::State::Stunning &&
            player.state() != mgtest::RestlessPlayer::State::Dead) {
            // The enemy stays frozen for a while, and the check on killStarted keeps those frames
            // from counting as further kills.
            ++kills;
            killStarted = now;
            player.Caught();
            lastProgress = now;
        }

        // Comes after the kill check, so a kill that starts and ends within one frame is still
        // opened before its death is matched.
        if (world.deaths.size() > deathsSeen) {
            ASSERT_EQ(world.deaths.size(), deathsSeen + 1) << "one death per kill";
            ASSERT_GE(killStarted, 0.0) << "a death without a kill";
            deathsSeen = world.deaths.size();
            killStarted = -1.0;
            player.Died();
            respawnAt = now + 3.0;
            lastProgress = now;
        }
        // An open kill must lead to a death within 5 s, which catches an enemy that freezes and
        // never finishes.
        if (killStarted >= 0.0) {
            ASSERT_LT(now - killStarted, 5.0)
                << "a kill that never killed, frame " << i << ", hidden " << (p.HidenObject() != nullptr);
        }
        ASSERT_LT(now - lastProgress, kEnemySoakStuckLimit)
            << "the enemy is stuck at " << at.x << "," << at.y << "," << at.z;
    }

    // The run may end in the middle of a kill: with 12 kills and the last still open, 11 deaths
    // are expected.
    EXPECT_EQ(static_cast<int>(world.deaths.size()), kills - (killStarted >= 0.0 ? 1 : 0));
    int inTheOpen = 0;
    for (const auto& d : world.deaths)
        if (d.killer == "Maulgrim") ++inTheOpen;
    EXPECT_EQ(inTheOpen, hits) << "every blow reached the player's death";
    // The run must have exercised the hunt, not just a quiet patrol.
    EXPECT_GT(kills, 10);
    EXPECT_GT(inTheOpen, 0);
    EXPECT_GT(static_cast<int>(world.deaths.size()), inTheOpen) << "some players were pulled out of hiding";
    // At 30 frames a second this is a little over half a minute of chasing in total.
    EXPECT_GT(chaseFrames, 1000);
    EXPECT_GT(searches, 10);
    EXPECT_GT(wayPointsReached, 10);
    EXPECT_GT(player.hides, 10);
    EXPECT_GT(player.wards, 0);
    // Deaths not credited to "Maulgrim" happened in hiding. With 20 deaths, 12 of them in the
    // open, 8 remain; if 5 players were pulled out on leaving, the other 3 were found by the roll.
    const int shelterDeaths = static_cast<int>(world.deaths.size()) - inTheOpen;
    EXPECT_GT(shelterDeaths, player.pulledOut) << "some were found by the roll";
    EXPECT_GT(spared, 0) << "and some survived it";
    // Failed EXPECT checks do not end the test, so the totals are printed for those runs as well.
    std::cout << "[soak] kills " << kills << ", deaths " << world.deaths.size() << " (" << inTheOpen
              << " in the open), searches " << searches << ", way points " << wayPointsReached << ", hides "
              << player.hides << ", pulled out on leaving " << player.pulledOut << ", wards " << player.wards
              << ", spared by the roll " << spared << "\n";
}

}  // namespace
