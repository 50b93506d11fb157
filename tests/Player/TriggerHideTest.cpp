/*
 * Checks the TriggerHide scare: the player is jumped into a trigger box and the tests listen to
 * audio sources. One test enters twice, with and without _playOnce; the other times the ghost
 * scene that follows the scare.
 */
#include <gtest/gtest.h>

#include "Platform/Audio/AudioSource.h"
#include "Platform/Core/Transform.h"
#include "Platform/Physics/CharacterController.h"
#include "Player/PlayerFixture.h"
#include "Player/PlayerRotate.h"

namespace {

// TriggerHide must stay the third component of the first object, because a test below reaches it
// by those indices.
mg::Json Scare(bool playOnce) {
    // The path relies on the macro being a string literal, joined to the next one at compile time.
    const std::string clip = MAULGRIM_TEST_FIXTURES "/audio/tone_1s.wav";
    return mg::Json::array(
        {{{"name", "Scare"},
          {"position", {0, 1, 5}},
          {"components",
           {{{"type", "BoxCollider"}, {"size", {2, 2, 2}}, {"isTrigger", true}},
            {{"type", "AudioSource"}, {"playOnAwake", false}},
            {{"type", "TriggerHide"}, {"_audioClip", clip}, {"_target", "Ghost"}, {"_playOnce", playOnce}}}}},
         {{"name", "Ghost"}, {"position", {4, 1.6, 5}}}});
}

void TriggerHidePlace(mgtest::PlayerWorld& p, float z) {
    auto* player = p.w.Find("Player");
    auto* cc = player->GetComponent<mg::CharacterController>();
    cc->SetEnabled(false);
    player->transform().SetPosition({0.f, 0.f, z});
    cc->SetEnabled(true);
    p.w.Frames(3);
}

TEST(PlayerTriggerHide, ScaresOnEveryEntryUnlessItPlaysOnce) {
    for (bool once : {false, true}) {
        SCOPED_TRACE(once);
        // A new world for each setting, so a trigger already spent cannot affect the next pass.
        mgtest::PlayerWorld p(Scare(once));
        auto* sound = p.w.Find("Scare")->GetComponent<mg::AudioSource>();
        int scares = 0;
        for (int entry = 0; entry < 2; ++entry) {
            TriggerHidePlace(p, 5.f);
            p.w.Seconds(0.4f);
            if (sound->isPlaying()) ++scares;
            // Stopped by hand, so sound heard on the second entry can only come from a new start.
            sound->Stop();
            TriggerHidePlace(p, 0.f);
            p.w.Seconds(3.f);
        }
        EXPECT_EQ(scares, once ? 1 : 2);
    }
}

TEST(PlayerTriggerHide, TheSlamIsFollowedByItsGhostScene) {
    mg::Json scene = Scare(true);
    scene[0]["components"][2]["_ghostScene"] = "Hall";
    // The name matches _ghostScene above, and z = 30 keeps it far from the trigger box at 4 to 6.
    scene.push_back({{"template", "GhostScene"}, {"name", "Hall"}, {"position", {0, 0, 30}}});
    mgtest::PlayerWorld p(scene);
    auto* sound = p.w.Find("Hall")->GetComponent<mg::AudioSource>();
    TriggerHidePlace(p, 5.f);
    p.w.Seconds(1.5f);
    EXPECT_FALSE(sound->isPlaying()) << "the ghosts wait for the slam";
    // Silent at about 1.5 seconds and playing at about 2.5, so the ghosts' sound has to start in
    // between.
    p.w.Seconds(1.f);
    EXPECT_TRUE(sound->isPlaying());
}

}  // namespace
