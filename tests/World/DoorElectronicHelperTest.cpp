/*
 * Checks the two things that govern a door's electronic panel: the flag that chapter changes or an
 * opened keypad set, and the panel's movement to a player inside the trigger zone and back. The
 * first test raises the events by hand and reads the flag at once, without running a frame. The
 * second moves the player and lets simulated time pass.
 */
#include <gtest/gtest.h>

#include "Storage/SaveManagementHelper.h"
#include "Support/TestWorld.h"
#include "World/CodeLock.h"
#include "World/DoorElectronicHelper.h"

// Both helpers hear the same chapter event but differ in their alias setting: chapter Two opens
// only the one left at its default, while Three, Fourth and Five open both.
TEST(DoorElectronicHelper, TheChapterDecidesWhetherThePanelStillFollowsThePlayer) {
    struct Case {
        ChapterNumber chapter;
        bool firstDoorOpen, secondDoorOpen;  // starting from a closed panel
    };
    const Case cases[] = {
        {ChapterNumber::One, false, false},      {ChapterNumber::Ghost, false, false},
        {ChapterNumber::Two, true, false},       {ChapterNumber::Three, true, true},
        {ChapterNumber::Fourth, true, true},     {ChapterNumber::Five, true, true},
        {ChapterNumber::Continue, false, false},
    };
    mgtest::TestWorld w;
    w.Load("S", mg::Json::parse(R"({"objects":[
      {"name":"Keypad","components":[{"type":"CodeLock"}]},
      {"name":"First","components":[{"type":"DoorElectronicHelper","_codeLock":"Keypad"}]},
      {"name":"Second","components":[{"type":"DoorElectronicHelper","_doorElectronicHelperChapterAliasAlias":"ChapterTwoDoor"}]}]})"));
    auto* first = w.Find("First")->GetComponent<DoorElectronicHelper>();
    auto* second = w.Find("Second")->GetComponent<DoorElectronicHelper>();
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.chapter));
        // Without this reset, a flag set by Five could still be standing when the Continue row
        // expects false.
        first->isOpenDoor = second->isOpenDoor = false;
        SaveManagementHelper::OnChapterChanged.Invoke(c.chapter);
        EXPECT_EQ(first->isOpenDoor, c.firstDoorOpen);
        EXPECT_EQ(second->isOpenDoor, c.secondDoorOpen);
    }
    first->isOpenDoor = false;
    // Raises the lock's event directly, so no code has to be typed; only the first helper names
    // this keypad.
    w.Find("Keypad")->GetComponent<CodeLock>()->OnDoorOpened.Invoke();
    EXPECT_TRUE(first->isOpenDoor) << "an opened keypad leaves its panel at rest";
}

TEST(DoorElectronicHelper, ThePanelComesToThePlayerWhileInsideAndGoesBackOnLeaving) {
    mgtest::TestWorld w;
    w.Load("S", mg::Json::parse(R"({"objects":[
      {"name":"Rest","position":[0,1,0]},
      {"name":"Panel","position":[0,1,0]},
      {"name":"Zone","components":[{"type":"BoxCollider","isTrigger":true,"size":[4,4,4]},
        {"type":"DoorElectronicHelper","_electronicLockDefaultPosition":"Rest","_electronicLockTransform":"Panel"}]},
      {"name":"Player","tag":"Player","position":[20,0,0],"components":[{"type":"BoxCollider","size":[0.5,1,0.5]}]}]})"));
    mg::GameObject* player = w.Find("Player");
    mg::GameObject* panel = w.Find("Panel");
    // Moves the player from far outside into the zone, which is 4 units wide. The panel should
    // settle at x = 1 + 0.6 = 1.6 and y = 0 + 2.8, keeping the player's z of 0.5.
    player->transform().SetPosition({1.f, 0.f, 0.5f});
    // Re-aimed every physics step, so it eases in rather than arriving on time.
    w.Seconds(3.f);
    mg::Vector3 p = panel->transform().position();
    EXPECT_NEAR(p.x, 1.6f, 1e-2f) << "0.6 beyond the player on the x side";
    EXPECT_NEAR(p.y, 2.8f, 1e-2f);
    EXPECT_NEAR(p.z, 0.5f, 1e-2f);

    // Leaving the zone sends the panel back to the Rest object at height 1; a second is enough for
    // it to arrive.
    player->transform().SetPosition({20.f, 0.f, 0.f});
    w.Seconds(1.f);
    p = panel->transform().position();
    EXPECT_NEAR(p.x, 0.f, 1e-3f);
    EXPECT_NEAR(p.y, 1.f, 1e-3f);
}
