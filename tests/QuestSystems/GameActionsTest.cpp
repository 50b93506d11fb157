/*
 * Plays the wake-up actions in a small room loaded from JSON and checks whether the player's body
 * can be steered while they run and afterwards. The fixture loads the room and fetches the player
 * and the actions through their Instance calls. The tests then push a simulated forward axis, let
 * simulated seconds pass and measure how far the body went. The waits are fixed, so the first test
 * depends on the length of the clip.
 */
#include <gtest/gtest.h>

#include "Platform/Animation/Animator.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Time.h"
#include "Platform/Core/Transform.h"
#include "Platform/Input/InputSystem.h"
#include "Platform/Physics/CharacterController.h"
#include "Platform/Physics/Collider.h"
#include "Platform/Physics/Physics.h"
#include "Player/FirstPersonController.h"
#include "Player/PlayerAnimationEvent.h"
#include "Player/PlayerController.h"
#include "QuestSystems/GameActions.h"
#include "Support/MemoryPreferences.h"
#include "Support/TestWorld.h"

namespace {

// A bedroom: a floor, a bed to wake in beside the player, a wall well ahead.
const char* kBedroom = R"({"objects":[
  {"name":"Floor","position":[0,-0.05,0],"components":[{"type":"BoxCollider","size":[12,0.1,12]}]},
  {"name":"Bed","position":[-1.1,0.25,0],"components":[{"type":"BoxCollider","size":[1,0.5,2]}]},
  {"name":"Wall","position":[0,1.4,4],"components":[{"type":"BoxCollider","size":[12,2.8,0.2]}]},
  {"template":"Player","position":[0,0.05,0]},
  {"template":"PlayScreen"},
  {"name":"Actions","components":[{"type":"GameActions"}]}]})";

class WakeUp : public ::testing::Test {
protected:
    void SetUp() override {
        w.Load("SC_Game", mg::Json::parse(kBedroom));
        w.Frames(2);
        mg::Time::SetTimeScale(1.f);
        player = PlayerController::Instance();
        actions = GameActions::Instance();
        ASSERT_NE(player, nullptr);
        ASSERT_NE(actions, nullptr);
    }
    // Runs while the world member still exists, and centres the axis so that a push from one test
    // is not left on the input system.
    void TearDown() override { Stick(0.f); }
    static void Stick(float forward) {
        if (auto* input = mg::InputSystem::Current()) input->SetAxisSource("Vertical", "test", forward);
    }
    // Colliders other than the player's inside its capsule, floor contact aside.
    int Overlaps() const {
        auto* cc = player->gameObject().GetComponent<mg::CharacterController>();
        const mg::Vector3 centre = player->transform().position() + cc->center();
        // Distance from the capsule's centre to the centres of its two end spheres. A capsule 1.8
        // high with radius 0.3 would give 0.6, so the probes sit at -0.6, 0 and 0.6. A collider
        // touching several probes is counted several times, so only zero has an exact meaning.
        const float reach = cc->height() * 0.5f - cc->radius();
        int count = 0;
        for (float dy : {-reach, 0.f, reach})
            for (auto* c :
                 mg::Physics::OverlapSphere(centre + mg::Vector3(0.f, dy, 0.f), cc->radius() - 0.06f))
                if (&c->gameObject() != &player->gameObject()) ++count;
        return count;
    }

    // Declared before the world, so the preferences are in place when it is built and outlive it.
    mgtest::MemoryPreferences prefs;
    mgtest::TestWorld w;
    PlayerController* player = nullptr;
    GameActions* actions = nullptr;
};

TEST_F(WakeUp, TheFirstRoomClipHoldsThePlayerUntilItsEndThenHandsBackControlStandingFree) {
    const mg::Vector3 start = player->transform().position();
    bool ended = false, grounded = false;
    int overlaps = -1;
    auto* events = player->gameObject().GetComponent<PlayerAnimationEvent>();
    ASSERT_NE(events, nullptr);
    // Ground contact and overlaps are read inside the event, at the moment of the hand-over,
    // because later frames could settle or push the body and hide a bad landing.
    auto sub = events->OnPlayerEndWayToTable.Subscribe([&] {
        ended = true;
        grounded = player->gameObject().GetComponent<mg::CharacterController>()->isGrounded();
        overlaps = Overlaps();
    });

    actions->UnsleepPlayerFirstRoom(true);
    Stick(1.f);  // pushing the stick during the clip does nothing
    w.Seconds(3.f);
    EXPECT_TRUE(actions->PlayerDriven());
    EXPECT_FALSE(player->Mover()->enabled());
    EXPECT_NEAR(player->transform().position().x, start.x, 1e-3f);
    EXPECT_NEAR(player->transform().position().z, start.z, 1e-3f);
    Stick(0.f);
    // Brings the total to 6.2 s: the clip must still hold the player at 3 s and be over by now.
    w.Seconds(3.2f);
    ASSERT_TRUE(ended);
    EXPECT_TRUE(grounded);
    EXPECT_EQ(overlaps, 0);
    EXPECT_FALSE(actions->PlayerDriven());
    // The body stands where the clip walked the camera, about 1.4 m on from the bed.
    EXPECT_NEAR(mg::Math::Magnitude(player->transform().position() - start), 1.4f, 0.1f);

    const mg::Vector3 handedOver = player->transform().position();
    Stick(1.f);
    w.Seconds(1.f);
    EXPECT_GE(mg::Math::Magnitude(player->transform().position() - handedOver), 1.f);
}

TEST_F(WakeUp, TheHallWakeUpMovesThePlayerAndLeavesControlAtOnce) {
    // No hall point in this room: the player stays and keeps control.
    actions->UnsleepMainHole();
    EXPECT_FALSE(actions->PlayerDriven());
    const mg::Vector3 start = player->transform().position();
    Stick(1.f);
    w.Seconds(1.f);
    EXPECT_GE(mg::Math::Magnitude(player->transform().position() - start), 1.f);
}

}  // namespace
