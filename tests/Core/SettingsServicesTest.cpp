/*
 * Follows the player's settings from the stored preference to their effect: mixer decibels, on/off
 * switches, sensitivity, brightness and vibration, along with playback on the music and sound
 * channels. The fixture gives its tests in-memory preferences and a scene without objects, so a
 * missing key stands for a first start. The services are used mainly through static calls, and
 * what they store is read back from mg::Preferences. The last test does without the fixture
 * because its values must be stored before the scene is loaded.
 */
#include <gtest/gtest.h>

#include <string>

#include "Core/AudioController.h"
#include "Core/BrightnessSingelton.h"
#include "Core/SensitivityController.h"
#include "Core/VibrateController.h"
#include "Platform/Audio/AudioClip.h"
#include "Platform/Audio/AudioMixer.h"
#include "Platform/Audio/AudioMixerGroup.h"
#include "Platform/Audio/AudioSource.h"
#include "Platform/Core/Log.h"
#include "Platform/Device/Device.h"
#include "Platform/Preferences/Preferences.h"
#include "Support/MemoryPreferences.h"
#include "Support/TestWorld.h"

namespace {

const std::string kSettingsServicesTone = MAULGRIM_TEST_FIXTURES "/audio/tone_1s.wav";

// Reads a mixer parameter in decibels. The start value of 999 matches no expected level, so a
// failed read cannot pass for a real one, and a null mixer is reported as a failure without being
// dereferenced.
float Param(const std::shared_ptr<mg::AudioMixer>& mixer, const char* name) {
    float db = 999.f;
    EXPECT_TRUE(mixer && mixer->GetFloat(name, db)) << name;
    return db;
}

class SettingsServices : public ::testing::Test {
protected:
    void SetUp() override { w.Load("Empty", mg::Json::parse(R"({"objects":[]})")); }
    AudioController& Audio() {
        auto* audio = AudioController::Instance();
        EXPECT_NE(audio, nullptr);
        return *audio;
    }

    // Declared before the world so that it is built first and destroyed last; the services in the
    // world then have these preferences for their whole life.
    mgtest::MemoryPreferences prefs;
    mgtest::TestWorld w;
};

}  // namespace

TEST_F(SettingsServices, AFreshProfileStartsAtZeroDecibelsAndStoresBothLevels) {
    AudioController& audio = Audio();
    EXPECT_EQ(Param(audio.MusicMixer(), "MusicVolume"), 0.f);
    EXPECT_EQ(Param(audio.SoundsMixer(), "SoundsVolume"), 0.f);
    // The default of -1 would come back if the key were missing, so reading 20 shows that the
    // level was written. Level 20 corresponds to 0 dB.
    EXPECT_EQ(mg::Preferences::GetFloat("MusicVolume", -1.f), 20.f);
    EXPECT_EQ(mg::Preferences::GetFloat("SoundsVolume", -1.f), 20.f);
    EXPECT_TRUE(AudioController::MusicEnable());
    EXPECT_TRUE(AudioController::SoundsEnable());
    EXPECT_TRUE(VibrateController::VibrateEnable());
    EXPECT_FALSE(mg::Preferences::HasKey("MusicEnable")) << "the switches are not written by a start";
    EXPECT_EQ(SensitivityController::SensitivityVolume(), 0.5f);
    // Checked after the read above: falling back to 0.5 does not store it, whereas reading the
    // brightness does store its default.
    EXPECT_FALSE(mg::Preferences::HasKey("SensitivityVolume"));
    // Each channel plays into its own mixer's master group.
    ASSERT_NE(audio.MusicSource(), nullptr);
    ASSERT_NE(audio.SoundSource(), nullptr);
    EXPECT_EQ(audio.MusicSource()->outputAudioMixerGroup, audio.MusicMixer()->master());
    EXPECT_EQ(audio.SoundSource()->outputAudioMixerGroup, audio.SoundsMixer()->master());
}

TEST_F(SettingsServices, BrightnessReadFromAFreshProfileStoresOnePointFive) {
    EXPECT_FALSE(mg::Preferences::HasKey("BrightnessVolume"));
    // The read itself writes the default: the key is absent before this call and holds 1.5 after
    // it.
    EXPECT_EQ(BrightnessSingelton::BrightnessVolume(), 1.5f);
    EXPECT_EQ(mg::Preferences::GetFloat("BrightnessVolume"), 1.5f);
    BrightnessSingelton::SetBrightnessVolume(0.7f);
    EXPECT_EQ(BrightnessSingelton::BrightnessVolume(), 0.7f);
}

