/*
 * Tests the animator from the parameters that drive it to the poses and events that come out. Most
 * tests load an Enemy whose controller comes from a fixture file or from JSON in the test, change
 * parameters or call Play, step the world by frames or seconds, and then look at the current
 * state, the normalized time, the recorded events or a transform. State changes are taken while
 * the world steps, so a parameter set by a test shows its effect after the next frame. The
 * controller tests check that broken data is refused with a useful reason.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Platform/Animation/AnimationEventReceiver.h"
#include "Platform/Animation/Animator.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Time.h"
#include "Support/TestWorld.h"

namespace {

const std::string kFixtures = MAULGRIM_TEST_FIXTURES "/animation/";

// Records every animation event its object receives, as the enemy's footstep relay would.
class EventRecorder : public mg::Component, public mg::AnimationEventReceiver {
    MG_COMPONENT(EventRecorder)
public:
    std::vector<std::string> received;
    bool OnAnimationEvent(const mg::AnimationEvent& e) override {
        // Declining this one name lets a test produce an event that nobody handles.
        if (e.function == "Unhandled") return false;
        // A parameter is joined on with a colon, as in RightFoodWalk:right, so one string
        // comparison covers both.
        received.push_back(e.function + (e.stringParameter.empty() ? "" : ":" + e.stringParameter));
        return true;
    }
};

// The path can be replaced, which lets a test load the same scene with a controller that does not
// exist.
mg::Json EnemyScene(const std::string& controller = kFixtures + "enemy.json") {
    return {{"objects",
             {{{"name", "Enemy"}, {"components", {{{"type", "Animator"}, {"controller", controller}}}}}}}};
}

// A loaded enemy with its animator and a recorder at hand. The pointers belong to objects in the
// world and are good for as long as w and the enemy live. The recorder is added before the test
// steps any frames, so it sees events from the first step on.
struct AnimatorEnemy {
    mgtest::TestWorld w;
    mg::Animator* animator = nullptr;
    EventRecorder* events = nullptr;
    AnimatorEnemy() {
        w.Load("S", EnemyScene());
        animator = w.Find("Enemy")->GetComponent<mg::Animator>();
        events = w.Find("Enemy")->AddComponent<EventRecorder>();
    }
};

std::shared_ptr<const mg::AnimatorController> AnimatorController(const char* json) {
    std::string error;
    auto c = mg::AnimatorController::FromJson(mg::Json::parse(json), kFixtures, "test controller", error);
    // EXPECT and not ASSERT, because ASSERT can be used just in functions that return void. On
    // failure the caller gets a null controller.
    EXPECT_TRUE(c) << error;
    return c;
}

}  // namespace

TEST(AnimatorTransitions, FollowBoolAndFloatParametersThroughTheStateMachine) {
    AnimatorEnemy e;
    // One row of a running story: the rows share an enemy, so each starts from the state and
    // parameters the row before left behind.
    struct Step {
        const char* what;
        std::function<void(mg::Animator&)> act;
        int frames;
        // The state expected to be current or, while inTransition is set, the one being faded to.
        const char* state;
        bool inTransition;
    };
    const std::vector<Step> steps = {
        {"starts in the default state", [](mg::Animator&) {}, 1, "Idle", false},
        {"a true bool leaves at once", [](mg::Animator& a) { a.SetBool("Patroling", true); }, 1, "Walk",
         false},
        {"a second bool chains on", [](mg::Animator& a) { a.SetBool("Run", true); }, 1, "Run", false},
        {"float at the threshold is not greater", [](mg::Animator& a) { a.SetFloat("Speed", 5.f); }, 1, "Run",
         false},
        {"float above the threshold", [](mg::Animator& a) { a.SetFloat("Speed", 5.5f); }, 1, "Sprint", false},
        {"float below the threshold", [](mg::Animator& a) { a.SetFloat("Speed", 4.f); }, 1, "Run", false},
        {"a bool without a transition from here does nothing",
         [](mg::Animator& a) {
             // Run has no transition on either bool, so three frames change nothing. Patroling
             // stays false, though, and that is why the next row's jump to Walk begins to fade to
             // Idle in the same frame. The fade still runs after 1 + 13 frames and must have
             // landed after 16.
             a.SetBool("Run", false);
             a.SetBool("Patroling", false);
         },
         3, "Run", false},
        {"Play jumps straight in", [](mg::Animator& a) { a.Play("Walk"); }, 1, "Idle", true},
        {"the cross-fade lasts its duration", [](mg::Animator&) {}, 13, "Idle", true},
        {"and then lands", [](mg::Animator&) {}, 2, "Idle", false},
    };
    for (const auto& s : steps) {
        s.act(*e.animator);
        e.w.Frames(s.frames);
        // During a fade the current state is still the one being left.
        std::string expected = s.inTransition ? "Walk" : s.state;
        EXPECT_EQ(e.animator->currentStateName(), expected) << s.what;
        EXPECT_EQ(e.animator->IsInTransition(), s.inTransition) << s.what;
        // The next state has a meaning just during a fade, so it is not asked for otherwise.
        if (s.inTransition) {
            EXPECT_EQ(e.animator->nextStateName(), s.state) << s.what;
        }
    }
}

TEST(AnimatorTransitions, AnyStateTriggerIsConsumedOnceAndExitTimeReturns) {
    AnimatorEnemy e;
    e.animator->SetBool("Patroling", true);
    e.w.Frames(10);
    ASSERT_EQ(e.animator->currentStateName(), "Walk");

    // Set twice before the animator looks: still one pass through Angry.
    e.animator->SetTrigger("Angry");
    e.animator->SetTrigger("Angry");
    e.w.Frames(1);
    EXPECT_EQ(e.animator->currentStateName(), "Angry");
    // Taking the transition must clear the trigger, or Angry would be entered again as soon as it
    // ended.
    EXPECT_FALSE(e.animator->IsTriggerSet("Angry"));

    // Angry lasts 1 s and leaves at its end (exit time 1); Idle then walks on since Patroling holds.
    e.w.Seconds(0.95f);
    EXPECT_EQ(e.animator->currentStateName(), "Angry");
    // This brings the time in Angry to about 1.05 s. The check asks just that Angry is over, since
    // the enemy may be in Idle or already on its way to Walk.
    e.w.Seconds(0.1f);
    EXPECT_NE(e.animator->currentStateName(), "Angry");
    e.w.Seconds(2.f);
    EXPECT_EQ(e.animator->currentStateName(), "Walk");

    // A reset trigger never fires.
    e.animator->SetTrigger("Angry");
    e.animator->ResetTrigger("Angry");
    e.w.Frames(2);
    EXPECT_EQ(e.animator->currentStateName(), "Walk");
}

TEST(AnimatorTransitions, ExitTimeBelowOneComesRoundOnEveryLoopPass) {
    mgtest::TestWorld w;
    w.Load("S", EnemyScene());
    auto* a = w.Find("Enemy")->GetComponent<mg::Animator>();
    a->SetController(AnimatorController(R"({
        "parameters": [{"name": "Leave", "type": "bool"}],
        "states": [{"name": "Loop", "clip": {"loop": true, "length": 1}}, {"name": "Out"}],
        "transitions": [{"from": "Loop", "to": "Out", "hasExitTime": true, "exitTime": 0.5,
                         "conditions": [{"parameter": "Leave", "mode": "If"}]}]})"));
    // The condition is still false here, at 0.25 of the first pass.
    w.Seconds(0.25f);
    a->SetBool("Leave", true);
    // The exit point at 0.5 is passed with the condition holding.
    w.Seconds(0.2f);
    // At about 0.45 the condition holds but the exit point is not reached yet. A further 0.1 s
    // takes the loop across 0.5 and the transition is taken.
    EXPECT_EQ(a->currentStateName(), "Loop");
    w.Seconds(0.1f);
    EXPECT_EQ(a->currentStateName(), "Out");

    // Set after the exit point: it waits for the next pass's 1.5.
    a->SetBool("Leave", false);
    // Leave has to be false before the loop restarts, or the pass over 0.5 would leave at once and
    // there would be no second pass to test.
    a->Play("Loop");
    w.Seconds(0.6f);
    a->SetBool("Leave", true);
    w.Seconds(0.8f);
    // 0.6 + 0.8 s puts the loop at 1.4, just short of 1.5. The 0.15 s that follow take it to 1.55.
    EXPECT_EQ(a->currentStateName(), "Loop");
    w.Seconds(0.15f);
    EXPECT_EQ(a->currentStateName(), "Out");
}

TEST(AnimatorPlayback, SpeedMultipliesAndUnscaledModeIgnoresThePause) {
    struct Case {
        const char* what;
        float animatorSpeed;
        float timeScale;
        mg::AnimatorUpdateMode mode;
        // State speed, animator speed and elapsed time multiplied: 2 x 0.5 x 1 s gives 1.0. The
        // normalized time does not wrap at the end of a loop, so two full passes read as 2.0.
        double expectedPasses;  // after 1 s of frames, in the Run state (state speed 2)
    };
    const Case cases[] = {
        {"state speed alone", 1.f, 1.f, mg::AnimatorUpdateMode::Normal, 2.0},
        {"animator speed halves it", 0.5f, 1.f, mg::AnimatorUpdateMode::Normal, 1.0},
        {"speed 0 freezes", 0.f, 1.f, mg::AnimatorUpdateMode::Normal, 0.0},
        {"time scale 0 freezes scaled animators", 1.f, 0.f, mg::AnimatorUpdateMode::Normal, 0.0},
        {"unscaled animators run through a pause", 1.f, 0.f, mg::AnimatorUpdateMode::UnscaledTime, 2.0},
    };
    for (const auto& c : cases) {
        AnimatorEnemy e;
        e.animator->speed = c.animatorSpeed;
        e.animator->updateMode = c.mode;
        e.animator->Play("Run");
        mg::Time::SetTimeScale(c.timeScale);
        // The step is given outright so that 50 frames make exactly one second of unscaled time.
        e.w.Frames(50, 0.02f);
        // The time scale is set through a static call and not on this enemy, so it goes back to 1
        // before the next case.
        mg::Time::SetTimeScale(1.f);
        EXPECT_NEAR(e.animator->normalizedTime(), c.expectedPasses, 1e-3) << c.what;
    }
}

TEST(AnimatorEvents, FireOncePerPassAlsoWhenAFrameStepsOverThem) {
    struct Case {
        const char* what;
        const char* state;
        // The length of each frame in seconds, which lets a case mix tiny steps with a single huge
        // one.
        std::vector<float> frames;
        // The exact list in order, so a missing, doubled or swapped event fails. A single step of
        // 2.5 s crosses 0.25, 0.75, 1.25, 1.75 and 2.25, which makes five events.
        std::vector<std::string> expected;
    };
    // walk.json: a 1 s loop with LeftFoodWalk at 0.25 and RightFoodWalk at 0.75.
    const Case cases[] = {
        {"small frames, one pass",
         "Walk",
         std::vector<float>(60, 1.f / 60.f),
         {"LeftFoodWalk", "RightFoodWalk:right"}},
        {"small frames, two passes",
         "Walk",
         std::vector<float>(120, 1.f / 60.f),
         {"LeftFoodWalk", "RightFoodWalk:right", "LeftFoodWalk", "RightFoodWalk:right"}},
        {"one big step over two and a half passes",
         "Walk",
         {2.5f},
         {"LeftFoodWalk", "RightFoodWalk:right", "LeftFoodWalk", "RightFoodWalk:right", "LeftFoodWalk"}},
        {"a step landing exactly on an event fires it once", "Walk", {0.25f, 0.25f}, {"LeftFoodWalk"}},
        {"twice the state speed, twice the steps",
         "Run",
         std::vector<float>(30, 1.f / 60.f),
         {"LeftFoodWalk", "RightFoodWalk:right"}},
    };
    for (const auto& c : cases) {
        AnimatorEnemy e;
        e.animator->SetBool("Patroling", true);  // or Walk fades back to Idle at once
        e.animator->Play(c.state);
        // In the exact landing case the first step ends on 0.25 and fires the event. The second
        // step starts on that same point and must not fire it again.
        for (float dt : c.frames)
            e.w.Frames(1, dt);
        EXPECT_EQ(e.events->received, c.expected) << c.what;
    }
}

TEST(AnimatorEvents, EndEventOfAClipThatHoldsFiresOnceAndStrayEventsAreReportedOnce) {
    mgtest::TestWorld w;
    w.Load("S", EnemyScene());
    auto* a = w.Find("Enemy")->GetComponent<mg::Animator>();
    auto* events = w.Find("Enemy")->AddComponent<EventRecorder>();
    a->SetController(AnimatorController(R"({
        "states": [{"name": "Open", "clip": "clips/door_open.json"},
                   {"name": "Stray", "clip": {"loop": true, "length": 0.5,
                                              "events": [{"time": 0.1, "function": "Unhandled"}]}}]})"));
    w.Seconds(3.f);
    // Three seconds run well past the end of the clip, yet the end event is there once, since a
    // clip that does not loop has no second pass.
    EXPECT_EQ(events->received, std::vector<std::string>{"DoorOpened"});
    EXPECT_GT(a->normalizedTime(), 2.9);  // time runs on past the end; the pose holds

    mg::LogCapture log;
    a->Play("Stray");
    // Two seconds hold four passes of the 0.5 s loop, so the event goes unhandled about four times
    // and still gives one message.
    w.Seconds(2.f);
    EXPECT_EQ(log.Count("'Unhandled'"), 1);
}

TEST(AnimatorPlayback, ClipPosesTheObjectAndDisablingStartsOver) {
    AnimatorEnemy e;
    // Without this Walk would fade to Idle and the pose would be a blend of the two.
    e.animator->SetBool("Patroling", true);
    e.animator->Play("Walk");
    e.w.Seconds(0.5f);
    EXPECT_NEAR(e.w.Find("Enemy")->transform().localPosition().y, 0.1f, 0.004f);

    e.w.Find("Enemy")->SetActive(false);
    e.w.Find("Enemy")->SetActive(true);
    // Checked without a frame in between: switching the object off and on must itself bring back
    // the default state and the parameter defaults.
    EXPECT_EQ(e.animator->currentStateName(), "Idle");
    EXPECT_FALSE(e.animator->GetBool("Patroling"));
}

TEST(AnimatorController, RejectsBrokenFilesWithTheReason) {
    struct Case {
        const char* json;
        // A part of the message, enough to tell which rule refused the file.
        const char* reason;
    };
    // Each controller breaks one rule. The misspelt speeed is meant: an unknown field must be
    // refused, since skipping it would leave the state at its default speed without a word.
    const Case cases[] = {
        {R"({"states": []})", "at least one state"},
        {R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "B", "hasExitTime": true}]})",
         "no state 'B'"},
        {R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "A",
             "conditions": [{"parameter": "Nope"}]}]})",
         "no parameter 'Nope'"},
        {R"({"parameters": [{"name": "F", "type": "float"}], "states": [{"name": "A"}],
             "transitions": [{"from": "A", "to": "A", "conditions": [{"parameter": "F", "mode": "If"}]}]})",
         "does not fit"},
        {R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "A"}]})",
         "condition or an exit time"},
        {R"({"states": [{"name": "A", "speeed": 2}]})", "unknown field 'speeed'"},
        {R"({"states": [{"name": "A", "clip": "clips/missing.json"}]})", "missing.json"},
        {R"({"parameters": [{"name": "P", "type": "string"}], "states": [{"name": "A"}]})", "type must be"},
    };
    for (const auto& c : cases) {
        std::string error;
        auto controller = mg::AnimatorController::FromJson(mg::Json::parse(c.json), kFixtures, "bad", error);
        EXPECT_FALSE(controller) << c.json;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

TEST(AnimatorController, MissingControllerInSceneDataStopsTheLoadNamingThePath) {
    mgtest::TestWorld w;
    w.source().Add("S", EnemyScene(kFixtures + "no_such_controller.json"));
    mg::LogCapture log;
    // The scene is put in the source and loaded by name, because here the load is expected to
    // return null.
    EXPECT_EQ(w.LoadNamed("S"), nullptr);
    EXPECT_NE(w.engine().failure().find("no_such_controller.json"), std::string::npos)
        << w.engine().failure();
    EXPECT_EQ(log.CountLevel(mg::LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains("no_such_controller.json"));
}

TEST(AnimatorPlayback, CurvesFollowTheirPathThroughRenamesReparentsReordersAndDestroys) {
    mgtest::TestWorld w;
    w.Load("S", EnemyScene());
    mg::GameObject* rig = w.Find("Enemy");
    auto* a = rig->GetComponent<mg::Animator>();
    a->SetController(AnimatorController(R"({"states": [{"name": "Hold", "clip": {"loop": true, "length": 1,
        "curves": [{"path": "Arm/Hand", "property": "position", "keys": [{"time": 0, "value": [0, 2, 0]}]}]}}]})"));
    // Adds an object as the last child of its parent, so the order of the calls below is the
    // sibling order that decides between equal names.
    auto make = [&](const char* name, mg::GameObject* parent) {
        mg::GameObject* g = w.engine().CreateGameObject(name);
        g->transform().SetParent(&parent->transform(), false);
        return g;
    };
    mg::GameObject* arm = make("Arm", rig);
    mg::GameObject* hand = make("Hand", arm);
    mg::GameObject* spare = make("Spare", rig);
    mg::GameObject* spareHand = make("Hand", spare);
    // A second Hand under the same Arm. It comes after the first, so the path Arm/Hand picks it
    // just when the order changes or the others are gone.
    mg::GameObject* twinHand = make("Hand", arm);

    struct Step {
        const char* what;
        std::function<void()> change;
        mg::GameObject* animated;
    };
    // The changes build on each other. By the time the second-to-last row renames Spare to Arm,
    // that object holds spareHand and, from the reparenting before, twinHand. The first one wins,
    // and once it is destroyed the path falls to twinHand.
    const std::vector<Step> steps = {
        {"the first match of the path", [] {}, hand},
        {"a rename makes another object the match",
         [&] {
             arm->SetName("Old");
             spare->SetName("Arm");
         },
         spareHand},
        {"a rename back",
         [&] {
             spare->SetName("Spare");
             arm->SetName("Arm");
         },
         hand},
        {"a new sibling order", [&] { twinHand->transform().SetSiblingIndex(0); }, twinHand},
        {"a reparented target is left behind", [&] { twinHand->transform().SetParent(&spare->transform()); },
         hand},
        {"a moved parent takes the path along",
         [&] {
             arm->transform().SetParent(nullptr);
             spare->SetName("Arm");
         },
         spareHand},
        {"a destroyed target gives way to the next match", [&] { w.engine().Destroy(spareHand); }, twinHand},
    };
    // One step destroys spareHand, after which its raw pointer may not be followed. A Ref gives
    // null instead, so the loops can skip it.
    const std::vector<mg::Ref<mg::GameObject>> hands = {
        mg::Ref<mg::GameObject>(hand), mg::Ref<mg::GameObject>(spareHand), mg::Ref<mg::GameObject>(twinHand)};
    for (const auto& s : steps) {
        // Clears the poses left by the step before, so a height of 2 can come just from the frames
        // that follow.
        for (const auto& r : hands)
            if (mg::GameObject* g = r.Get()) g->transform().SetLocalPosition(mg::Vector3(0.f));
        s.change();
        w.Frames(2);
        for (const auto& r : hands) {
            if (mg::GameObject* g = r.Get()) {
                // The curve has a single key with y at 2, so the animated hand reads exactly 2 at
                // any time in the loop. The others must stay at 0, which shows that the old target
                // is no longer written to.
                EXPECT_EQ(g->transform().localPosition().y, g == s.animated ? 2.f : 0.f) << s.what;
            }
        }
    }
    EXPECT_FALSE(hands[1].Get());
}
