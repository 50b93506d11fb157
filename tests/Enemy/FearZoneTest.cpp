/*
 * Moves a player in and out of a statue's zone and checks that darkness there starts a timer that
 * kills after about three seconds, while light or leaving stops it. Fear is read from three signs
 * together: the film grain, the statue's sound and the running timer. Deaths are counted from the
 * sent analytics events, a list shared by the whole process, so the fixture clears it before each
 * test. The tests teleport the player, then advance game time to just before and just after a
 * limit.
 */
#include <gtest/gtest.h>

#include <string>

#include "Enemy/FearZone.h"
#include "Platform/AnalyticsClient/AnalyticsClient.h"
#include "Platform/Animation/Animator.h"
#include "Platform/Audio/AudioSource.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Time.h"
#include "Platform/Core/Transform.h"
#include "Platform/Physics/CharacterController.h"
#include "Platform/Rendering/FilmGrain.h"
#include "Player/FirstPersonController.h"
#include "Player/PlayerController.h"
#include "Player/PlayerFixture.h"

namespace {

const std::string kFearZoneTone = MAULGRIM_TEST_FIXTURES "/audio/tone_1s.wav";

// The statue as the house places it, 10 m ahead, with a locker inside its zone, and the hub with
// its effects overlay.
mg::Json ZoneScene() {
    // Links such as "Locker/In" are scene paths, so a renamed object needs its links changed too.
    // The locker's Out point comes to (2.2, 0, 9), the spot where the hiding test places the
    // player.
    return mg::Json::array(
        {{{"template", "FearZone"}, {"name", "Statue"}, {"position", {0, 0, 10}}},
         {{"name", "Locker"},
          {"position", {2.2, 1, 10.2}},
          {"components",
           {{{"type", "BoxCollider"}, {"size", {1, 2, 0.6}}},
            {{"type", "HideComponent"},
             {"_hideInPoint", "Locker/In"},
             {"_HideOutPoint", "Locker/Out"},
             {"_hidenName", "Shelf"}}}},
          {"children",
           {{{"name", "In"}, {"position", {0, -1, 0}}}, {{"name", "Out"}, {"position", {0, -1, -1.2}}}}}},
         {{"name", "Grain"}, {"components", {{{"type", "FilmGrain"}}}}},
         {{"name", "Effects"},
          {"components",
           {{{"type", "EffectUIController"},
             {"_noiseAndGrain", "Grain"},
             {"_screen", "Effects/Screen"},
             {"_eyeAnimation", "Effects/Screen/Eyes"}}}},
          {"children",
           {{{"name", "Screen"},
             {"children",
              {{{"name", "Eyes"},
                {"components", {{{"type", "Animator"}, {"controller", "animation/ui/eyelids.json"}}}},
                {"children", {{{"name", "Top"}}, {{"name", "Bottom"}}}}}}}}}}},
         {{"name", "UI"}, {"components", {{{"type", "UIController"}, {"_effectUIController", "Effects"}}}}}});
}

class FearZoneTest : public ::testing::Test {
protected:
    FearZoneTest() : p(ZoneScene()) {
        mg::Time::SetTimeScale(1.f);  // as after the loading screen's continue
        // Without this, a fear death from an earlier test in the same process would be counted
        // here.
        mg::AnalyticsClient::ClearSentEvents();
    }

    PlayerController& player() { return *p.w.Find("Player")->GetComponent<PlayerController>(); }
    FearZone& zone() { return *p.w.Find("Statue")->GetComponent<FearZone>(); }
    mg::AudioSource& zoneSound() { return *p.w.Find("Statue")->GetComponent<mg::AudioSource>(); }
    mg::FilmGrain& grain() { return *p.w.Find("Grain")->GetComponent<mg::FilmGrain>(); }
    // The lid's vertical scale shows how far the eye has closed: 0 is fully open.
    float eyelid() { return p.w.Find("Effects/Screen/Eyes/Top")->transform().localScale().y; }

    // The controller is off while the position is set, so the jump is not made as a walk. The two
    // frames afterwards let the zone notice the player before a test looks at it.
    void Place(float z, float x = 0.f) {
        auto* body = p.w.Find("Player");
        auto* cc = body->GetComponent<mg::CharacterController>();
        cc->SetEnabled(false);
        body->transform().SetPosition({x, 0.f, z});
        cc->SetEnabled(true);
        p.w.Frames(2);
    }
    // The statue stands at z = 10, so this is 1 m from it, while Leave goes back to 10 m.
    void Enter() { Place(9.f); }
    void Leave() { Place(0.f); }