TEST_F(SettingsServices, ALevelReachesTheMixerAsLevelMinusTwentyAndNothingAtZeroOrBelow) {
    struct Case {
        float level;
        bool save;
        float decibels;
    };
    // Above zero the mixer gets the level minus 20, so 0.5 gives -19.5. At 0 the formula would
    // give -20, but the result drops to -80, and -3 gives -80 as well. The last row is not saved:
    // 5 - 20 = -15 reaches the mixer while the stored level stays as it was.
    const Case cases[] = {{20.f, true, 0.f},  {10.f, true, -10.f}, {0.5f, true, -19.5f},
                          {0.f, true, -80.f}, {-3.f, true, -80.f}, {5.f, false, -15.f}};
    AudioController& audio = Audio();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        // Puts a known level in the store for each row. No row uses 12, so finding it afterwards
        // means that the unsaved call left the store alone.
        AudioController::StoreMusicVolume(12.f);
        AudioController::StoreSoundsVolume(12.f);
        audio.SetMusicVolume(c.level, c.save);
        audio.SetSoundsVolume(c.level, c.save);
        EXPECT_FLOAT_EQ(Param(audio.MusicMixer(), "MusicVolume"), c.decibels);
        EXPECT_FLOAT_EQ(Param(audio.SoundsMixer(), "SoundsVolume"), c.decibels);
        // The saved level is the one passed in, without a lower limit: -3 is stored as -3 although
        // the mixer gets -80.
        EXPECT_EQ(AudioController::MusicVolume(), c.save ? c.level : 12.f);
        EXPECT_EQ(AudioController::SoundsVolume(), c.save ? c.level : 12.f);
    }
}

TEST_F(SettingsServices, TheSwitchesStoreOnOrOffAndSetZeroDecibelsOrMinusEighty) {
    AudioController& audio = Audio();
    // Level 6 would be -14 dB, which differs from both expected results, so a switch that brought
    // back the stored level would be noticed.
    audio.SetMusicVolume(6.f, true);
    audio.SetSoundsVolume(6.f, true);
    struct Case {
        bool on;
        const char* stored;
        float decibels;
    };
    // On means 0 dB, not the stored level of 6.
    for (const Case& c : {Case{false, "OFF", -80.f}, Case{true, "ON", 0.f}}) {
        SCOPED_TRACE(c.stored);
        // The off row runs first, so switching on has to raise the mixer from -80 back to 0.
        audio.SetMusicEnable(c.on);
        audio.SetSoundsEnable(c.on);
        EXPECT_EQ(mg::Preferences::GetString("MusicEnable"), c.stored);
        EXPECT_EQ(mg::Preferences::GetString("SoundsEnable"), c.stored);
        EXPECT_EQ(AudioController::MusicEnable(), c.on);
        EXPECT_EQ(AudioController::SoundsEnable(), c.on);
        EXPECT_EQ(Param(audio.MusicMixer(), "MusicVolume"), c.decibels);
        EXPECT_EQ(Param(audio.SoundsMixer(), "SoundsVolume"), c.decibels);
    }
    EXPECT_EQ(AudioController::MusicVolume(), 6.f) << "a switch leaves the stored level alone";
}

TEST_F(SettingsServices, OnOffSettingsAreOnOnlyWhenAbsentOrExactlyOn) {
    struct Case {
        const char* stored;  // null: absent
        bool on;
    };
    // The comparison is case-sensitive, so a stored "on" counts as off. Only a missing key falls
    // back to on.
    const Case cases[] = {{nullptr, true}, {"ON", true}, {"OFF", false}, {"on", false}, {"", false}};
    auto* vibrate = VibrateController::Instance();
    ASSERT_NE(vibrate, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "(absent)");
        for (const char* key : {"Vibrate", "MusicEnable", "SoundsEnable"}) {
            // Deleting the key, and not merely skipping the write, keeps the absent row correct
            // wherever it stands in the table.
            if (c.stored)
                mg::Preferences::SetString(key, c.stored);
            else
                mg::Preferences::DeleteKey(key);
        }
        // The preferences were changed directly, without a setter, so these getters must look at
        // the stored value when they are called.
        EXPECT_EQ(VibrateController::VibrateEnable(), c.on);
        EXPECT_EQ(AudioController::MusicEnable(), c.on);
        EXPECT_EQ(AudioController::SoundsEnable(), c.on);
        // The vibration count is static and adds up across calls. Clearing it makes the number
        // below the result of this row's single Vibrate call, which checks the switch itself.
        mg::Device::ResetForTests();
        vibrate->Vibrate();
        EXPECT_EQ(mg::Device::vibrationCount(), c.on ? 1 : 0);
    }
    VibrateController::SetVibrateEnable(false);
    EXPECT_EQ(mg::Preferences::GetString("Vibrate"), "OFF");
    VibrateController::SetVibrateEnable(true);
    EXPECT_EQ(mg::Preferences::GetString("Vibrate"), "ON");
}

