/*
 * Tests clip playback on a door and tweens that move a transform, both driven by stepping a small
 * test world through time. The scene is a Door with an Animation component and a child called
 * Leaf, and the clip is judged by the yaw it gives that child. The tween tests use the same scene
 * with automatic play off, so the tween is what moves the door. Completion is seen through
 * counters: one for the clip's end event and one for each tween's callback.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Platform/Animation/Animation.h"
#include "Platform/Animation/AnimationEventReceiver.h"
#include "Platform/Animation/AnimationSystem.h"
#include "Platform/Animation/Tween.h"
#include "Platform/Core/Engine.h"
#include "Platform/Core/Time.h"
#include "Support/TestWorld.h"

namespace {

const std::string kDoorClip = MAULGRIM_TEST_FIXTURES "/animation/clips/door_open.json";

// Counts the clip's end event. Other functions return false, which leaves them unhandled.
class DoorEvents : public mg::Component, public mg::AnimationEventReceiver {
    MG_COMPONENT(DoorEvents)
public:
    int opened = 0;
    bool OnAnimationEvent(const mg::AnimationEvent& e) override {
        if (e.function != "DoorOpened") return false;
        ++opened;
        return true;
    }
};

mg::Json AnimationDoorScene(bool playAutomatically) {
    return {{"objects",
             {{{"name", "Door"},
               {"components",
                {{{"type", "Animation"}, {"clip", kDoorClip}, {"playAutomatically", playAutomatically}}}},
               {"children", {{{"name", "Leaf"}}}}}}}};
}

// Brings the angle into the range -180 to 180, so a leaf a little past closed reads as -0.5 and
// not as 359.5, which would fail the comparison with 0.
float LeafYaw(mgtest::TestWorld& w) {
    float y = w.Find("Door/Leaf")->transform().localEulerAngles().y;
    return y > 180.f ? y - 360.f : y;
}

}  // namespace

TEST(ClipAnimation, SwingsForwardsAndBackwardsToTheRightPose) {
    mgtest::TestWorld w;
    w.Load("S", AnimationDoorScene(false));
    auto* anim = w.Find("Door")->GetComponent<mg::Animation>();
    auto* events = w.Find("Door")->AddComponent<DoorEvents>();
    // Two frames go by without a Play call to show that the door stays still when automatic play
    // is off.
    w.Frames(2);
    EXPECT_FALSE(anim->isPlaying());

    struct Swing {
        const char* what;
        float speed;
        float startNormalized;
        float seconds;
        float yaw;
        bool playing;
    };
    // The way a door opens and closes: the state is set to its start or end, then played.
    const Swing swings[] = {
        {"opening, halfway", 1.f, 0.f, 0.5f, 45.f, true},
        {"opening, done", 1.f, 0.f, 1.1f, 90.f, false},
        {"closing backwards, halfway", -1.f, 1.f, 0.5f, 45.f, true},
        {"closing backwards, done", -1.f, 1.f, 1.1f, 0.f, false},
        {"opening at triple speed", 3.f, 0.f, 0.4f, 90.f, false},
    };
    // The rows share one door, so each sets its own start time and speed before Play. At triple
    // speed 0.4 s covers 1.2 s of clip time, enough to reach the end, while a backwards swing
    // starts at 1 and runs down to 0.
    for (const auto& s : swings) {
        mg::AnimationState* state = anim->GetState("door_open");
        ASSERT_NE(state, nullptr);
        state->SetNormalizedTime(s.startNormalized);
        state->speed = s.speed;
        ASSERT_TRUE(anim->Play("door_open"));
        w.Seconds(s.seconds);
        EXPECT_NEAR(LeafYaw(w), s.yaw, 1.6f) << s.what;
        EXPECT_EQ(anim->isPlaying(), s.playing) << s.what;
    }
    // The end event sits at the open pose: it fires on each full opening, not when closing from it.
    EXPECT_EQ(events->opened, 2);
}

TEST(ClipAnimation, PlayAutomaticallyStartsOnTheFirstStepUnlessSwitchedOff) {
    for (bool automatic : {true, false}) {
        mgtest::TestWorld w;
        w.Load("S", AnimationDoorScene(automatic));
        w.Frames(1);
        EXPECT_EQ(w.Find("Door")->GetComponent<mg::Animation>()->isPlaying(), automatic);
    }
}

TEST(Tween, ReachesThePointOnTimeAndCallsBackOnce) {
    mgtest::TestWorld w;
    w.Load("S", AnimationDoorScene(false));
    mg::Transform& door = w.Find("Door")->transform();
    door.SetPosition({1.f, 0.f, 0.f});
    int done = 0;
    // The start is (1, 0, 0), so x stays put while y has 2 and z has 4 to go. Halfway through the
    // second they should be near 1 and 2.
    mg::Tween::Id id = mg::Tween::MoveTo(door, {1.f, 2.f, 4.f}, 1.f, [&] { ++done; });
    w.Seconds(0.5f);
    EXPECT_NEAR(door.position().y, 1.f, 0.02f);
    EXPECT_NEAR(door.position().z, 2.f, 0.04f);
    EXPECT_TRUE(mg::Tween::IsActive(id));
    EXPECT_EQ(done, 0);
    w.Seconds(0.6f);
    // Compared exactly: after 1.1 s the tween must sit on its target, without overshoot or
    // rounding left over from the last step.
    EXPECT_EQ(door.position(), (mg::Vector3{1.f, 2.f, 4.f}));
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(mg::Tween::IsActive(id));
    w.Seconds(1.f);
    EXPECT_EQ(done, 1);
}

TEST(Tween, ANewMoveReplacesTheOldOnePauseFreezesItAndDestructionEndsItQuietly) {
    mgtest::TestWorld w;
    w.Load("S", AnimationDoorScene(false));
    mg::Transform& door = w.Find("Door")->transform();
    int first = 0, second = 0;
    mg::Tween::MoveTo(door, {10.f, 0.f, 0.f}, 1.f, [&] { ++first; });
    w.Seconds(0.2f);
    mg::Tween::MoveTo(door, {0.f, 0.f, -1.f}, 0.5f, [&] { ++second; });

    mg::Time::SetTimeScale(0.f);
    mg::Vector3 held = door.position();
    // The new tween lasts 0.5 s, so a full second would have finished it if paused time counted.
    w.Seconds(1.f);
    EXPECT_EQ(door.position(), held);
    mg::Time::SetTimeScale(1.f);

    w.Seconds(0.6f);
    EXPECT_EQ(door.position(), (mg::Vector3{0.f, 0.f, -1.f}));
    // The replaced tween must not call back, neither when it is replaced nor when its own second
    // would have ended.
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);

    int third = 0;
    mg::Tween::MoveTo(door, {5.f, 5.f, 5.f}, 1.f, [&] { ++third; });
    // The tween is still running when its target goes. It has to be dropped without its callback,
    // and door must not be used from here on.
    w.engine().Destroy(w.Find("Door"));
    w.Seconds(2.f);
    EXPECT_EQ(third, 0);
    EXPECT_EQ(w.engine().GetSystem<mg::AnimationSystem>()->activeTweens(), 0u);
}