    bool Frightened() { return grain().enabled() && zoneSound().isPlaying() && zone().DeathTimerRunning(); }
    // Not the opposite of Frightened: if only some of the signs are on, both return false, so a
    // half-finished start or stop fails either check.
    bool Calm() { return !grain().enabled() && !zoneSound().isPlaying() && !zone().DeathTimerRunning(); }
    int FearDeaths() {
        int n = 0;
        // The id must begin with "EnemyCaught" and end with "Pazuzu"; whatever stands between them
        // is ignored.
        for (const auto& e : mg::AnalyticsClient::SentEvents())
            if (e.eventId.rfind("EnemyCaught", 0) == 0 && e.eventId.ends_with("Pazuzu")) ++n;
        return n;
    }

    mgtest::PlayerWorld p;
};

TEST_F(FearZoneTest, TheLampKeepsTheStatueAwayAndPuttingItOutStartsTheTimer) {
    // The lamp starts out unlit, so the first switch lights it.
    player().SwitchLampState();
    Enter();
    EXPECT_TRUE(zone().PlayerBeenInZone());
    EXPECT_TRUE(Calm()) << "a lit lamp: nothing happens";
    // Longer than the three-second limit, so a timer running unseen would have killed by now.
    p.w.Seconds(4.f);
    EXPECT_EQ(FearDeaths(), 0);

    // No frame passes before the check, so the zone has to react to the switch at once.
    player().SwitchLampState();
    EXPECT_TRUE(Frightened());
    p.w.Seconds(2.5f);
    player().SwitchLampState();
    EXPECT_TRUE(Calm()) << "lit again in time";
    // With the 2.5 s already spent in the dark this makes 6.5 s, so a timer that kept running
    // would show.
    p.w.Seconds(4.f);
    EXPECT_EQ(FearDeaths(), 0);

    // Switching the lamp outside the zone is none of its business.
    Leave();
    player().SwitchLampState();
    EXPECT_TRUE(Calm());
}

TEST_F(FearZoneTest, InTheDarkThePlayerDiesOfFearAndTheDemonShowsItself) {
    Enter();
    EXPECT_TRUE(Frightened());
    p.w.Seconds(2.9f);
    EXPECT_EQ(FearDeaths(), 0);
    EXPECT_EQ(p.w.Find("Demon"), nullptr);
    // Brings the time in the dark to 3.05 s, which pins the limit between 2.9 s and that.
    p.w.Seconds(0.15f);
    EXPECT_EQ(FearDeaths(), 1);
    EXPECT_FALSE(player().Mover()->enabled());

    mg::GameObject* demon = p.w.Find("Demon");
    ASSERT_NE(demon, nullptr);
    const mg::Vector3 at = p.w.Find("Player")->transform().position();
    const mg::Vector3 shown = demon->transform().position();
    // The demon stands 2.6 m ahead of the player, towards the statue, and 0.9 m lower.
    EXPECT_NEAR(shown.z - at.z, 2.6f, 0.05f);
    EXPECT_NEAR(shown.y - at.y, -0.9f, 0.05f);
    EXPECT_GT(glm::dot(demon->transform().forward(), mg::Vector3(0, 0, -1)), 0.99f) << "it faces the player";

    // The eyes close 1.25 s after a fear death; the demon is gone after 2 s.
    p.w.Seconds(1.1f);
    // Roughly 1.15 s after the death, just before the eyes begin to close.
    EXPECT_FLOAT_EQ(eyelid(), 0.f);
    p.w.Seconds(0.5f);
    EXPECT_GT(eyelid(), 0.f);
    p.w.Seconds(0.6f);
    // By now about 2.25 s have passed since the death.
    EXPECT_EQ(p.w.Find("Demon"), nullptr);
}

TEST_F(FearZoneTest, LeavingStopsItAndComingBackRestartsAFullTimer) {
    Enter();
    p.w.Seconds(2.f);
    Leave();
    EXPECT_TRUE(Calm());
    EXPECT_FALSE(zone().PlayerInZone());
    // Unlike PlayerInZone, this one stays true after the player has left.
    EXPECT_TRUE(zone().PlayerBeenInZone());
    p.w.Seconds(0.5f);
    Enter();
    EXPECT_TRUE(Frightened());
    // Together with the first visit this is 4.8 s, so a timer that resumed instead of restarting
    // would have killed already.
    p.w.Seconds(2.8f);
    EXPECT_EQ(FearDeaths(), 0) << "the first visit's time does not count";
    p.w.Seconds(0.3f);
    EXPECT_EQ(FearDeaths(), 1);
}

TEST_F(FearZoneTest, HidingInsideTheZonePutsTheLampOutAndTheTimerRuns) {
    player().SwitchLampState();
    // Stands in front of the locker, within reach for Interact, with the lamp still lit.
    Place(9.f, 2.2f);
    EXPECT_TRUE(Calm());
    player().Interact();
    ASSERT_NE(player().HidenObject(), nullptr);
    // The test never switches the lamp again, so the fear can only come from hiding having put it
    // out.
    EXPECT_TRUE(Frightened());
    p.w.Seconds(3.1f);
    EXPECT_EQ(FearDeaths(), 1);
}

}  // namespace