TEST_F(SettingsServices, SensitivityIsStoredWithinZeroToOneAndNotifiedAsPassed) {
    // Differs from all the values passed below, so a missing notification cannot look like a
    // match.
    float notified = -1.f;
    auto sub = SensitivityController::OnSensitivityChanged.Subscribe([&](float v) { notified = v; });
    // Only the stored value is limited: 1.7 is saved as 1 and -0.4 as 0, while listeners receive
    // 1.7 and -0.4. A listener must therefore expect numbers outside 0 to 1.
    for (auto [value, stored] : {std::pair{1.7f, 1.f}, {-0.4f, 0.f}, {0.45f, 0.45f}}) {
        SCOPED_TRACE(value);
        SensitivityController::SetSensitivity(value);
        EXPECT_FLOAT_EQ(SensitivityController::SensitivityVolume(), stored);
        EXPECT_FLOAT_EQ(notified, value);
    }
}

TEST_F(SettingsServices, MusicPlaysLoopedOnTheMusicChannelAndSoundsOverlapOnTheOther) {
    AudioController& audio = Audio();
    auto tone = mg::AudioClip::Load(kSettingsServicesTone);
    audio.PlayMusic(tone, true, 0.3f);
    mg::AudioSource* music = audio.MusicSource();
    EXPECT_TRUE(music->isPlaying());
    EXPECT_EQ(music->clip, tone);
    EXPECT_TRUE(music->loop);
    EXPECT_EQ(music->volume, 0.3f);
    w.Seconds(1.5f);
    EXPECT_TRUE(music->isPlaying()) << "looped past the clip's end";
    audio.StopMusic();
    EXPECT_FALSE(music->isPlaying());

    audio.PlaySound(tone);
    w.Seconds(0.5f);
    audio.PlaySound(tone);
    EXPECT_TRUE(audio.SoundSource()->isPlaying());
    // With a one second tone, the first shot ends at 1.0 and the second, started at 0.5, ends at
    // 1.5. The check below falls at 1.25, when the second is still sounding.
    w.Seconds(0.75f);
    EXPECT_TRUE(audio.SoundSource()->isPlaying()) << "the second one-shot did not cut the first short";
    EXPECT_FALSE(music->isPlaying()) << "effects stay off the music channel";
}

TEST_F(SettingsServices, AMissingMusicClipLogsOnceAndPlaysNothing) {
    AudioController& audio = Audio();
    // Opened before the clip is loaded, so the error is counted whether loading or playing reports
    // it.
    mg::LogCapture log;
    const auto missing = mg::AudioClip::Load("sounds/music/no_such_theme.ogg");
    for (int i = 0; i < 3; ++i) {
        audio.PlayMusic(missing, true, 0.1f);
        // Running frames between the calls gives an error repeated per call or per frame the
        // chance to appear.
        w.Frames(2);
    }
    EXPECT_EQ(log.CountLevel(mg::LogLevel::Error), 1);
    EXPECT_FALSE(audio.MusicSource()->isPlaying());
}

TEST(SettingsServicesStart, StoredLevelsAndOffSwitchesReachTheMixersWhenTheControllerStarts) {
    struct Case {
        float level;
        const char* musicSwitch;  // null: absent
        float musicDb, soundsDb;
    };
    // Level 14 gives 14 - 20 = -6 dB. OFF takes the music to -80 and leaves the sounds at -6. In
    // the last row a stored level of 0 stays at -80 although the switch is ON, so at start the
    // level counts, unlike SetMusicEnable(true), which sets 0 dB.
    const Case cases[] = {{14.f, nullptr, -6.f, -6.f}, {14.f, "OFF", -80.f, -6.f}, {0.f, "ON", -80.f, -80.f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.musicSwitch ? c.musicSwitch : "(absent)");
        // New preferences and a new world for each row, so the controller starts afresh and the
        // absent row really has no switch stored.
        mgtest::MemoryPreferences prefs;
        mgtest::TestWorld w;
        // Stored before the scene is loaded and the controller first asked for, because the test
        // is about what a start picks up.
        mg::Preferences::SetFloat("MusicVolume", c.level);
        mg::Preferences::SetFloat("SoundsVolume", c.level);
        if (c.musicSwitch) mg::Preferences::SetString("MusicEnable", c.musicSwitch);
        w.Load("Empty", mg::Json::parse(R"({"objects":[]})"));
        auto* audio = AudioController::Instance();
        ASSERT_NE(audio, nullptr);
        EXPECT_EQ(Param(audio->MusicMixer(), "MusicVolume"), c.musicDb);
        EXPECT_EQ(Param(audio->SoundsMixer(), "SoundsVolume"), c.soundsDb);
    }
}
