/*
 * Drives a capsule through the house scene and up ramps by calling Move in small steps, then
 * checks where its feet end and which contact flags the last move set. HouseWalk loads a new house
 * for each test; PlaceAt comes first, since it teleports the capsule and lets it settle, and Walk
 * then repeats one sideways step with a downward press added. Walker does the same from inside the
 * engine's physics step, and the slope test builds a separate world for each angle.
 */
#include <gtest/gtest.h>

#include <string>

#include "Platform/Core/Engine.h"
#include "Platform/Physics/BoxCollider.h"
#include "Platform/Physics/CharacterController.h"
#include "Platform/Physics/HouseFixture.h"
#include "Support/TestWorld.h"

namespace {

using mg::CollisionFlags;
using mg::Vector3;

// What a first-person mover does each physics step: walk, and press down while grounded.
constexpr float kCharacterControllerStick = 0.2f;

// Moves the capsule each physics step, as the game's mover does.
class Walker : public mg::Component {
    MG_COMPONENT(Walker)
public:
    Vector3 perSecond{0.f};
    void FixedUpdate() override {
        // The step time is fixed here, so tests drive this with frames of 0.02 s; at 1.5 units a
        // second each step asks for 0.03.
        float dt = 0.02f;
        GetComponent<mg::CharacterController>()->Move(perSecond * dt +
                                                      Vector3(0, -kCharacterControllerStick, 0));
    }
};

class HouseWalk : public ::testing::Test {
protected:
    void SetUp() override {
        w.Load("House", mgtest::HouseScene());
        player = w.Find("Player");
        cc = player->GetComponent<mg::CharacterController>();
    }
    // Presses down at most ten times, 2 units in all, and stops at the first ground contact: from
    // 0.5 up, three presses of 0.2 are enough. A controller that already reports ground is not
    // pressed at all.
    void PlaceAt(Vector3 feet) {
        player->transform().SetPosition(feet);
        for (int i = 0; i < 10 && !cc->isGrounded(); ++i)
            cc->Move({0, -kCharacterControllerStick, 0});  // settle onto the ground
    }
    // `steps` moves of `perStep` sideways with the stick force; true if grounded after every one.
    bool Walk(Vector3 perStep, int steps) {
        bool alwaysGrounded = true;
        for (int i = 0; i < steps; ++i) {
            cc->Move(perStep + Vector3(0, -kCharacterControllerStick, 0));
            // One airborne step makes the result false for good, but the remaining moves are still
            // made.
            alwaysGrounded = alwaysGrounded && cc->isGrounded();
        }
        return alwaysGrounded;
    }
    Vector3 Feet() const { return player->transform().position(); }

