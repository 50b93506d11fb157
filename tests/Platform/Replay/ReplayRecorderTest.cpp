#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "Platform/Core/WallClock.h"
#include "Platform/Input/Input.h"
#include "Platform/Input/InputSystem.h"
#include "Platform/Input/TouchControlsScene.h"
#include "Platform/Replay/ReplayPlayer.h"
#include "Platform/Replay/ReplayRecorder.h"
#include "Platform/Replay/StateHash.h"
#include "Support/TestWorld.h"

using mg::InputEvent;
using mg::TouchPhase;

namespace {

// The stick's centre on the controls' canvas.
const mg::Vector2 kReplayRecorderStick{200.f, 200.f};

struct ReplayRecorderControls {
    mgtest::TestWorld w;
    mg::InputSystem* input = nullptr;
    ReplayRecorderControls() {
        w.Load("Controls", mgtest::TouchControlsScene());
        input = mg::InputSystem::Current();
    }
};

// One recorded frame, as the runtime runs it.
void RecordFrame(mgtest::TestWorld& w, mg::ReplayRecorder& recorder, float delta) {
    recorder.BeginFrame(delta);
    w.Frames(1, delta);
    recorder.EndFrame(mg::StateHash::Of(w.engine()));
}

std::vector<InputEvent::Kind> Kinds(const mg::ReplayFrame& f) {
    std::vector<InputEvent::Kind> out;
    for (const InputEvent& e : f.events)
        out.push_back(e.kind);
    return out;
}

}  // namespace

// A finger on the stick: the touches the host fed are recorded, the axis the stick makes of them
// during the frame is not (the replayed touches make it again), and the replay reads the same axis
// and the same state frame after frame.
TEST(ReplayRecorder, KeepsTheHostsFeedsNotWhatTheWidgetsMakeOfThem) {
    mg::Replay recorded;
    std::vector<float> axis;
    {
        ReplayRecorderControls c;
        mg::ReplayRecorder recorder(c.input, "1.0.0", 7, "Controls", {1280.f, 720.f});
        const float deltas[] = {1.f / 60.f, 0.021f, 0.0137f, 0.05f, 1.f / 60.f};
        c.input->FeedTouch(1, TouchPhase::Began, kReplayRecorderStick + mg::Vector2(60.f, 0.f));
        RecordFrame(c.w, recorder, deltas[0]);
        axis.push_back(mg::Input::GetAxis("Horizontal"));
        c.input->FeedTouch(1, TouchPhase::Moved, kReplayRecorderStick + mg::Vector2(-30.f, 40.f));
        c.input->SetAxisSource("Vertical", "keys", 0.5f);
        RecordFrame(c.w, recorder, deltas[1]);
        axis.push_back(mg::Input::GetAxis("Horizontal"));
        RecordFrame(c.w, recorder, deltas[2]);
        axis.push_back(mg::Input::GetAxis("Horizontal"));
        c.input->FeedTouch(1, TouchPhase::Ended, kReplayRecorderStick);
        c.input->AddAxisDelta("H", 2.f);
        RecordFrame(c.w, recorder, deltas[3]);
        axis.push_back(mg::Input::GetAxis("Horizontal"));
        RecordFrame(c.w, recorder, deltas[4]);
        axis.push_back(mg::Input::GetAxis("Horizontal"));
        recorder.Stop();
        recorded = recorder.replay();
    }
    ASSERT_EQ(recorded.frames.size(), 5u);
    EXPECT_GT(axis[0], 0.2f) << "the stick was pushed";
    using K = InputEvent::Kind;
    EXPECT_EQ(Kinds(recorded.frames[0]), std::vector<K>{K::Touch});
    EXPECT_EQ(Kinds(recorded.frames[1]), (std::vector<K>{K::Touch, K::AxisSource}));
    EXPECT_EQ(Kinds(recorded.frames[2]), std::vector<K>{});
    EXPECT_EQ(Kinds(recorded.frames[3]), (std::vector<K>{K::Touch, K::AxisDelta}));
    EXPECT_EQ(recorded.frames[1].delta, 0.021f);

    ReplayRecorderControls c;
    mg::ReplayPlayer player(recorded);
    for (std::size_t i = 0; !player.done(); ++i) {
        const float delta = player.BeginFrame(c.input, nullptr);
        c.w.Frames(1, delta);
        EXPECT_TRUE(player.EndFrame(mg::StateHash::Of(c.w.engine()))) << "frame " << i;
        EXPECT_EQ(mg::Input::GetAxis("Horizontal"), axis[i]) << "frame " << i;
    }
    EXPECT_EQ(player.matched(), 5u);
}

