/*
 * Drives audio sources through scene loading and fixed 10 ms frames, then looks at what the
 * headless output holds. Speaker builds a world with one source and counts the frames it has run,
 * so the tests can state times in seconds and check just before and just after a sound should end.
 * Most tests use silent generated clips, because only their length counts. The last two tests turn
 * to the outputs themselves: the fallback when no device opens, and OpenAL voices on its null
 * driver.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>
#include <string>
#include <vector>

#include "Platform/Audio/AudioComponents.h"
#include "Platform/Audio/AudioListener.h"
#include "Platform/Audio/AudioMixer.h"
#include "Platform/Audio/AudioSource.h"
#include "Platform/Audio/AudioSystem.h"
#include "Platform/Audio/HeadlessAudioOutput.h"
#include "Platform/Audio/OpenALAudioOutput.h"
#include "Platform/Core/Engine.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Time.h"
#include "Platform/SceneData/SceneLoader.h"
#include "Support/TestWorld.h"

namespace {

const std::string kAudioSourceAudio = MAULGRIM_TEST_FIXTURES "/audio/";
constexpr float kAudioSourceFrame = 0.01f;

// Makes a silent mono clip at 8000 samples a second, so 0.2 seconds is 1600 samples. Zero seconds
// gives a clip without samples, which the tests use as an empty one.
mg::AudioClipHandle Tone(double seconds) {
    mg::PcmBuffer pcm{1, 8000, std::vector<std::int16_t>(static_cast<std::size_t>(seconds * 8000), 0)};
    return mg::AudioClip::FromPcm("tone", std::move(pcm));
}

// A world with one source on an object named Speaker. The default component has playOnAwake off,
// so nothing sounds until the test starts it.
struct Speaker {
    mgtest::TestWorld w;
    mg::AudioSource* source = nullptr;
    // Frames run since the fixture was built. Play does not reset it, so a test that starts a
    // second sound must still pass Until a time counted from the beginning.
    int frames = 0;
    explicit Speaker(mg::Json components = mg::Json::array({{{"type", "AudioSource"},
                                                             {"playOnAwake", false}}})) {
        // Loading wakes the object, so a source with playOnAwake is already sounding when the
        // constructor returns.
        w.Load("S", {{"objects", {{{"name", "Speaker"}, {"components", components}}}}});
        source = w.Find("Speaker")->GetComponent<mg::AudioSource>();
    }
    // Runs 10 ms frames until `seconds` have passed since the sound started.
    void Until(double seconds) {
        // 0.01f is not exactly a hundredth, so the quotient is rounded to whole frames: 0.52 gives
        // 52. A target that has already been passed runs no frames.
        int target = static_cast<int>(std::lround(seconds / kAudioSourceFrame));
        for (; frames < target; ++frames)
            w.Frames(1, kAudioSourceFrame);
    }
    mg::HeadlessAudioOutput& output() {
        // The cast is unchecked and relies on the test world running the headless output.
        return static_cast<mg::HeadlessAudioOutput&>(w.engine().GetSystem<mg::AudioSystem>()->output());
    }
};

}  // namespace

TEST(HeadlessAudio, IsPlayingEndsExactlyWhenTheClipWouldEnd) {
    struct Check {
        double at;
        bool playing;
    };
    struct Case {
        const char* what;
        float pitch;
        bool loop;
        bool oneShot;
        double stopAt;  // < 0: never
        float timeScale;
        std::vector<Check> checks;
    };
    // The one second clip ends at 1 / pitch seconds: 0.5 at pitch 2 and 2 at pitch 0.5. The checks
    // around a natural end sit two frames to either side of it.
    const Case cases[] = {
        {"pitch 1", 1.f, false, false, -1, 1.f, {{0.5, true}, {0.98, true}, {1.02, false}}},
        {"pitch 2 ends at half a second", 2.f, false, false, -1, 1.f, {{0.48, true}, {0.52, false}}},
        {"pitch 0.5 takes two seconds", 0.5f, false, false, -1, 1.f, {{1.98, true}, {2.02, false}}},
        {"a loop never ends", 1.f, true, false, -1, 1.f, {{1.02, true}, {10.0, true}}},
        {"stop ends it at once", 1.f, true, false, 0.3, 1.f, {{0.29, true}, {0.31, false}}},
        {"a one-shot alone", 1.f, false, true, -1, 1.f, {{0.98, true}, {1.02, false}}},
        {"a paused game does not hold the sound", 1.f, false, false, -1, 0.f, {{0.98, true}, {1.02, false}}},
    };
    for (const auto& c : cases) {
        // A new Speaker puts the frame count back to 0 for each case, so the check times are also
        // seconds since Play.
        Speaker s;
        s.source->clip = Tone(1.0);
        s.source->pitch = c.pitch;
        s.source->loop = c.loop;
        // The time scale is global, so it is set back after the checks. The case with scale 0
        // still ends after one second, which shows that voices do not follow scaled time.
        mg::Time::SetTimeScale(c.timeScale);
        if (c.oneShot)
            s.source->PlayOneShot(s.source->clip);
        else
            s.source->Play();
        for (const auto& check : c.checks) {
            // Holds once, at the check that would step over the stop time. With stopAt 0.3 the
            // check at 0.31 finds 29 frames run, so the walk goes to frame 30, stops the source
            // and then runs one more frame.
            if (c.stopAt >= 0 && check.at > c.stopAt && s.frames * kAudioSourceFrame < c.stopAt) {
                s.Until(c.stopAt);
                s.source->Stop();
            }
            s.Until(check.at);
            EXPECT_EQ(s.source->isPlaying(), check.playing) << c.what << " at " << check.at << " s";
        }
        mg::Time::SetTimeScale(1.f);
        // A loop that was never stopped still holds its voice. The other cases must have released
        // theirs, not merely report that they are not playing.
        if (!c.loop) {
            EXPECT_EQ(s.output().activeVoices(), 0) << c.what;
        }
    }
}

TEST(HeadlessAudio, PauseHoldsTheClockAndOneShotsLayerOverTheClip) {
    Speaker s;
    s.source->clip = Tone(1.0);
    s.source->Play();
    s.Until(0.5);
    s.source->Pause();
    EXPECT_FALSE(s.source->isPlaying());
    // These 2.5 seconds pass while paused and do not count. The position stays at 0.5, so the
    // remaining half second ends at 3.5.
    s.Until(3.0);
    s.source->UnPause();
    EXPECT_TRUE(s.source->isPlaying());
    EXPECT_NEAR(s.source->time(), 0.5, 1e-6);
    s.Until(3.48);
    EXPECT_TRUE(s.source->isPlaying());
    s.Until(3.52);
    EXPECT_FALSE(s.source->isPlaying());

    // Play comes at 3.52, so the clip ends at 4.52, the long one-shot at 5.52 and the short one at
    // 3.72. At 4.6 one voice of the three is left.
    s.source->Play();
    s.source->PlayOneShot(Tone(2.0), 0.5f);
    s.source->PlayOneShot(Tone(0.2));
    EXPECT_EQ(s.output().activeVoices(), 3);
    s.Until(4.6);  // the clip has ended, the long one-shot sounds on
    EXPECT_TRUE(s.source->isPlaying());
    EXPECT_EQ(s.output().activeVoices(), 1);
    // Stop ends the running one-shot too, not just the clip.
    s.source->Stop();
    EXPECT_FALSE(s.source->isPlaying());
    EXPECT_EQ(s.output().activeVoices(), 0);
}

TEST(HeadlessAudio, EveryStartOfAClipOrAOneShotIsAnnouncedWithItsClipButNotFromADisabledSource) {
    Speaker s;
    std::vector<mg::AudioClipHandle> heard;
    auto listening =
        s.source->onPlay.Subscribe([&heard](const mg::AudioClipHandle& c) { heard.push_back(c); });
    const auto clip = Tone(1.0), shot = Tone(0.2);
    s.source->Play();  // no clip yet: nothing starts
    s.source->clip = clip;
    s.source->Play();
    s.source->PlayOneShot(shot);
    s.source->PlayOneShot(Tone(0.0));  // an empty clip is silence
    // Of the four calls so far, only the two that had samples to play are announced.
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[0], clip);
    EXPECT_EQ(heard[1], shot);
    s.source->SetEnabled(false);
    s.source->Play();
    s.source->PlayOneShot(shot);
    EXPECT_EQ(heard.size(), 2u);
}

TEST(HeadlessAudio, SceneDataNamesClipsAndGroupsByPathAndPlaysOnAwake) {
    // Captures before the Speaker is built, because the constructor loads the scene and any error
    // would be logged there.
    mg::LogCapture log;
    const std::string clip = kAudioSourceAudio + "tone_1s.wav";
    Speaker s(mg::Json::array(
        {{{"type", "AudioSource"},
          {"clip", clip},
          {"outputAudioMixerGroup",
           {{"mixer", kAudioSourceAudio + "mixers/Test.json"}, {"group", "Master/Effects/Steps"}}},
          {"volume", 0.5},
          {"spatialBlend", 1.0}}}));
    EXPECT_TRUE(s.source->isPlaying());
    ASSERT_NE(s.source->outputAudioMixerGroup, nullptr);
    EXPECT_EQ(s.source->outputAudioMixerGroup->path(), "Master/Effects/Steps");
    bool found = false;
    // Reading the field back gives the path text from the scene data, not a clip handle.
    EXPECT_EQ(mg::SceneLoader::ReadField(*s.source, "clip", found), clip);
    EXPECT_EQ(log.CountLevel(mg::LogLevel::Error), 0);

    // A disabled source cannot start; disabling a playing one stops it.
    s.source->SetEnabled(false);
    EXPECT_FALSE(s.source->isPlaying());
    s.source->Play();
    EXPECT_FALSE(s.source->isPlaying());
}

TEST(HeadlessAudio, MissingClipInSceneDataLogsOneErrorAndStaysSilent) {
    mg::LogCapture log;
    Speaker s(
        mg::Json::array({{{"type", "AudioSource"}, {"clip", kAudioSourceAudio + "sounds/door_open.ogg"}}}));
    ASSERT_NE(s.source, nullptr);
    EXPECT_EQ(log.CountLevel(mg::LogLevel::Error), 1);
    EXPECT_EQ(log.Count("sounds/door_open.ogg"), 1);
    EXPECT_FALSE(s.source->isPlaying());
}

TEST(HeadlessAudio, ListenerFollowsTheFirstEnabledAudioListener) {
    Speaker s;
    mg::GameObject* camera = s.w.engine().CreateGameObject("Camera");
    camera->AddComponent<mg::AudioListener>();
    camera->transform().SetPosition({3.f, 1.f, -2.f});
    // A frame has to run so that the audio system can pass the camera's position on to the output.
    s.w.Frames(1);
    EXPECT_EQ(s.output().listenerPosition(), (mg::Vector3{3.f, 1.f, -2.f}));
}

TEST(AudioOutputs, DesktopFallsBackToHeadlessWithOneWarning) {
    // Keep OpenAL on its silent driver so no test depends on the machine's sound card.
    setenv("ALSOFT_DRIVERS", "null", 0);
    // A device name that cannot be opened forces the fallback, whatever hardware is present.
    setenv("MAULGRIM_AUDIO_DEVICE", "no such device", 1);
    mg::LogCapture log;
    {
        // The engine is gone before the log is counted, so lines written while it shuts down count
        // as well.
        mg::Engine engine;
        mg::InstallAudio(engine, false);
        ASSERT_NE(engine.GetSystem<mg::AudioSystem>(), nullptr);
        EXPECT_TRUE(engine.GetSystem<mg::AudioSystem>()->headless());
    }
    unsetenv("MAULGRIM_AUDIO_DEVICE");
    EXPECT_EQ(log.CountLevel(mg::LogLevel::Warning), 1);
    // Together with the check above this means one warning and nothing else at any level.
    EXPECT_EQ(log.Lines().size(), 1u);
}

TEST(AudioOutputs, OpenALVoicesStartAndStopOnTheSilentDriver) {
    setenv("ALSOFT_DRIVERS", "null", 0);
    std::string error;
    auto output = mg::OpenALAudioOutput::Open("", error);
    // Where OpenAL cannot be opened the test is skipped, not failed.
    if (!output) GTEST_SKIP() << error;
    auto stereo = mg::AudioClip::Load(kAudioSourceAudio + "tone_stereo_1s.ogg");
    mg::AudioVoiceParams flat, placed;
    placed.spatial = true;
    placed.position = {2.f, 0.f, 5.f};
    auto a = output->Start(stereo, 0.25, flat);
    auto b = output->Start(stereo, 0.0, placed);  // spatial voices get a mono copy
    EXPECT_NE(a, 0u);
    EXPECT_NE(b, 0u);
    EXPECT_EQ(output->activeVoices(), 2);
    output->SetListener({0.f, 1.f, 0.f}, mg::Math::Euler(0.f, 90.f, 0.f));
    placed.gain = 0.5f;
    output->Update(b, placed);
    output->SetPaused(a, true);
    // This voice is still paused, and Stop must release it all the same.
    output->Stop(a);
    output->Stop(b);
    EXPECT_EQ(output->activeVoices(), 0);
    // 0 is the id for a voice that did not start, which is why the ids above must differ from it.
    EXPECT_EQ(output->Start(mg::AudioClip::FromPcm("empty", {}), 0.0, flat), 0u);
}