    mgtest::TestWorld w;
    mg::GameObject* player = nullptr;
    mg::CharacterController* cc = nullptr;
};

TEST_F(HouseWalk, StandsOnTheFloorAndSlidesAlongAWall) {
    PlaceAt({3, 0.5f, 5.5f});
    EXPECT_TRUE(cc->isGrounded());
    EXPECT_NEAR(Feet().y, 0.f, 0.06f);
    // Diagonally into the north wall (z = 6): the capsule keeps its distance and slides east.
    Walk({0.04f, 0, 0.04f}, 50);
    EXPECT_TRUE(mg::HasFlag(cc->collisionFlags(), CollisionFlags::Sides));
    EXPECT_TRUE(mg::HasFlag(cc->collisionFlags(), CollisionFlags::Below));
    EXPECT_LE(Feet().z, 6.f - cc->radius());
    EXPECT_GT(Feet().z, 6.f - cc->radius() - cc->skinWidth() - 0.02f);
    // 50 steps of 0.04 make 2 units, from x = 3 to 5, so the wall takes none of the motion along
    // it.
    EXPECT_NEAR(Feet().x, 5.f, 0.05f);
}

TEST_F(HouseWalk, ClimbsTheStairsAndStaysGroundedComingDown) {
    PlaceAt({11.4f, 0, 0.5f});
    EXPECT_TRUE(Walk({0, 0, 0.05f}, 120));
    EXPECT_NEAR(Feet().y, 3.f, 0.06f) << "on the upper floor";
    EXPECT_GT(Feet().z, 4.6f);
    EXPECT_TRUE(Walk({0, 0, -0.05f}, 120)) << "grounded on every step down";
    EXPECT_NEAR(Feet().y, 0.f, 0.06f);
    EXPECT_LT(Feet().z, 1.f);
}

TEST_F(HouseWalk, StepsTallerThanTheStepOffsetBlock) {
    cc->SetStepOffset(0.2f);
    PlaceAt({11.4f, 0, 0.5f});
    // 3 units would carry it well up the stairs; the first riser, at z = 1, is taller than 0.2 and
    // holds it on the floor.
    Walk({0, 0, 0.05f}, 60);
    EXPECT_NEAR(Feet().y, 0.f, 0.06f);
    EXPECT_LT(Feet().z, 1.f - cc->radius() + 0.01f);
    EXPECT_TRUE(mg::HasFlag(cc->collisionFlags(), CollisionFlags::Sides));
}

TEST_F(HouseWalk, AClosedDoorBlocksUntilItIsOpened) {
    struct Case {
        const char* label;
        void (*open)(mg::GameObject& door);
    };
    const Case cases[] = {
        {"swung open",
         [](mg::GameObject& d) {
             d.transform().SetLocalEulerAngles({0, -90, 0});
         }},
        {"switched to a trigger",
         [](mg::GameObject& d) { d.GetComponent<mg::BoxCollider>()->SetIsTrigger(true); }},
        {"collider disabled",
         [](mg::GameObject& d) { d.GetComponent<mg::BoxCollider>()->SetEnabled(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        mg::GameObject* door = w.Find("Door");
        // The cases share one scene, so the door is put back first; otherwise the next case would
        // start with it still open.
        door->transform().SetLocalEulerAngles({0, 0, 0});
        door->GetComponent<mg::BoxCollider>()->SetIsTrigger(false);
        door->GetComponent<mg::BoxCollider>()->SetEnabled(true);
        PlaceAt({4.5f, 0, 3});
        Walk({0.05f, 0, 0}, 60);
        // The panel's near face is at x = 5.96. 60 steps of 0.05 would lead from 4.5 to 7.5, so
        // stopping here is the door's doing.
        EXPECT_NEAR(Feet().x, 5.96f - cc->radius() - cc->skinWidth(), 0.02f) << "stopped by the panel";
        EXPECT_TRUE(mg::HasFlag(cc->collisionFlags(), CollisionFlags::Sides));
        c.open(*door);
        Walk({0.05f, 0, 0}, 60);
        EXPECT_GT(Feet().x, 7.f) << "through the doorway";
    }
}

TEST_F(HouseWalk, ACeilingStopsAJumpAndSetsAbove) {
    PlaceAt({9, 0, 5.3f});  // under the upper floor, whose underside is at 2.8
    cc->Move({0, 2.f, 0});
    EXPECT_TRUE(mg::HasFlag(cc->collisionFlags(), CollisionFlags::Above));
    // The top of the capsule is its centre plus half its height, and it ends a skin width below
    // 2.8.
    EXPECT_NEAR(Feet().y + cc->center().y + cc->height() / 2, 2.8f - cc->skinWidth(), 0.02f);
    EXPECT_FALSE(cc->isGrounded());
}

TEST_F(HouseWalk, ADisabledControllerDoesNotMove) {
    PlaceAt({3, 0, 3});
    Vector3 before = Feet();
    cc->SetEnabled(false);
    EXPECT_EQ(cc->Move({1, 0, 0}), CollisionFlags::None);
    EXPECT_EQ(Feet(), before);
}

TEST_F(HouseWalk, VelocityIsTheStepsDisplacementOverItsTime) {
    PlaceAt({2, 0, 3});
    auto* walker = player->AddComponent<Walker>();
    walker->perSecond = {1.5f, 0, 0};
    w.Frames(10, 0.02f);
    EXPECT_NEAR(cc->velocity().x, 1.5f, 1e-3f);
    // The press of 0.2 asks for -10 units a second, but the floor stops it: velocity reports the
    // motion made, not the motion asked for.
    EXPECT_NEAR(cc->velocity().y, 0.f, 1e-3f);
    EXPECT_TRUE(cc->isGrounded());
    walker->perSecond = {0, 0, 0};
    w.Frames(1, 0.02f);
    EXPECT_NEAR(mg::Math::Magnitude(cc->velocity()), 0.f, 1e-3f);
}

TEST(CharacterSlopes, ClimbsSlopesUpToTheLimitOnly) {
    struct Case {
        float degrees;
        bool climbs;
    };
    for (Case c : {Case{20, true}, Case{40, true}, Case{55, false}, Case{70, false}}) {
        SCOPED_TRACE(c.degrees);
        mgtest::TestWorld w;
        // A long ramp rising toward +z from z = 0, and the capsule walking up to it.
        float a = c.degrees * mg::Math::kDeg2Rad;
        // The box is 6 long and 0.2 thick. Its centre goes 3 up the slope and 0.1 in from the
        // surface, which puts the lower edge of the top face at y = 0, z = 0. At 20 degrees the
        // centre is at y = 1.026 - 0.094 = 0.932.
        mg::Json ramp = {
            {"name", "Ramp"},
            {"position", {0, 3 * std::sin(a) - 0.1f * std::cos(a), 3 * std::cos(a) + 0.1f * std::sin(a)}},
            {"rotation", {-c.degrees, 0, 0}},
            {"components", {{{"type", "BoxCollider"}, {"size", {3, 0.2, 6}}}}}};
        mg::Json doc = mg::Json::parse(R"({"objects":[
            {"name":"Ground","position":[0,-0.1,0],"components":[{"type":"BoxCollider","size":[20,0.2,20]}]},
            {"name":"Player","position":[0,0,-1.5],"components":[{"type":"CharacterController",
              "center":[0,0.9,0],"radius":0.3,"height":1.8,"stepOffset":0.3,"slopeLimit":45,"skinWidth":0.05}]}]})");
        doc["objects"].push_back(ramp);
        w.Load("Slope", doc);
        mg::GameObject* player = w.Find("Player");
        auto* cc = player->GetComponent<mg::CharacterController>();
        cc->Move({0, -kCharacterControllerStick, 0});
        // 100 steps of 0.05 lead from z = -1.5 to 3.5 if nothing slows them; on the 20 degree ramp
        // that is a height of 3.5 * tan 20 = 1.27, above the 1 asked for.
        for (int i = 0; i < 100; ++i)
            cc->Move({0, -kCharacterControllerStick, 0.05f});
        float y = player->transform().position().y;
        if (c.climbs) {
            EXPECT_GT(y, 1.f);
            EXPECT_TRUE(cc->isGrounded());
        } else {
            // Lower than the step offset of 0.3, so the foot of a steep ramp must not be taken as
            // a step either.
            EXPECT_LT(y, 0.1f);
        }
    }
}

}  // namespace
