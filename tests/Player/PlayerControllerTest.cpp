/*
 * Tests PlayerController as the hub between mover, view, lamp, sound, hiding places and reports.
 * Most tests use PlayerHub, which loads a locker in front of the player and records lamp and hide
 * events in order, so they can check both the state and what listeners were told. The death test
 * builds its own world for each kind of death, because a dead player stays stopped.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Core/MonoHelper.h"
#include "Platform/AnalyticsClient/AnalyticsClient.h"
#include "Platform/Audio/AudioSource.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Transform.h"
#include "Platform/Device/Device.h"
#include "Platform/Physics/CharacterController.h"
#include "Player/FirstPersonController.h"
#include "Player/HideComponent.h"
#include "Player/PlayerController.h"
#include "Player/PlayerFixture.h"
#include "Player/PlayerInteraction.h"
#include "Player/PlayerRotate.h"
#include "Support/ServiceStandIns.h"

namespace {

// A locker ahead of the player, with its inside and outside points.
mg::Json Locker() {
    // Child positions are relative to the locker at 0, 1, 1.5, so In lands at 0, 0, 1.5 and Out at
    // 0.5, 0, 0.3, both at floor height. In is turned by 180 degrees to face back towards where
    // the player came from.
    return mg::Json::array({{{"name", "Locker"},
                             {"position", {0, 1, 1.5}},
                             {"components",
                              {{{"type", "BoxCollider"}, {"size", {1, 2, 0.6}}},
                               {{"type", "HideComponent"},
                                {"_hideInPoint", "Locker/In"},
                                {"_HideOutPoint", "Locker/Out"},
                                {"_hidenName", "Shelf"}}}},
                             {"children",
                              {{{"name", "In"}, {"position", {0, -1, 0}}, {"rotation", {0, 180, 0}}},
                               {{"name", "Out"}, {"position", {0.5, -1, -1.2}}}}}}});
}

class PlayerHub : public ::testing::Test {
protected:
    PlayerHub() : p(Locker()) {
        // Sent events are kept by the class and not by the world, so those from earlier tests
        // would still be there. Clearing after p is built also drops anything sent while the scene
        // loaded.
        mg::AnalyticsClient::ClearSentEvents();
        subs.push_back(player().OnLampStateChanged.Subscribe([this](bool lit) { lamp.push_back(lit); }));
        subs.push_back(player().OnHide.Subscribe([this](HideComponent* h) { hides.push_back(h); }));
    }
    PlayerController& player() { return *p.w.Find("Player")->GetComponent<PlayerController>(); }
    mg::Transform& body() { return p.w.Find("Player")->transform(); }

    mgtest::PlayerWorld p;
    // Declared after p, so the subscriptions are destroyed before the world that holds the player.
    std::vector<mg::Subscription> subs;
    std::vector<bool> lamp;
    std::vector<HideComponent*> hides;
};

struct DeathCase {
    DeathType type;
    // The text that the id of the analytics event must end with.
    const char* killer;
};

TEST(PlayerDeath, StopsThePlayerAndIsReportedOnceWithItsKiller) {
    const DeathCase cases[] = {{DeathType::Maulgrim, "Maulgrim"},
                               {DeathType::FearStatue, "Pazuzu"},
                               {DeathType::Maulgrim_Bed, "Maulgrim take out bed"},
                               {DeathType::Maulgrim_Locker, "Maulgrim take out cupboard"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.killer);
        mgtest::PlayerWorld world;
        mg::AnalyticsClient::ClearSentEvents();
        auto* dying = world.w.Find("Player")->GetComponent<PlayerController>();
        // Lights the lamp first, so that the later check shows Death putting it out.
        dying->SwitchLampState();
        dying->Death(c.type);
        world.w.Frames(2);
        EXPECT_FALSE(world.w.Find("Player")->GetComponent<FirstPersonController>()->enabled());
        EXPECT_FALSE(dying->LampActivated());
        // The count starts at zero in each case because PlayerWorld resets the device.
        EXPECT_EQ(mg::Device::vibrationCount(), 1);
        int caught = 0;
        // Goes through all events without stopping at the first match, so a death reported twice
        // would give a count of 2. The id is matched by its start, and the killer by its ending.
        for (const auto& e : mg::AnalyticsClient::SentEvents())
            if (e.eventId.rfind("EnemyCaught", 0) == 0) {
                ++caught;
                EXPECT_EQ(e.eventId.substr(e.eventId.size() - std::string(c.killer).size()), c.killer);
            }
        EXPECT_EQ(caught, 1);
        // Dead players do not walk.
        world.Stick(0.f, 1.f);
        world.w.Frames(30);
        // The stick is held for half a second, but the mover was disabled by the death, so z stays
        // at the start.
        EXPECT_NEAR(world.w.Find("Player")->transform().position().z, 0.f, 1e-3f);
    }
}

// The logical state and the listeners change at once, but the lamp object follows late when going
// out: it is still active after 0.3 seconds and inactive by 0.7.
TEST_F(PlayerHub, TheLampLightsAndGoesOutAndAnEmptyLampRefuses) {
    auto* lampObject = p.w.Find("Player/Camera/Lamp");
    EXPECT_FALSE(lampObject->activeSelf());
    player().SwitchLampState();
    EXPECT_TRUE(player().LampActivated());
    EXPECT_TRUE(lampObject->activeSelf());
    player().SwitchLampState();
    EXPECT_FALSE(player().LampActivated());
    EXPECT_EQ(lamp, (std::vector<bool>{true, false}));
    p.w.Seconds(0.3f);
    EXPECT_TRUE(lampObject->activeSelf()) << "the hand lowers it first";
    p.w.Seconds(0.4f);
    EXPECT_FALSE(lampObject->activeSelf());

    player().LampGassState(true, nullptr);
    player().SwitchLampState();
    EXPECT_FALSE(player().LampActivated());
    // A refused switch is not reported either, so the list keeps its two entries from before.
    EXPECT_EQ(lamp.size(), 2u);
}

TEST_F(PlayerHub, FindingTheLampTheFirstTimeWithoutListenersLogsTheError) {
    // PlayerHub subscribes to lamp state and hiding but not to the lamp being found, so the first
    // FindLamp has nobody to tell and logs the error. The second call is no longer a first find
    // and adds nothing.
    mg::LogCapture log;
    player().FindLamp();
    player().FindLamp();
    EXPECT_TRUE(player().LampFound());
    EXPECT_EQ(log.Count("Lamp found action is null!"), 1);
}

TEST_F(PlayerHub, HidingInALockerAndLeavingIt) {
    p.w.Frames(1);
    player().SwitchLampState();
    player().Interact();
    auto* locker = p.w.Find("Locker")->GetComponent<HideComponent>();
    // An assertion, because the checks below make no sense unless the player is inside this
    // locker.
    ASSERT_EQ(player().HidenObject(), locker);
    EXPECT_TRUE(locker->HidedSome());
    EXPECT_FALSE(player().Mover()->enabled());
    EXPECT_TRUE(player().Rotate()->Limited());
    EXPECT_NEAR(glm::distance(body().position(), locker->HideInPoint()->position()), 0.f, 1e-4f);
    EXPECT_EQ(lamp, (std::vector<bool>{true, false})) << "hiding puts the lamp out";
    // This is the source that also plays the running breath; the fixture assigns Player/Body as
    // _audioSource3.
    auto* heart = p.w.Find("Player/Body")->GetComponent<mg::AudioSource>();
    EXPECT_TRUE(heart->isPlaying());
    EXPECT_FLOAT_EQ(heart->volume, 3.f);

    // The view stays on the hiding place while inside, whatever it looks at.
    p.w.Frames(30);
    // The same call leaves the locker, since Interact acts on the hiding place while the player is
    // in one.
    player().Interact();
    EXPECT_EQ(player().HidenObject(), nullptr);
    EXPECT_FALSE(locker->HidedSome());
    EXPECT_TRUE(player().Mover()->enabled());
    EXPECT_FALSE(player().Rotate()->Limited());
    EXPECT_NEAR(glm::distance(body().position(), locker->HideOutPoint()->position()), 0.f, 1e-4f);
    EXPECT_FALSE(heart->loop);
    ASSERT_EQ(hides.size(), 2u);
    EXPECT_EQ(hides[0], locker);
    EXPECT_EQ(hides[1], nullptr) << "leaving reports no hiding place";
}

// The first Interact hides the player and the second tries to leave. With the enemy at 2.7 the
// second becomes a single shelter kill, and HidenObject stays set.
TEST_F(PlayerHub, LeavingWithTheEnemyCloseGetsThePlayerPulledOut) {
    auto& enemy = mgtest::AddStandIn<mgtest::StandInEnemy>(p.w.engine(), "Enemy");
    enemy.away = 2.7f;  // just within the pull-out reach
    const int& kills = enemy.shelterKills;
    p.w.Frames(1);
    player().Interact();
    player().Interact();
    EXPECT_EQ(kills, 1);
    EXPECT_NE(player().HidenObject(), nullptr) << "stays hidden until killed";
}

TEST_F(PlayerHub, FloorsAreCountedFromThePlayersHeight) {
    // The edges differ: 1 already belongs to floor 1, while 4.5 still does and floor 2 starts just
    // above it.
    const std::pair<float, int> cases[] = {{0.f, 0}, {0.99f, 0}, {1.f, 1}, {4.5f, 1}, {4.51f, 2}};
    auto* cc = p.w.Find("Player")->GetComponent<mg::CharacterController>();
    cc->SetEnabled(false);
    for (auto [y, floor] : cases) {
        // No frame runs between placing and asking, so the count has to come from the current
        // height and not from a value stored during an update.
        body().SetPosition({0.f, y, 0.f});
        EXPECT_EQ(player().InFloorCount(), floor) << y;
    }
}

TEST_F(PlayerHub, MonoHelperNoiseReachesThePlayerAndVibrates) {
    auto& enemy = mgtest::AddStandIn<mgtest::StandInEnemy>(p.w.engine(), "Enemy");
    // MakeNoize is given no player, so it has to reach the one in the running world by itself. One
    // call must give one noise and one vibration.
    MonoHelper().MakeNoize();
    EXPECT_EQ(enemy.noises, 1);
    EXPECT_EQ(mg::Device::vibrationCount(), 1);
}

}  // namespace