// A command of the host's that runs no frame is kept as its line, and what it fed is dropped (it
// feeds the same when it runs again); one that runs frames is kept by those frames. Nested too.
TEST(ReplayRecorder, AHostCommandIsKeptAsItsLineUnlessItRanFrames) {
    ReplayRecorderControls c;
    mg::ReplayRecorder recorder(c.input, "1.0.0", 1, "Controls", {1280.f, 720.f});
    c.input->SetButton("Jump", "keys", true);
    recorder.BeginCommand();
    c.input->SetAxisSource("Vertical", "driver", 0.7f);
    recorder.EndCommand("set the axis");
    RecordFrame(c.w, recorder, 1.f / 60.f);

    recorder.BeginCommand();
    c.input->FeedTouch(3, TouchPhase::Began, {900.f, 400.f});
    RecordFrame(c.w, recorder, 1.f / 60.f);
    recorder.BeginCommand();
    c.input->AddAxisDelta("H", 1.f);
    recorder.EndCommand("inner");
    RecordFrame(c.w, recorder, 1.f / 60.f);
    recorder.EndCommand("runs frames");

    const auto& frames = recorder.replay().frames;
    ASSERT_EQ(frames.size(), 3u);
    ASSERT_EQ(frames[0].events.size(), 2u);
    EXPECT_EQ(frames[0].events[0].kind, InputEvent::Kind::Button);
    EXPECT_EQ(frames[0].events[1].kind, InputEvent::Kind::Command);
    EXPECT_EQ(frames[0].events[1].name, "set the axis");
    ASSERT_EQ(frames[1].events.size(), 1u);
    EXPECT_EQ(frames[1].events[0].kind, InputEvent::Kind::Touch);
    ASSERT_EQ(frames[2].events.size(), 1u);
    EXPECT_EQ(frames[2].events[0].name, "inner");
    recorder.BeginCommand();
    recorder.EndCommand("after the last frame");
    RecordFrame(c.w, recorder, 1.f / 60.f);
    EXPECT_EQ(recorder.replay().frames[3].events.size(), 1u);
}

// The wall clock stands still within a recorded frame at what the device said as it began, and a
// replay reads the same readings; a stopped recording leaves the clock to the device again.
TEST(ReplayRecorder, TheWallClockHoldsStillInAFrameAndAReplayReadsTheSame) {
    using namespace std::chrono_literals;
    mg::WallClock::SetEpochSecondsForTests(1'800'000'000);
    const auto start = mg::WallClock::Now();
    mg::Replay recorded;
    std::vector<mg::WallClock::TimePoint> read;
    {
        ReplayRecorderControls c;
        mg::ReplayRecorder recorder(c.input, "1.0.0", 1, "Controls", {1280.f, 720.f});
        for (auto step : {2500ms, 16ms, -3000ms}) {
            mg::WallClock::AdvanceForTests(step);
            EXPECT_EQ(mg::WallClock::Now(), read.empty() ? start : read.back()) << "held between frames";
            recorder.BeginFrame(1.f / 60.f);
            mg::WallClock::AdvanceForTests(1s);  // the device goes on during the frame
            read.push_back(mg::WallClock::Now());
            c.w.Frames(1);
            recorder.EndFrame(0);
        }
        recorder.Stop();
        EXPECT_FALSE(mg::WallClock::held());
        recorded = recorder.replay();
    }
    EXPECT_EQ(read[0], start + 2500ms);
    EXPECT_EQ(read[1], start + 3516ms);
    EXPECT_EQ(read[2], start + 1516ms) << "a clock set back is read back too";
    EXPECT_EQ(recorded.frames[2].wallMicros, 1'516'000);

    mg::WallClock::SetEpochSecondsForTests(0);
    {
        mg::ReplayPlayer player(recorded);
        EXPECT_EQ(mg::WallClock::Now(), start);
        for (std::size_t i = 0; !player.done(); ++i) {
            player.BeginFrame(nullptr, nullptr);
            EXPECT_EQ(mg::WallClock::Now(), read[i]);
            player.EndFrame(0);
        }
    }
    EXPECT_FALSE(mg::WallClock::held());
    mg::WallClock::ResetForTests();
}
