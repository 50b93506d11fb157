/*
 * Checks how routines owned by a component start, wait, nest and end. StartRoutine runs the body
 * up to its first wait, and frames advanced on the TestWorld then resume what is due. Runner's
 * bodies leave traces in a log or a counter, and RoutineFixture puts one Runner into a freshly
 * loaded scene.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Platform/Core/Engine.h"
#include "Platform/Core/Time.h"
#include "Support/TestWorld.h"

namespace {

class Runner : public mg::Component {
    MG_COMPONENT(Runner)
public:
    std::vector<std::string> log;

    mg::Routine WaitGame(double s) {
        co_await mg::Wait(s);
        log.push_back("game");
    }
    mg::Routine WaitReal(double s) {
        co_await mg::WaitRealtime(s);
        log.push_back("real");
    }
    mg::Routine Inner() {
        log.push_back("inner-start");
        co_await mg::NextFrame();
        log.push_back("inner-end");
    }
    mg::Routine Outer() {
        co_await Inner();
        log.push_back("outer-after");
    }
    mg::Routine StopSelf() {
        // Ends the very routine that is executing: the body still runs on to the co_await below
        // but is not resumed after it.
        StopAllRoutines();
        co_await mg::NextFrame();
        log.push_back("should-not-run");
    }
    // The caller's counter has to outlive the routine, which writes through n on each resume.
    mg::Routine CountFrames(int* n) {
        for (;;) {
            ++*n;
            co_await mg::NextFrame();
        }
    }
};

struct RoutineFixture {
    mgtest::TestWorld w;
    Runner* r;
    RoutineFixture() {
        w.Load("S", mg::Json::parse(R"({"objects":[{"name":"R"}]})"));
        r = w.Find("R")->AddComponent<Runner>();
    }
};

}  // namespace

TEST(Routines, GameSecondsPauseAtTimeScaleZeroAndRealSecondsRunOn) {
    RoutineFixture f;
    mg::Time::SetTimeScale(0.f);
    f.r->StartRoutine(f.r->WaitGame(2.0));
    f.r->StartRoutine(f.r->WaitReal(0.5));
    // At scale zero, three seconds use up the 0.5 s real wait but none of the 2 s game wait; at
    // normal scale 1.9 s is still short and 2.1 s is enough.
    f.w.Seconds(3.f);
    EXPECT_EQ(f.r->log, std::vector<std::string>{"real"});
    mg::Time::SetTimeScale(1.f);
    f.w.Seconds(1.9f);
    EXPECT_EQ(f.r->log.size(), 1u);
    f.w.Seconds(0.2f);
    EXPECT_EQ(f.r->log.back(), "game");
}

TEST(Routines, NestedRoutineResumesItsCaller) {
    RoutineFixture f;
    f.r->StartRoutine(f.r->Outer());
    EXPECT_EQ(f.r->log, std::vector<std::string>{"inner-start"});
    // One frame finishes Inner, and Outer goes on in that same frame.
    f.w.Frames(1);
    EXPECT_EQ(f.r->log, (std::vector<std::string>{"inner-start", "inner-end", "outer-after"}));
    EXPECT_EQ(f.r->RunningRoutineCount(), 0u);
}

TEST(Routines, StopOneStopAllAndDeactivationEndThem) {
    RoutineFixture f;
    int a = 0, b = 0;
    auto ida = f.r->StartRoutine(f.r->CountFrames(&a));
    f.r->StartRoutine(f.r->CountFrames(&b));
    f.w.Frames(2);
    // One count from the start plus one for each of two frames.
    EXPECT_EQ(a, 3);
    f.r->StopRoutine(ida);
    f.w.Frames(2);
    EXPECT_EQ(a, 3);
    EXPECT_EQ(b, 5);
    // Deactivation ends the second counter for good; activating the object again does not revive
    // it.
    f.r->gameObject().SetActive(false);
    f.r->gameObject().SetActive(true);
    f.w.Frames(2);
    EXPECT_EQ(b, 5);
    f.r->StartRoutine(f.r->StopSelf());
    f.w.Frames(2);
    EXPECT_TRUE(f.r->log.empty());
    EXPECT_EQ(f.r->RunningRoutineCount(), 0u);
}

TEST(Routines, DestroyingTheOwnerStopsThemWithoutDanglingFrames) {
    RoutineFixture f;
    int n = 0;
    f.r->StartRoutine(f.r->CountFrames(&n));
    mg::Destroy(&f.r->gameObject());
    f.w.Frames(3);
    EXPECT_EQ(n, 1);  // only the start: a destroyed owner runs nothing more
}

TEST(Routines, InactiveObjectsCannotStartRoutines) {
    RoutineFixture f;
    f.r->gameObject().SetActive(false);
    // An id of 0 means that nothing was started.
    EXPECT_EQ(f.r->StartRoutine(f.r->WaitGame(0.1)), 0u);
}
