/*
 * Plays the entry scene's splash at a fixed step of 1/60 second, so results depend on frame counts
 * and not on real time. One test runs it without the FFmpeg system to learn the end frame, then
 * with it, and compares pictures, sound and ending. The other stops playback midway and starts it
 * again. Both drive the runtime through a shared helper that records the frame on which the video
 * reports its end.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "App/GameRuntime.h"
#include "Platform/Audio/AudioSystem.h"
#include "Platform/Core/Engine.h"
#include "Platform/Video/FFmpegVideoSystem.h"
#include "Platform/Video/VideoPlayer.h"

namespace {

// The splash of the entry scene, with the desktop's decoder or the headless clock.
struct SplashRun {
    std::unique_ptr<GameRuntime> runtime;
    mg::VideoPlayer* player = nullptr;
    // Stays -1 until the video ends, which is also what lets Frames keep running.
    int endedAtFrame = -1;
    int frame = 0;
    mg::Subscription ended;

    explicit SplashRun(bool decode) {
        RuntimeOptions o;
        o.memoryPreferences = true;
        if (decode)
            o.installHostSystems = [](mg::Engine& e) {
                e.AddSystem<mg::VideoSystem>(std::make_unique<mg::FFmpegVideoSystem>());
            };
        runtime = std::make_unique<GameRuntime>(o);
        std::string error;
        EXPECT_TRUE(runtime->Start(&error)) << error;
        player = runtime->engine().FindFirst<mg::VideoPlayer>();
        if (player)
            ended = player->loopPointReached.Subscribe([this](mg::VideoPlayer&) { endedAtFrame = frame; });
    }
    void Frames(int n) {
        for (int i = 0; i < n && endedAtFrame < 0; ++i) {
            // Counted before the update, so an end raised inside the first update is recorded as
            // frame 1.
            ++frame;
            runtime->Frame(1.f / 60.f);
        }
    }
    mg::FFmpegVideoSystem* decoder() {
        // Null when the current system is of another type, which the first test uses to prove the
        // decoder was installed.
        return dynamic_cast<mg::FFmpegVideoSystem*>(mg::VideoSystem::Current());
    }
};

TEST(DesktopVideo, DecodesTheSplashInStepWithTheClockAndEndsOnTheHeadlessFrame) {
    SplashRun headless(false);
    ASSERT_NE(headless.player, nullptr);
    headless.Frames(600);
    ASSERT_GT(headless.endedAtFrame, 0);
    headless.runtime.reset();

    SplashRun desktop(true);
    ASSERT_NE(desktop.decoder(), nullptr);
    desktop.Frames(1);
    const mg::VideoFrame* first = desktop.decoder()->FrameOf(*desktop.player);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->width, 854);
    EXPECT_EQ(first->height, 480);
    EXPECT_EQ(first->rgba.size(), 854u * 480u * 4u);
    // Its sound goes out through the audio layer (the headless output here).
    EXPECT_TRUE(desktop.decoder()->SoundStarted(*desktop.player));

    // About one new picture every other frame at 30 pictures a second; the title fades in, so
    // the picture grows brighter over the first two seconds.
    auto brightness = [&] {
        const auto* f = desktop.decoder()->FrameOf(*desktop.player);
        double sum = 0;
        // Steps a whole pixel at a time and sums only the red byte.
        for (std::size_t i = 0; i < f->rgba.size(); i += 4)
            sum += f->rgba[i];
        return sum;
    };
    std::uint64_t serial = first->serial;
    double dark = brightness();
    desktop.Frames(60);
    std::uint64_t pictures = desktop.decoder()->FrameOf(*desktop.player)->serial - serial;
    // 60 frames make one second, so about 30 pictures, with slack for rounding at either edge.
    EXPECT_GE(pictures, 28u);
    EXPECT_LE(pictures, 31u);
    desktop.Frames(60);
    EXPECT_GT(brightness(), dark * 1.5);

    // An upper limit only, since Frames returns early once the end is recorded.
    desktop.Frames(600);
    EXPECT_EQ(desktop.endedAtFrame, headless.endedAtFrame);
}

TEST(DesktopVideo, StoppingDropsThePictureAndPlayingAgainStartsFromTheTop) {
    SplashRun run(true);
    // 1.5 seconds in, roughly 45 pictures, so a low serial after replay can't be mistaken for
    // resumed playback.
    run.Frames(90);
    ASSERT_NE(run.decoder()->FrameOf(*run.player), nullptr);
    run.player->Stop();
    run.Frames(1);
    EXPECT_EQ(run.decoder()->FrameOf(*run.player), nullptr);
    EXPECT_EQ(run.decoder()->openStreams(), 0u);

    run.player->Play();
    run.Frames(1);
    const mg::VideoFrame* again = run.decoder()->FrameOf(*run.player);
    ASSERT_NE(again, nullptr);
    EXPECT_LT(again->serial, 3u);  // a fresh decoder, at the first pictures
    EXPECT_TRUE(run.decoder()->SoundStarted(*run.player));
}

}  // namespace
