/*
 * Walks the player through two trigger volumes in a row and records, by object name, which of them
 * PlayerController reports. The subscriptions are made before the stick is pushed, while the
 * player still stands at z 0, so the first entry cannot be missed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Platform/Core/Transform.h"
#include "Platform/Physics/CharacterController.h"
#include "Player/EventTrigger.h"
#include "Player/PlayerController.h"
#include "Player/PlayerFixture.h"

namespace {

mg::Json Volume(const std::string& name, float z, const std::string& track) {
    return {{"name", name},
            {"position", {0, 1, z}},
            {"components",
             {{{"type", "BoxCollider"}, {"size", {2, 2, 1}}, {"isTrigger", true}},
              {{"type", "EventTrigger"}, {"_trackName", track}}}}};
}

TEST(PlayerEventTriggers, OnlyPlayerTrackingVolumesReportThePlayersEntryAndExit) {
    mgtest::PlayerWorld p(mg::Json::array({Volume("Porch", 2.f, "Player"), Volume("Lair", 4.f, "Enemy")}));
    auto* player = p.w.Find("Player")->GetComponent<PlayerController>();
    std::vector<std::string> log;
    auto enter = player->OnEventTriggerEnter.Subscribe(
        [&log](EventTrigger* t) { log.push_back("enter " + t->gameObject().name()); });
    auto exit = player->OnEventTriggerExit.Subscribe(
        [&log](EventTrigger* t) { log.push_back("exit " + t->gameObject().name()); });
    p.Stick(0.f, 1.f);
    p.w.Seconds(2.f);  // walks through both volumes at 3.7 a second
    p.Stick(0.f, 0.f);
    p.w.Frames(2);
    // Lair ends at z 4.5, so being past 5 proves that the player crossed it too, and its absence
    // from the log is not just a walk that stopped short.
    EXPECT_GT(p.w.Find("Player")->transform().position().z, 5.f);
    EXPECT_EQ(log, (std::vector<std::string>{"enter Porch", "exit Porch"}));
}

}  // namespace
