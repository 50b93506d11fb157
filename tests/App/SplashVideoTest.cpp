/*
 * Checks how the end of a video is reported and acted on, both for clips that fail and for one
 * that plays through. Each pass loads a small scene built as JSON into a fresh TestWorld, runs
 * some frames and looks at the scenes, the listeners and the log. The LogCapture is made before
 * the world, so errors raised during loading are counted.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "Platform/Core/Log.h"
#include "Platform/Video/VideoPlayer.h"
#include "Support/MemoryPreferences.h"
#include "Support/TestWorld.h"

using mg::Json;

namespace {

// The start point refers to the video by object name, so "SplashVideo" must be the same in both
// places.
Json EntryPoint(const std::string& clip) {
    Json video = {{"type", "VideoPlayer"}, {"clip", clip}, {"playOnAwake", true}};
    Json start = {{"type", "ApplicationStartPoint"}, {"_splashScreenVideo", "SplashVideo"}};
    return {{"objects",
             Json::array({Json{{"name", "SplashVideo"}, {"components", Json::array({video})}},
                          Json{{"name", "ApplicationStartPoint"}, {"components", Json::array({start})}}})}};
}

// Unlike a missing file, this one can be opened and fails on its content. The temporary stream
// closes at the end of its statement, so the text is on disk before the path is returned.
std::string BrokenClip() {
    std::string file = ::testing::TempDir() + "mg-broken-clip.mp4";
    std::ofstream(file) << "this is no video";
    return file;
}

}  // namespace

// The game must never sit on the splash screen: a clip that cannot play ends the splash too.
TEST(SplashVideo, AClipThatCannotPlayLogsOneErrorAndTheMenuStillOpens) {
    for (const std::string& clip : {std::string("videos/no_such_splash.mp4"), BrokenClip()}) {
        mg::LogCapture log;
        mgtest::MemoryPreferences prefs;
        mgtest::TestWorld w;
        w.Load("SC_EntryPoint", EntryPoint(clip));
        w.Frames(5);
        std::vector<std::string> errors;
        for (const auto& l : log.Lines())
            if (l.level == mg::LogLevel::Error) errors.push_back(l.message);
        EXPECT_NE(w.scenes().GetSceneByName("SC_MainMenu"), nullptr) << clip;
        // An ASSERT, because the next line reads errors[0].
        ASSERT_EQ(errors.size(), 1u) << clip << ::testing::PrintToString(errors);
        EXPECT_NE(errors[0].find("SplashVideo"), std::string::npos) << errors[0];
    }
}

TEST(VideoPlayer, AnEndIsHeardByEarlyAndLateListenersAlike) {
    struct Case {
        const char* clip;
        float playFor;
    };
    // A clip that fails to open, and one that plays to its real end.
    for (const Case& c : {Case{"videos/no_such_clip.mp4", 0.1f}, Case{"videos/splash.mp4", 0.f}}) {
        mg::LogCapture log;
        mgtest::TestWorld w;
        Json video = {{"type", "VideoPlayer"}, {"clip", c.clip}};
        w.Load("Clip",
               {{"objects", Json::array({Json{{"name", "V"}, {"components", Json::array({video})}}})}});
        auto* player = w.Find("V")->GetComponent<mg::VideoPlayer>();
        ASSERT_NE(player, nullptr);
        int early = 0, late = 0;
        // For the missing clip hasEnded is already true here, yet this listener must still be
        // called, so the event has to come in a later frame than the failure.
        auto earlySub = player->loopPointReached.Subscribe([&](mg::VideoPlayer&) { ++early; });
        EXPECT_EQ(player->hasEnded(), c.playFor > 0.f) << "a clip that cannot open has ended already";
        // A playFor of 0 stands for the clip's own length plus 0.2 s, enough to pass its real end.
        w.Seconds(c.playFor > 0.f ? c.playFor : static_cast<float>(player->length()) + 0.2f);
        EXPECT_EQ(early, 1) << c.clip;
        EXPECT_TRUE(player->hasEnded()) << c.clip;
        auto lateSub = player->OnEnd([&](mg::VideoPlayer&) { ++late; });
        // OnEnd must call a listener that comes after the end straight away; no frame runs in
        // between.
        EXPECT_EQ(late, 1) << c.clip;
        w.Frames(3);
        EXPECT_EQ(early + late, 2) << c.clip << ": an end is raised once";
        EXPECT_EQ(log.CountLevel(mg::LogLevel::Error), c.playFor > 0.f ? 1 : 0) << c.clip;
    }
}
