#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "Platform/Audio/AudioSource.h"
#include "Platform/Core/Transform.h"
#include "Platform/Input/InputSystem.h"
#include "Platform/Physics/CharacterController.h"
#include "Platform/Rendering/Camera.h"
#include "Player/FirstPersonController.h"
#include "Player/PlayerAudioController.h"
#include "Player/PlayerController.h"
#include "Player/PlayerFixture.h"
#include "Support/ServiceStandIns.h"

namespace {

// One stick position and the two flags the mover should show for it. Both flags are false in the
// band between walking and full speed.
struct FirstPersonControllerStick {
    float deflection;
    bool walking;
    bool maxSpeed;
};

class PlayerMovement : public ::testing::Test {
protected:
    mg::Transform& body() { return p.w.Find("Player")->transform(); }
    FirstPersonController& mover() { return *p.w.Find("Player")->GetComponent<FirstPersonController>(); }

    mgtest::PlayerWorld p;
    int& noises = mgtest::AddStandIn<mgtest::StandInEnemy>(p.w.engine(), "Enemy").noises;
};

TEST(PlayerStick, SpeedGrowsWithTheSquareOfTheStickAndOnlyFullDeflectionMakesNoise) {
    const FirstPersonControllerStick cases[] = {
        {0.5f, true, false},
        {0.77f, true, false},   // s = 0.59: still walking
        {0.78f, false, false},  // s = 0.61: running steps, but no noise
        {1.f, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.deflection);
        mgtest::PlayerWorld world;
        const int& heard = mgtest::AddStandIn<mgtest::StandInEnemy>(world.w.engine(), "Enemy").noises;
        auto* player = world.w.Find("Player");
        auto* fps = player->GetComponent<FirstPersonController>();
        world.Stick(0.f, c.deflection);
        world.w.Frames(60);
        // The speed goes with the square of the deflection: half a stick should cover a quarter of
        // the run distance, not half of it.
        const float expected = fps->RunSpeed() * c.deflection * c.deflection;  // over one second
        EXPECT_NEAR(player->transform().position().z, expected, 0.05f * expected + 0.02f);
        EXPECT_NEAR(player->transform().position().x, 0.f, 1e-3f);
        EXPECT_EQ(fps->IsWalking(), c.walking);
        EXPECT_EQ(fps->IsMaxSpeed(), c.maxSpeed);
        EXPECT_GT(fps->FootstepCount(), 0);
        if (c.maxSpeed) {
            // Of the 60 frames, one may pass without noise.
            EXPECT_GE(heard, 59) << "noise on every frame";
        } else {
            EXPECT_EQ(heard, 0);
        }
    }
}

// Checks the speed limit at both ends: first through the input system with a walking player, then
// by calling the mover's clamp directly with values such as NaN.
TEST(PlayerStick, NoStickKeyboardOrRunawayInputMovesFasterThanTheRunSpeed) {
    constexpr float kHuge = 1e30f;
    constexpr float kInf = std::numeric_limits<float>::infinity();
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* label;
        float x, y;
        // Fed as a look-like delta each frame (the only way past the input's own finite check).
        bool delta;
        // Follows from the squared stick length. A diagonal of 0.5, 0.5 has a squared length of
        // 0.25 + 0.25 = 0.5, so half the run speed; 1, 1 has a length of 1.41, is cut to 1 and
        // gives the full run speed.
        float speedOfRun;  // the expected speed, as a part of the run speed
    };
    const Case cases[] = {
        {"straight", 0.f, 1.f, false, 1.f},
        {"keyboard W+D", 1.f, 1.f, false, 1.f},
        {"keyboard S+A", -1.f, -1.f, false, 1.f},
        {"half a stick diagonally", 0.5f, 0.5f, false, 0.5f},
        {"1e30 sideways", kHuge, 0.f, false, 1.f},
        {"1e30 both ways", kHuge, -kHuge, false, 1.f},
        {"overflowing to infinity", 3e38f, 0.f, true, 1.f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        mgtest::PlayerWorld world;
        auto* player = world.w.Find("Player");
        auto* fps = player->GetComponent<FirstPersonController>();
        auto* input = mg::InputSystem::Current();
        if (!c.delta) world.Stick(c.x, c.y);
        const mg::Vector3 start = player->transform().position();
        for (int frame = 0; frame < 60; ++frame) {
            if (c.delta) {
                // Each addition of 3e38 is finite by itself, but two make 6e38, past the largest
                // float of about 3.4e38, so the sum overflows to infinity.
                for (int twice = 0; twice < 2; ++twice) {
                    input->AddAxisDelta("Horizontal", c.x);
                    input->AddAxisDelta("Vertical", c.y);
                }
            }
            world.w.Frames(1);
        }
        const mg::Vector3 end = player->transform().position();
        // Stops the test at once on a broken position, since a distance worked out from NaN or
        // infinity would say nothing about speed.
        ASSERT_TRUE(std::isfinite(end.x) && std::isfinite(end.y) && std::isfinite(end.z));
        // Height is left out, so settling on the floor does not count as speed.
        const float flat = std::hypot(end.x - start.x, end.z - start.z);  // over one second
        EXPECT_LE(flat, fps->RunSpeed() * 1.02f + 0.02f);
        EXPECT_NEAR(flat, fps->RunSpeed() * c.speedOfRun, 0.05f * fps->RunSpeed() + 0.02f);
    }
    // What no input source lets through must not get past the mover either.
    const mg::Vector2 odd[] = {{kNaN, 0.f},   {kNaN, kNaN}, {kInf, 0.f},
                               {-kInf, kInf}, {kNaN, kInf}, {kHuge, 1.f}};
    for (const auto& v : odd) {
        const mg::Vector2 m = FirstPersonController::ClampMoveInput(v);
        EXPECT_TRUE(std::isfinite(m.x) && std::isfinite(m.y)) << v.x << ", " << v.y;
        // The small margin allows for rounding when a long vector is scaled down to length 1.
        EXPECT_LE(glm::length(m), 1.f + 1e-6f) << v.x << ", " << v.y;
    }
}

TEST_F(PlayerMovement, StandingStillStaysOnTheGroundWithoutSteps) {
    p.w.Frames(60);
    // The tolerance is just above the 0.05 skin width that the fixture gives the controller.
    EXPECT_NEAR(body().position().y, 0.f, 0.06f);
    EXPECT_NEAR(body().position().z, 0.f, 1e-3f);
    EXPECT_EQ(mover().FootstepCount(), 0);
    EXPECT_EQ(noises, 0);
}

// Brackets the six-second mark: at 5.9 seconds IsBreath is already true but the source is silent,
// and at 6.1 it plays. So IsBreath tells of the run that leads to the breath, not of the sound.
TEST_F(PlayerMovement, RunningStartsTheBreathSixSecondsInAndSlowingDownStopsIt) {
    auto* body3 = p.w.Find("Player/Body")->GetComponent<mg::AudioSource>();
    auto* player = p.w.Find("Player")->GetComponent<PlayerController>();
    p.Stick(0.f, 1.f);
    p.w.Seconds(5.9f);
    EXPECT_TRUE(player->IsBreath());
    EXPECT_FALSE(body3->isPlaying());
    p.w.Seconds(0.2f);
    EXPECT_TRUE(body3->isPlaying());
    EXPECT_TRUE(body3->loop);
    EXPECT_FLOAT_EQ(body3->volume, 1.f);

    // 0.9 squared is 0.81, still well above walking pace, so leaving full deflection is enough to
    // end the breath.
    p.Stick(0.f, 0.9f);
    p.w.Frames(2);
    EXPECT_FALSE(player->IsBreath());
    EXPECT_FALSE(player->AudioController()->Breathing());
    EXPECT_FALSE(body3->loop) << "the breath in progress ends by itself";
}

TEST_F(PlayerMovement, AJumpRisesAndGravityBringsThePlayerBackDown) {
    // Lets the player settle on the floor before the jump.
    p.w.Frames(10);
    auto* input = mg::InputSystem::Current();
    // Held for a single frame and then released, so what follows is one jump.
    input->SetButton("Jump", "test", true);
    p.w.Frames(1);
    input->SetButton("Jump", "test", false);
    float peak = 0.f;
    for (int i = 0; i < 90; ++i) {
        p.w.Frames(1);
        peak = std::max(peak, body().position().y);
    }
    // 4 up against twice the Earth's pull: about 0.4 units.
    EXPECT_GT(peak, 0.3f);
    // The rise is speed squared over twice the pull: 16 / (2 x 19.62) = 0.41. The whole flight
    // takes about 0.41 seconds, or 25 frames, so the 90 frames watched include the landing.
    EXPECT_LT(peak, 0.6f);
    EXPECT_NEAR(body().position().y, 0.f, 0.06f);
    EXPECT_FALSE(mover().Jumping());
    EXPECT_TRUE(p.w.Find("Player")->GetComponent<mg::CharacterController>()->isGrounded());
}

TEST_F(PlayerMovement, APlayerAboveTheFloorFallsOntoIt) {
    // The controller is off while the test places the body at height 2 and back on before any
    // frame runs, so the fall starts from there.
    p.w.Find("Player")->GetComponent<mg::CharacterController>()->SetEnabled(false);
    body().SetPosition({0.f, 2.f, 0.f});
    p.w.Find("Player")->GetComponent<mg::CharacterController>()->SetEnabled(true);
    p.w.Frames(10);
    EXPECT_LT(body().position().y, 1.9f);
    p.w.Frames(80);
    EXPECT_NEAR(body().position().y, 0.f, 0.06f);
}

TEST_F(PlayerMovement, RunningKicksTheFieldOfViewAndWalkingBobsTheHead) {
    auto* camera = p.w.Find("Player/Camera")->GetComponent<mg::Camera>();
    const float rest = camera->fieldOfView;
    p.Stick(0.f, 0.5f);
    // Walks first, so that the run after it is a change from walking to running.
    p.w.Frames(10);
    p.Stick(0.f, 1.f);
    p.w.Frames(60);
    EXPECT_GT(camera->fieldOfView, rest + 1.f);
    p.Stick(0.f, 0.5f);
    // Both start far outside the camera's range of heights, so the first sample replaces them.
    float lowest = 10.f, highest = -10.f;
    for (int i = 0; i < 120; ++i) {
        p.w.Frames(1);
        const float y = camera->transform().localPosition().y;
        lowest = std::min(lowest, y);
        highest = std::max(highest, y);
    }
    EXPECT_NEAR(camera->fieldOfView, rest, 0.01f);
    EXPECT_GT(highest - lowest, 0.02f) << "the head bobs";
    p.Stick(0.f, 0.f);
    p.w.Frames(30);
    // 1.6 is the camera's local height in PlayerScene.
    EXPECT_NEAR(camera->transform().localPosition().y, 1.6f, 1e-3f) << "and rests when standing";
}

}  // namespace
