/*
 * Tests the animation side of the shipped enemy template, from the calls that set animator
 * parameters to the states and footstep sounds that follow. A small fixture loads the enemy into
 * an empty world and keeps its main components at hand. Parameters are read straight after a call
 * and states only after some time has run, since the animator needs frames to act on what was set.
 * Random choices are seeded, and sounds are counted as voices started on the headless output.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "Enemy/EnemyAnimationEvent.h"
#include "Enemy/EnemyAnimations.h"
#include "Enemy/EnemyAudioController.h"
#include "Platform/Animation/Animator.h"
#include "Platform/Audio/AudioSource.h"
#include "Platform/Audio/AudioSystem.h"
#include "Platform/Audio/HeadlessAudioOutput.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Random.h"
#include "Platform/Core/Transform.h"
#include "Platform/Preferences/Preferences.h"
#include "Platform/Preferences/PreferencesStore.h"
#include "Support/MemoryPreferences.h"
#include "Support/TestWorld.h"

namespace {

// Used both to check that the controller knows each trigger and to make sure that an operation
// sets no other trigger than its own.
const char* const kTriggers[] = {"GetOutOfLocker", "GetOutOfBad",    "HitTrap",
                                 "Angry",          "AttackDownward", "AttackBackhand"};

// The shipped enemy, alone in an empty scene, started.
struct EnemyAnimationsEnemy {
    // The template carries the brain too, which clears its profile keys when it wakes.
    mgtest::MemoryPreferences prefs;
    // Destroyed before the preferences above it, so the enemy has a store to write to for its
    // whole life.
    mgtest::TestWorld w;
    EnemyAnimations* animations = nullptr;
    mg::Animator* animator = nullptr;
    EnemyAudioController* audio = nullptr;

    // The first frame starts the components before they are looked up. The animations and the
    // animator sit on the Body child, the audio controller on the root.
    EnemyAnimationsEnemy() {
        w.Load("Showroom", mg::Json::parse(R"({"objects":[{"template":"Enemy"}]})"));
        w.Frames(1);
        animations = w.Find("Enemy/Body")->GetComponent<EnemyAnimations>();
        animator = w.Find("Enemy/Body")->GetComponent<mg::Animator>();
        audio = w.Find("Enemy")->GetComponent<EnemyAudioController>();
    }
    // The cast is not checked at run time, so it holds only as long as the test world runs with
    // the headless output.
    mg::HeadlessAudioOutput& output() {
        return static_cast<mg::HeadlessAudioOutput&>(w.engine().GetSystem<mg::AudioSystem>()->output());
    }
};

}  // namespace

TEST(EnemyAnimations, TheShippedEnemyLoadsCleanAndHasEveryBoneItsClipsMove) {
    // Opened before the enemy is loaded, or errors from loading would go unseen.
    mg::LogCapture log;
    EnemyAnimationsEnemy e;
    EXPECT_EQ(log.CountLevel(mg::LogLevel::Error), 0) << ::testing::PrintToString(log.Messages());
    ASSERT_NE(e.animations, nullptr);
    ASSERT_NE(e.audio, nullptr);
    ASSERT_TRUE(e.animator && e.animator->controller);
    EXPECT_EQ(e.animations->AnimationController(), e.animator);
    EXPECT_EQ(e.w.Find("Enemy")->tag(), "Enemy");
    EXPECT_EQ(e.w.Find("Enemy")->layer(), 11);
    EXPECT_NE(e.w.Find("Enemy/Body")->GetComponent<EnemyAnimationEvent>()->AudioController(), nullptr);

    for (const char* p : {"Patroling", "Run", "LeaveTrap"})
        EXPECT_TRUE(e.animator->HasParameter(p)) << p;
    for (const char* p : kTriggers)
        EXPECT_TRUE(e.animator->HasParameter(p)) << p;

    // A curve whose path names no bone moves nothing and says nothing: catch it here.
    mg::Transform& body = e.w.Find("Enemy/Body")->transform();
    for (const auto& state : e.animator->controller->states()) {
        ASSERT_TRUE(state.clip) << state.name;
        // Without this a clip with no curves would pass, as the loop below would have nothing to
        // check.
        EXPECT_FALSE(state.clip->curves().empty()) << state.name;
        for (const auto& curve : state.clip->curves())
            EXPECT_NE(body.Find(curve.path), nullptr) << state.name << ": " << curve.path;
    }
}

TEST(EnemyAnimations, EachOperationSetsItsParametersAndReachesItsState) {
    using Op = void (*)(EnemyAnimations&);
    // The optional flags tell three outcomes apart: switched on, switched off and not touched. The
    // lambdas capture nothing, which is what lets them convert to the plain function pointer Op.
    struct Case {
        const char* op;
        Op call;
        std::optional<bool> patroling, run, leaveTrap;  // nullopt: left as it was
        const char* trigger;                            // or nullptr
        const char* state;                              // where the body is half a second later
    };
    const Case cases[] = {
        {"Patrolling", [](EnemyAnimations& a) { a.Patrolling(); }, true, false, std::nullopt, nullptr,
         "Walk"},
        {"Run", [](EnemyAnimations& a) { a.Run(); }, false, true, std::nullopt, nullptr, "Run"},
        {"Idle", [](EnemyAnimations& a) { a.Idle(); }, false, false, std::nullopt, nullptr, "Idle"},
        {"GetOutOfLocker", [](EnemyAnimations& a) { a.GetOutOfLocker(); }, false, false, std::nullopt,
         "GetOutOfLocker", "GetOutOfLocker"},
        {"GetOutOfBad", [](EnemyAnimations& a) { a.GetOutOfBad(); }, false, false, std::nullopt,
         "GetOutOfBad", "GetOutOfBad"},
        {"HitTrap", [](EnemyAnimations& a) { a.HitTrap(); }, false, false, false, "HitTrap", "HitTrap"},
        {"LeaveTrap", [](EnemyAnimations& a) { a.LeaveTrap(); }, false, false, true, nullptr, "Idle"},
        {"Angry", [](EnemyAnimations& a) { a.Angry(); }, std::nullopt, std::nullopt, std::nullopt, "Angry",
         "Angry"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.op);
        EnemyAnimationsEnemy e;
        // Everything on beforehand, so "left as it was" and "switched off" differ.
        e.animator->SetBool("Patroling", true);
        e.animator->SetBool("Run", true);
        e.animator->SetBool("LeaveTrap", true);
        c.call(*e.animations);
        // An empty optional turns into true here, the value set beforehand, so an untouched flag
        // must still be on.
        EXPECT_EQ(e.animator->GetBool("Patroling"), c.patroling.value_or(true));
        EXPECT_EQ(e.animator->GetBool("Run"), c.run.value_or(true));
        EXPECT_EQ(e.animator->GetBool("LeaveTrap"), c.leaveTrap.value_or(true));
        // Read before any frame runs, while the animator has not yet acted on the trigger. The
        // null test comes first because a std::string must not be built from a null pointer.
        for (const char* t : kTriggers)
            EXPECT_EQ(e.animator->IsTriggerSet(t), c.trigger && std::string(c.trigger) == t) << t;
        e.w.Seconds(0.5f);
        EXPECT_EQ(e.animator->currentStateName(), c.state);
    }
}

TEST(EnemyAnimations, AttackSwingsEitherWayAndReportsTheBlowAfterItLands) {
    int downward = 0, backhand = 0;
    for (std::uint64_t seed = 1; seed <= 12; ++seed) {
        EnemyAnimationsEnemy e;
        // Seeded after the enemy is loaded, so the choice of blow does not depend on how many
        // random numbers the loading used.
        mg::Random::Seed(seed);
        e.animator->SetBool("Run", true);
        int attacked = 0;
        e.animations->Attack([&attacked] { ++attacked; });
        const bool d = e.animator->IsTriggerSet("AttackDownward"),
                   b = e.animator->IsTriggerSet("AttackBackhand");
        ASSERT_NE(d, b) << "exactly one blow";
        // A bool adds 0 or 1, so these count how often each blow was chosen over the twelve seeds.
        downward += d;
        backhand += b;
        EXPECT_TRUE(e.animator->GetBool("Run")) << "the attack leaves the gait alone";
        e.w.Seconds(0.6f);
        EXPECT_EQ(attacked, 0);
        EXPECT_EQ(e.animator->currentStateName(), d ? "AttackDownward" : "AttackBackhand");
        // The action must come between 0.6 s and 0.7 s after the attack. The further second below
        // shows that it is called once and not again.
        e.w.Seconds(0.1f);
        EXPECT_EQ(attacked, 1);
        e.w.Seconds(1.f);
        EXPECT_EQ(attacked, 1);
    }
    // Each blow must turn up at least once in the twelve runs, or the choice would not be a
    // choice.
    EXPECT_GT(downward, 0);
    EXPECT_GT(backhand, 0);

    EnemyAnimationsEnemy e;
    e.animations->Attack(nullptr);  // no completion action is fine
    e.animations->ChangeAnimationSpeed(0.4f);
    EXPECT_FLOAT_EQ(e.animator->speed, 0.4f);
}

TEST(EnemyAnimations, TrapHoldsTheBodyUntilItIsLeft) {
    EnemyAnimationsEnemy e;
    e.animations->HitTrap();
    // Half a second in, the body is still in HitTrap; after 2 s it has moved on to Trapped, where
    // it stays until it is released.
    e.w.Seconds(2.f);
    EXPECT_EQ(e.animator->currentStateName(), "Trapped");
    e.animations->LeaveTrap();
    e.w.Seconds(0.6f);
    EXPECT_EQ(e.animator->currentStateName(), "Idle");
    // A second trap starts over although "LeaveTrap" was left on.
    e.animations->HitTrap();
    // HitTrap switches the LeaveTrap flag off again, as the table of operations expects, so the
    // body is held as it was the first time.
    e.w.Seconds(2.f);
    EXPECT_EQ(e.animator->currentStateName(), "Trapped");
}

TEST(EnemyAnimations, WalkAndRunClipsSoundOneStepPerFootfall) {
    struct Case {
        const char* state;
        void (EnemyAnimations::*gait)();
        float seconds;
        int steps;
    };
    // Walk: a 1 s cycle, feet down at 0.1 and 0.6. Run: 0.76 s, at 0.076 and 0.456.
    const Case cases[] = {{"Walk", &EnemyAnimations::Patrolling, 3.f, 6},
                          {"Run", &EnemyAnimations::Run, 3.04f, 8}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        EnemyAnimationsEnemy e;
        (e.animations->*c.gait)();
        // Enters the clip directly, so the time is counted from its start and not from a change
        // out of Idle. The gait call before it sets the flags that belong to this state.
        e.animator->Play(c.state);
        // Voices started while the enemy was loading are taken off, so only those of the timed
        // stretch count.
        const int before = e.output().startedVoices();
        e.w.Seconds(c.seconds);
        EXPECT_EQ(e.output().startedVoices() - before, c.steps);
        EXPECT_FALSE(e.audio->VoiceSource()->isPlaying()) << "steps go to the footsteps source only";
    }
}
