/*
 * Starts the game scene once with a fresh profile and once with stored settings, and checks each
 * setting where it acts: the player's turning speed, the camera's overlay, the two mixers, the
 * audible music and the vibration. The order matters: the runtime is built, the profile filled,
 * the scene started, and a few frames run before anything is read.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "App/GameRuntime.h"
#include "Core/AudioController.h"
#include "Platform/Audio/AudioMixer.h"
#include "Platform/Audio/AudioSource.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Device/Device.h"
#include "Platform/Preferences/Preferences.h"
#include "Platform/Rendering/BrightnessOverlay.h"
#include "Platform/Rendering/Camera.h"
#include "Player/PlayerAudioController.h"
#include "Player/PlayerController.h"
#include "Player/PlayerRotate.h"

// What the profile holds applies as the game scene starts; nothing here opens the options.
TEST(StoredSettings, TakeEffectWhenTheGameSceneStartsAndAFreshProfileKeepsTheDefaults) {
    // One profile and its expected effects: prepare writes the preferences, and the fields from
    // lookSpeed on are what the running scene must show.
    struct Case {
        const char* what;
        std::function<void()> prepare;
        float lookSpeed, overlay, musicDb, soundsDb;
        int vibrations;
        bool musicAudible;
    };
    // Brightness reaches the overlay unchanged, 1.5 by default and 0.9 when stored. A sounds level
    // of 15 becomes 15 - 20 = -5 dB, and the music switch set to OFF gives -80 whatever the music
    // level.
    const Case cases[] = {
        {"fresh profile", [] {}, 3.25f, 1.5f, 0.f, 0.f, 1, true},
        {"stored settings",
         [] {
             mg::Preferences::SetFloat("SensitivityVolume", 0.8f);
             mg::Preferences::SetFloat("BrightnessVolume", 0.9f);
             mg::Preferences::SetString("MusicEnable", "OFF");
             mg::Preferences::SetFloat("SoundsVolume", 15.f);
             mg::Preferences::SetString("Vibrate", "OFF");
         },
         8.f, 0.9f, -80.f, -5.f, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RuntimeOptions o;
        o.memoryPreferences = true;
        o.startScene = "SC_Game";
        GameRuntime r(o);
        // Runs before Start so that the values are already stored when the scene's objects read
        // them.
        c.prepare();
        std::string error;
        ASSERT_TRUE(r.Start(&error)) << error;
        for (int i = 0; i < 3; ++i)
            r.Frame(1.f / 60.f);

        auto* player = r.engine().FindFirst<PlayerController>();
        ASSERT_NE(player, nullptr);
        EXPECT_FLOAT_EQ(player->gameObject().GetComponent<PlayerRotate>()->RotationSpeed(), c.lookSpeed);
        auto* camera = mg::Camera::main();
        ASSERT_NE(camera, nullptr);
        auto* overlay = camera->gameObject().GetComponent<mg::BrightnessOverlay>();
        ASSERT_NE(overlay, nullptr);
        EXPECT_FLOAT_EQ(overlay->intensity, c.overlay);
        auto* audio = AudioController::Instance();
        ASSERT_NE(audio, nullptr);
        // 99 is not an expected level in either row, so a value left unread would fail the
        // comparison too.
        float music = 99.f, sounds = 99.f;
        EXPECT_TRUE(audio->MusicMixer()->GetFloat("MusicVolume", music));
        EXPECT_TRUE(audio->SoundsMixer()->GetFloat("SoundsVolume", sounds));
        EXPECT_FLOAT_EQ(music, c.musicDb);
        EXPECT_FLOAT_EQ(sounds, c.soundsDb);
        // Both the shared music channel and the player's faded music answer to the music switch.
        auto* playerAudio = player->AudioController();
        ASSERT_NE(playerAudio, nullptr);
        playerAudio->PlayGameMusic();
        playerAudio->PlayMusicFaded(playerAudio->GameMusic(), 100.f, 0.5f);
        for (int i = 0; i < 3; ++i)
            r.Frame(1.f / 60.f);
        // The faded music has a source of its own under the player, separate from the shared music
        // channel, so the switch has to be checked on both.
        auto* faded = r.engine().scenes().GetSceneByName("SC_Game")->FindObject("Player/Music");
        ASSERT_NE(faded, nullptr);
        // Compares only silent with audible, because after three frames, 0.05 seconds, a fade may
        // still be under way and its exact volume is not settled.
        EXPECT_EQ(faded->GetComponent<mg::AudioSource>()->EffectiveVolume() > 0.f, c.musicAudible);
        EXPECT_EQ(audio->MusicSource()->EffectiveVolume() > 0.f, c.musicAudible);
        // Clears vibrations counted since the start, so that the number below belongs to the one
        // MakeNoize call.
        mg::Device::ResetForTests();
        player->MakeNoize(true);
        EXPECT_EQ(mg::Device::vibrationCount(), c.vibrations);
    }
}
