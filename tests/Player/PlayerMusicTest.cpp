/*
 * Checks which clip sounds on the AudioController's music source as the player asks for music and
 * moves through trigger boxes. MusicScene builds the scene, Place jumps the player along z, and
 * Playing reports the current clip's path or "(silent)". The source is shared, so each step of a
 * walk depends on what the steps before it left playing.
 */
#include <gtest/gtest.h>

#include <string>

#include "Core/AudioController.h"
#include "Platform/Audio/AudioClip.h"
#include "Platform/Audio/AudioSource.h"
#include "Platform/Core/Transform.h"
#include "Platform/Physics/CharacterController.h"
#include "Player/PlayerAudioController.h"
#include "Player/PlayerFixture.h"
#include "Support/MemoryPreferences.h"
#include "Support/TestWorld.h"

namespace {

const char* kDefault = "sounds/music/ambient.ogg";
const char* kRoom = "sounds/music/chase.ogg";
const char* kGlobal = "sounds/fear/zone_loop.ogg";

mg::Json MusicScene() {
    // Both boxes are 2 deep, so Room covers z 4 to 6 and Theme covers -6 to -4. Standing at z = 0
    // is outside both.
    mg::Json triggers =
        mg::Json::array({{{"name", "Room"},
                          {"position", {0, 1, 5}},
                          {"components",
                           {{{"type", "BoxCollider"}, {"size", {2, 2, 2}}, {"isTrigger", true}},
                            {{"type", "MusicTrigger"}, {"_music", kRoom}}}}},
                         {{"name", "Theme"},
                          {"position", {0, 1, -5}},
                          {"components",
                           {{{"type", "BoxCollider"}, {"size", {2, 2, 2}}, {"isTrigger", true}},
                            {{"type", "GlobalMusicTrigger"}, {"_music", kGlobal}}}}}});
    mg::Json scene = mgtest::PlayerScene(triggers);
    // The scene is edited in place, hence the references. The field name has to be spelled as it
    // is here to set the default clip.
    for (auto& object : scene["objects"])
        if (object["name"] == "Player")
            for (auto& component : object["components"])
                if (component["type"] == "PlayerAudioController") component["_gameDefauldMusic"] = kDefault;
    return scene;
}

class PlayerMusic : public ::testing::Test {
protected:
    void SetUp() override {
        w.Load("Player", MusicScene());
        w.Frames(1);
        audio = w.Find("Player")->GetComponent<PlayerAudioController>();
        ASSERT_NE(AudioController::Instance(), nullptr);
        music = AudioController::Instance()->MusicSource();
    }
    void Place(float z) {
        auto* player = w.Find("Player");
        auto* cc = player->GetComponent<mg::CharacterController>();
        // The controller is off while the position is written, so it takes no part in the jump.
        // The three frames afterwards give the triggers time to notice the player entering or
        // leaving.
        cc->SetEnabled(false);
        player->transform().SetPosition({0.f, 0.f, z});
        cc->SetEnabled(true);
        w.Frames(3);
    }
    std::string Playing() const {
        return music->isPlaying() && music->clip ? music->clip->path() : "(silent)";
    }

    // Declared before the world, so these preferences are there when the scene loads and outlive
    // it.
    mgtest::MemoryPreferences prefs;
    mgtest::TestWorld w;
    PlayerAudioController* audio = nullptr;
    mg::AudioSource* music = nullptr;
};

}  // namespace

TEST_F(PlayerMusic, TheGameMusicAndTheMusicTriggersSoundOnTheSharedMusicChannel) {
    EXPECT_EQ(Playing(), "(silent)") << "the scene starts the music, not the player";
    audio->PlayGameMusic();
    EXPECT_EQ(Playing(), kDefault);
    EXPECT_TRUE(music->loop);
    EXPECT_FLOAT_EQ(music->volume, PlayerAudioController::kGameMusicVolume);
    struct Step {
        float z;
        const char* theme;
    };
    // A room trigger holds its theme while the player is inside; a global one flips on each entry.
    const Step walk[] = {{5.f, kRoom}, {0.f, kDefault}, {-5.f, kGlobal}, {0.f, kGlobal}, {-5.f, kDefault}};
    for (const Step& s : walk) {
        SCOPED_TRACE(s.z);
        Place(s.z);
        EXPECT_EQ(Playing(), s.theme);
    }
    audio->StopGameMusic();
    EXPECT_EQ(Playing(), "(silent)");
}

TEST_F(PlayerMusic, TheMusicSwitchSilencesTheGameMusic) {
    audio->PlayGameMusic();
    EXPECT_GT(music->EffectiveVolume(), 0.f);
    AudioController::Instance()->SetMusicEnable(false);
    // The switch is judged by the effective volume, so this does not say whether the source stops
    // playing.
    EXPECT_EQ(music->EffectiveVolume(), 0.f);
    AudioController::Instance()->SetMusicEnable(true);
    EXPECT_GT(music->EffectiveVolume(), 0.f);
}
