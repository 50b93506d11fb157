/*
 * Checks how drags, the sensitivity setting and RotateTo turn the player's view. Yaw is read from
 * the player's body and pitch from its camera. Drag sets two input axes that keep their values
 * until set again, so a test drags, runs frames and then sets them back to zero. Expected angles
 * follow from speed times time at 60 frames a second.
 */
#include <gtest/gtest.h>

#include "Core/SensitivityController.h"
#include "Platform/Core/Math.h"
#include "Platform/Core/Transform.h"
#include "Platform/Input/InputSystem.h"
#include "Platform/Preferences/Preferences.h"
#include "Player/PlayerController.h"
#include "Player/PlayerFixture.h"
#include "Player/PlayerRotate.h"

namespace {

class PlayerLook : public ::testing::Test {
protected:
    void TearDown() override { Drag(0.f, 0.f); }
    void Drag(float h, float y) {
        auto* input = mg::InputSystem::Current();
        input->SetAxisSource("H", "test", h);
        input->SetAxisSource("Y", "test", y);
    }
    mg::Transform& body() { return p.w.Find("Player")->transform(); }
    mg::Transform& camera() { return p.w.Find("Player/Camera")->transform(); }
    PlayerRotate& rotate() { return *p.w.Find("Player")->GetComponent<PlayerRotate>(); }
    // DeltaAngle gives a signed angle, so a body turned to 359 degrees reads as -1.
    float Yaw() { return mg::Math::DeltaAngle(0.f, body().eulerAngles().y); }
    /// Degrees of the view above (+) or below (-) the horizon.
    float Elevation() {
        // The angle between the view and its own horizontal projection has no sign, so the sign is
        // taken from f.y.
        const mg::Vector3 f = camera().forward();
        const float a = mg::Math::Angle(f, mg::Vector3{f.x, 0.f, f.z});
        return f.y >= 0.f ? a : -a;
    }

    mgtest::PlayerWorld p;
};

// The stored value is clamped to 0 to 1, but the speed comes from the unclamped one: 1.4 is stored
// as 1 and gives 14.
struct SensitivityCase {
    float value;
    float stored;
    float lookSpeed;
};

TEST_F(PlayerLook, SensitivitySetsTheLookSpeedToTenTimesTheValuePassed) {
    EXPECT_FLOAT_EQ(SensitivityController::SensitivityVolume(), 0.5f) << "nothing stored yet";
    const SensitivityCase cases[] = {
        {0.5f, 0.5f, 5.f}, {0.f, 0.f, 0.f}, {1.4f, 1.f, 14.f}, {-0.2f, 0.f, -2.f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        // Each case starts from yaw 0, so the angle read below comes from its own drag alone.
        body().SetRotation(mg::Math::Euler(0.f, 0.f, 0.f));
        SensitivityController::SetSensitivity(c.value);
        EXPECT_FLOAT_EQ(SensitivityController::SensitivityVolume(), c.stored);
        EXPECT_FLOAT_EQ(rotate().RotationSpeed(), c.lookSpeed);
        Drag(1.f, 0.f);
        p.w.Frames(30);
        Drag(0.f, 0.f);
        // Thirty frames are half a second, so a speed of 14 turns 7 degrees and -2 turns -1.
        EXPECT_NEAR(Yaw(), 30.f / 60.f * c.lookSpeed, 0.05f);
    }
}

TEST_F(PlayerLook, PitchStopsAtThirtyFiveDegreesWhileTheYawStillTurns) {
    rotate().ChangeRotateSpeed(5.f);
    for (float drag : {100.f, -100.f}) {
        SCOPED_TRACE(drag);
        camera().SetLocalRotation(mg::Math::Euler(0.f, 0.f, 0.f));
        const float yawBefore = Yaw();
        Drag(1.f, drag);
        p.w.Frames(60);
        Drag(0.f, 0.f);
        // The two bounds accept a view that stops a step short of 35 degrees as well as one that
        // stops right at it.
        EXPECT_LE(std::abs(Elevation()), 35.01f);
        EXPECT_GT(std::abs(Elevation()), 25.f) << "it got near the limit";
        EXPECT_GT(std::abs(mg::Math::DeltaAngle(yawBefore, Yaw())), 4.f);
    }
    // Dragging down looks up: the pitch is the camera's x minus the drag.
    Drag(0.f, 100.f);
    // The last pass left the view near its lower limit, so these frames have to carry it back up
    // through the horizon.
    p.w.Frames(10);
    EXPECT_GT(Elevation(), 0.f);
}

TEST_F(PlayerLook, WhileLimitedVerticalDragsDoNothingAndHorizontalOnesTurn) {
    rotate().ChangeRotateSpeed(5.f);
    rotate().LimitRotate({30.f, 30.f});
    Drag(1.f, 100.f);
    p.w.Frames(30);
    EXPECT_NEAR(Elevation(), 0.f, 0.01f);
    EXPECT_NEAR(Yaw(), 2.5f, 0.05f);
    // The drag is still held, so lifting the limit alone lets the pitch move again.
    rotate().UnlimitRotate();
    p.w.Frames(5);
    EXPECT_GT(Elevation(), 1.f);
}

TEST_F(PlayerLook, TurningToAPointFinishesOnceAndAPointAheadFinishesAtOnce) {
    auto* player = p.w.Find("Player")->GetComponent<PlayerController>();
    int done = 0;
    player->RotateTo({0.f, 1.6f, 5.f}, [&done] { ++done; });
    EXPECT_TRUE(rotate().IsRotatingTo());
    // Even a point straight ahead needs a frame: the turn counts as running until the next update,
    // which calls back.
    p.w.Frames(1);
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(rotate().IsRotatingTo());

    player->RotateTo({5.f, 1.6f, 0.f}, [&done] { ++done; });
    p.w.Frames(240);
    EXPECT_EQ(done, 2);
    EXPECT_NEAR(Yaw(), 90.f, 8.f);

    // Cancelled turns never call back.
    player->RotateTo({0.f, 1.6f, -5.f}, [&done] { ++done; });
    rotate().CancelRotateTo();
    // Waits as long as the completed turn above was given, so a late callback would show in the
    // count.
    p.w.Frames(240);
    EXPECT_EQ(done, 2);
}

}  // namespace
