/*
 * Plays out encounters between the player and the enemy in the TestHouse scene and checks
 * positions, mode flags, preferences and sent analytics events. Every test calls Start before
 * anything else touches the world; it fixes difficulty and seed, loads the house and fills the
 * player and enemy pointers that the helpers use. A test then teleports the two, moves the world
 * on by frames or seconds and reads the outcome. Kills are recognised by their EnemyCaught events,
 * and the game-over window is looked for about two seconds later.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "Core/ComplexityController.h"
#include "Core/EnemyBehaviourController.h"
#include "Enemy/EnemyController.h"
#include "Enemy/FearZone.h"
#include "Platform/AnalyticsClient/AnalyticsClient.h"
#include "Platform/Animation/Animator.h"
#include "Platform/Audio/AudioClip.h"
#include "Platform/Audio/AudioSource.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Random.h"
#include "Platform/Core/Time.h"
#include "Platform/Core/Transform.h"
#include "Platform/Device/Device.h"
#include "Platform/Navigation/NavMeshAgent.h"
#include "Platform/Physics/CharacterController.h"
#include "Platform/Preferences/Preferences.h"
#include "Platform/Preferences/PreferencesStore.h"
#include "Platform/UI/UISystem.h"
#include "Player/EventTrigger.h"
#include "Player/FirstPersonController.h"
#include "Player/HideComponent.h"
#include "Player/PlayerController.h"
#include "Player/PlayerInteraction.h"
#include "Support/MemoryPreferences.h"
#include "Support/TestWorld.h"
#include "UI/GameOverScreenUIController.h"
#include "World/InvolveDoor.h"

namespace {

const char* const kTestHouseHuntContextButton = "PlayScreen/Screen/Play/Interact";

// The shipped test house with its Maulgrim, started at a chosen difficulty and seed.
class TestHouseHunt : public ::testing::Test {
protected:
    // Difficulty, seed and, for ghost runs, the behaviour state are set before the house is
    // loaded, so that anything reading them during the load already sees them. The ASSERT checks
    // end only this method and not the calling test, which would go on with null pointers.
    void Start(GameQuality quality, std::uint64_t seed, bool ghost = false) {
        mg::Device::ResetForTests();
        mg::AnalyticsClient::ResetForTests();
        ComplexityController::SetComplexity(quality);
        mg::Random::Seed(seed);
        if (ghost) {
            // The mode object comes from a small scene of its own, loaded first, because the ghost
            // state is set on the controller's instance and that has to exist before the house
            // does.
            w.Load(
                "Mode",
                mg::Json::parse(
                    R"({"objects":[{"name":"Mode","components":[{"type":"EnemyBehaviourController"}]}]})"));
            EnemyBehaviourController::instance()->CurrentState = MaulgrimBehaviourEnum::Ghost;
        }
        mg::LogCapture log;
        ASSERT_NE(w.LoadNamed("TestHouse"), nullptr) << w.engine().failure();
        w.Frames(2);
        for (const auto& line : log.Lines())
            if (line.level == mg::LogLevel::Error) ADD_FAILURE() << "while loading: " << line.message;
        mg::Time::SetTimeScale(1.f);  // as after the loading screen's continue
        player = PlayerController::Instance();
        enemy = EnemyController::Instance();
        ASSERT_NE(player, nullptr);
        ASSERT_NE(enemy, nullptr);
        ASSERT_EQ(&enemy->gameObject(), w.Find("Enemy"));
    }

    // A missing object is reported with its path and gives null, while an object without the
    // component gives null silently; callers that use the result at once rely on both being there.
    template <class T>
    T* Get(const std::string& path) {
        mg::GameObject* g = w.Find(path);
        EXPECT_NE(g, nullptr) << path;
        return g ? g->GetComponent<T>() : nullptr;
    }
    mg::Vector3 At(const std::string& path) { return w.Find(path)->transform().position(); }
    // The doors start to open together and share one wait of 1.5 s, during which everything else
    // in the world moves on too.
    void OpenDoors(std::initializer_list<const char*> doors) {
        for (const char* d : doors)
            Get<InvolveDoor>(std::string("Doors/") + d)->OpenDoor();
        w.Seconds(1.5f);
    }

    void PlaceEnemy(mg::Vector3 at, float yaw) {
        auto* agent = enemy->Agent();
        // The agent is off while the transform is written and starts again from the new place, so
        // it does not go on steering from where it was.
        agent->SetEnabled(false);
        enemy->transform().SetPositionAndRotation(at, mg::Math::Euler(0.f, yaw, 0.f));
        agent->SetEnabled(true);
    }
    // Body and view onto `target`, as a teleport: the camera's pitch follows.
    void PlacePlayer(mg::Vector3 feet, mg::Vector3 target) {
        auto* cc = player->GetComponent<mg::CharacterController>();
        cc->SetEnabled(false);
        auto& body = player->transform();
        auto& camera = w.Find("Player/Camera")->transform();
        body.SetPosition(feet);
        // The aim runs from the camera's height, not from the feet. Yaw goes on the body and pitch
        // on the camera, with upward pitch negative. From x 11.5 to a target at x 8 on the same z,
        // d.x is -3.5 and d.z is 0, so the yaw is -90 degrees.
        const mg::Vector3 d = target - (feet + mg::Vector3(0.f, camera.localPosition().y, 0.f));
        body.SetLocalEulerAngles({0.f, glm::degrees(std::atan2(d.x, d.z)), 0.f});
        camera.SetLocalEulerAngles(
            {-glm::degrees(std::atan2(d.y, glm::length(mg::Vector2(d.x, d.z)))), 0.f, 0.f});
        cc->SetEnabled(true);
    }
    bool PressContext() {
        mg::GameObject* b = w.Find(kTestHouseHuntContextButton);
        if (!b || !b->activeInHierarchy()) return false;
        const bool pressed = mg::UISystem::Current()->PressWidget(*b) != nullptr;
        w.Frames(1);
        return pressed;
    }
    bool GameOverShown() {
        auto* window = Get<GameOverScreenUIController>("EndWindows/GameOver");
        return window && window->Screen() && window->Screen()->activeInHierarchy();
    }
    // Killers named in the death analytics, in order.
    std::vector<std::string> Killers() {
        std::vector<std::string> out;
        for (const auto& e : mg::AnalyticsClient::SentEvents())
            if (e.eventId.rfind("EnemyCaught:", 0) == 0)
                out.push_back(e.eventId.substr(e.eventId.rfind(':') + 1));
        return out;
    }
    int FailedLevels() {
        int n = 0;
        for (const auto& e : mg::AnalyticsClient::SentEvents())
            if (e.kind == mg::AnalyticsEvent::Kind::Progression &&
                e.status == mg::AnalyticsEvent::ProgressionStatus::Fail)
                ++n;
        return n;
    }
    // Runs until `done` holds or `seconds` pass; true when it held.
    template <class F>
    bool RunUntil(F done, float seconds, float dt = 1.f / 60.f) {
        // The condition is tested before each frame, so one that already holds costs no game time,
        // and once more after the last frame. At the default step, 8 s is about 480 frames.
        for (int i = 0; i < static_cast<int>(seconds / dt); ++i) {
            if (done()) return true;
            w.Frames(1, dt);
        }
        return done();
    }

    // Declared before the world, so the preferences are built first and destroyed last.
    mgtest::MemoryPreferences prefs;
    mgtest::TestWorld w;
    PlayerController* player = nullptr;
    EnemyController* enemy = nullptr;
};

// The study: the enemy by its west wall looking east, the keypad wall 3.5 m ahead of it, the hall
// behind it through the open study door.
const mg::Vector3 kEnemyInStudy{8.0f, 1.2f, 1.6f};
const mg::Vector3 kAheadOfIt{11.5f, 1.2f, 1.6f};
// This is 2.4 m behind the enemy, beyond the 1 m at which it would notice someone at its back.
const mg::Vector3 kBehindIt{5.6f, 1.2f, 1.6f};

TEST_F(TestHouseHunt, ChasedDownInTheStudyTheGameOverWindowFollowsTheKill) {
    Start(GameQuality::Normal, 11);
    PlaceEnemy(kEnemyInStudy, 90.f);
    PlacePlayer(kAheadOfIt, kEnemyInStudy + mg::Vector3(0.f, 1.6f, 0.f));
    ASSERT_TRUE(RunUntil([&] { return !Killers().empty(); }, 8.f)) << "never caught";
    EXPECT_EQ(Killers(), (std::vector<std::string>{"Maulgrim"}));
    EXPECT_EQ(FailedLevels(), 1);
    EXPECT_EQ(mg::Preferences::GetInt("DeathCount"), 1);
    EXPECT_TRUE(enemy->IsFreezed()) << "it stays where it struck";
    EXPECT_FALSE(player->Mover()->enabled());
    // Checked at the moment of the kill and again 2.1 s later: the window has to appear in
    // between, not at once.
    EXPECT_FALSE(GameOverShown()) << "blood first";
    w.Seconds(2.1f);
    EXPECT_TRUE(GameOverShown());
}

// The place is both the object's name under Furniture and the test's suffix; killer is the name
// the analytics give for being pulled out of that place.
struct HidingCase {
    const char* place;
    mg::Vector3 standAt;
    const char* killer;
};

class TestHouseHiding : public TestHouseHunt, public ::testing::WithParamInterface<HidingCase> {};

// Seen upstairs, the player dives into the hiding place; the enemy goes to its out point, waits out
// its look-around and rolls: at Insane with this seed it pulls the player out.
TEST_P(TestHouseHiding, HidingWhileChasedTheEnemySearchesTheHideOutAndPullsThePlayerOut) {
    const HidingCase& c = GetParam();
    Start(GameQuality::Insane, 5);
    const std::string path = std::string("Furniture/") + c.place;
    auto* hide = Get<HideComponent>(path);
    PlaceEnemy({11.0f, 4.6f, 5.5f}, -120.f);
    PlacePlayer(c.standAt, At(path) + mg::Vector3(0.f, 0.4f, 0.f));
    // Waits until the noticing stage is over and the chase is on, because hiding has to happen
    // while the enemy is already after the player.
    ASSERT_TRUE(RunUntil([&] { return enemy->IsDetectPlayer() && !enemy->IsNoticing(); }, 3.f));
    ASSERT_EQ(player->Interaction()->GetHideComponent(), hide);
    ASSERT_TRUE(PressContext());
    ASSERT_EQ(player->HidenObject(), hide);

    w.Frames(2);
    EXPECT_TRUE(enemy->IsWatchHiding());
    EXPECT_TRUE(enemy->IsSearching());
    EXPECT_EQ(enemy->LastPlayerPosition(), hide->HideOutPoint()->position())
        << "it goes to the hide-out point";
    EXPECT_TRUE(Killers().empty());

    ASSERT_TRUE(RunUntil([&] { return !Killers().empty(); }, 15.f)) << "never pulled out";
    EXPECT_EQ(Killers(), (std::vector<std::string>{c.killer}));
    // The kill has to happen at the hide-out point, not from wherever the enemy stood when the
    // player hid.
    EXPECT_LT(mg::Math::Distance(enemy->transform().position(), hide->HideOutPoint()->position()), 1.f);
    EXPECT_EQ(mg::Preferences::GetInt("DeathCount"), 0) << "only kills in the open count";
    w.Seconds(2.1f);
    EXPECT_TRUE(GameOverShown());
}

INSTANTIATE_TEST_SUITE_P(
    LockerAndBed, TestHouseHiding,
    ::testing::Values(HidingCase{"Locker", {8.4f, 4.6f, 4.2f}, "Maulgrim take out cupboard"},
                      HidingCase{"Bed", {8.6f, 4.6f, 1.4f}, "Maulgrim take out bed"}),
    [](const auto& info) { return std::string(info.param.place); });

struct SightCase {
    const char* name;
    mg::Vector3 playerAt;
    bool noticed;
};

class TestHouseSight : public TestHouseHunt, public ::testing::WithParamInterface<SightCase> {};

// Normal: 12 m within 60 degrees of its nose, 1 m behind it.
TEST_P(TestHouseSight, APlayerAheadIsNoticedAfterTheDetectDelayAndChasedOneBehindIsNot) {
    const SightCase& c = GetParam();
    Start(GameQuality::Normal, 3);
    // With the study door open, the player in the hall goes unnoticed because of direction and
    // distance and not because a door is in the way.
    OpenDoors({"StudyDoor"});
    PlaceEnemy(kEnemyInStudy, 90.f);
    PlacePlayer(c.playerAt, c.playerAt + mg::Vector3(0.f, 1.6f, 1.f));
    w.Frames(1);
    const float delay = enemy->DelayWhenDetect();
    ASSERT_FLOAT_EQ(delay, 1.f);
    if (!c.noticed) {
        w.Seconds(3.f);
        EXPECT_FALSE(enemy->IsDetectPlayer());
        EXPECT_FALSE(enemy->IsNoticing());
        return;
    }
    EXPECT_TRUE(enemy->IsNoticing());
    const mg::Vector3 start = enemy->transform().position();
    // The checks straddle the 1 s delay: about 0.9 s in it still stares, and about 1.4 s in it has
    // had some 0.4 s to come at least 0.3 m nearer.
    w.Seconds(delay - 0.1f);
    EXPECT_TRUE(enemy->IsNoticing()) << "it stands and stares";
    EXPECT_LT(mg::Math::Distance(enemy->transform().position(), start), 0.05f);
    w.Seconds(0.5f);
    EXPECT_FALSE(enemy->IsNoticing());
    EXPECT_TRUE(enemy->IsDetectPlayer());
    EXPECT_LT(mg::Math::Distance(enemy->transform().position(), c.playerAt),
              mg::Math::Distance(start, c.playerAt) - 0.3f)
        << "it comes for the player";
}

INSTANTIATE_TEST_SUITE_P(Normal, TestHouseSight,
                         ::testing::Values(SightCase{"Ahead", kAheadOfIt, true},
                                           SightCase{"Behind", kBehindIt, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The statue in the living room's corner against the player's lamp.
TEST_F(TestHouseHunt, TheStatueKillsInTheDarkButNotByLampLight) {
    Start(GameQuality::Normal, 1);
    // The enemy is switched off so that it cannot make the kill in place of the zone.
    enemy->Deactivate();
    auto* zone = Get<FearZone>("FearZone");
    const mg::Vector3 statue = At("FearZone/Statue");
    const mg::Vector3 corner = statue + mg::Vector3(1.0f, 0.f, -0.9f);
    const mg::Vector3 outside{2.0f, 1.2f, 2.5f};

    // The play screen listens for the lamp in the game; here the test does.
    int lampsFound = 0;
    auto found = player->OnLampFound.Subscribe([&] { ++lampsFound; });
    player->FindLamp();
    EXPECT_EQ(lampsFound, 1);
    player->SwitchLampState();
    ASSERT_TRUE(player->LampActivated());
    PlacePlayer(corner, statue);
    w.Frames(2);
    EXPECT_TRUE(zone->PlayerInZone());
    EXPECT_FALSE(zone->DeathTimerRunning()) << "the lamp keeps it off";
    // Four seconds is longer than the kill in the dark takes below, so the lamp has to hold the
    // timer off and not just slow it.
    w.Seconds(4.f);
    EXPECT_TRUE(Killers().empty());

    // The lamp goes out while the player is outside, so the timer has to start from a fresh entry
    // in the dark.
    PlacePlayer(outside, statue);
    w.Frames(2);
    player->SwitchLampState();
    ASSERT_FALSE(player->LampActivated());
    PlacePlayer(corner, statue);
    w.Frames(2);
    EXPECT_TRUE(zone->DeathTimerRunning());
    // With the two frames before, the checks fall at about 2.83 s and 3.13 s after entry, and the
    // kill has to come between them.
    w.Seconds(2.8f);
    EXPECT_TRUE(Killers().empty());
    w.Seconds(0.3f);
    EXPECT_EQ(Killers(), (std::vector<std::string>{"Pazuzu"}));
    w.Seconds(2.1f);
    EXPECT_TRUE(GameOverShown());
}

// The enemy walks the hall to its way point over the trap; the trap's volume reports it and the
// chapter's part (played here) holds it for the chapter's eight seconds.
TEST_F(TestHouseHunt, OnItsPatrolTheEnemyStepsIntoTheTrapAndStaysFrozenForItsTime) {
    constexpr float kTrapTime = 8.f;
    Start(GameQuality::Normal, 2);
    PlacePlayer({10.5f, 4.6f, 5.0f}, {10.5f, 5.0f, 6.0f});  // upstairs, well out of it
    PlaceEnemy({6.0f, 1.2f, 6.4f}, 180.f);
    std::vector<mg::Ref<mg::GameObject>> route;
    for (const char* p : {"P2", "P3"})
        route.emplace_back(w.Find(std::string("EnemyWayPoints/") + p));
    enemy->ChangeWayPoints(route, false);
    // These 1.5 s pass before the subscription below, so the enemy has to need longer than that to
    // reach the trap.
    OpenDoors({"StudyDoor"});

    auto* volume = w.Find("Trap/Volume");
    double trappedAt = -1.0;
    // Other triggers the enemy enters can report here too, so the volume is compared, and only its
    // first entry counts; HitTrap is then called in place of the chapter.
    auto sub = EventTrigger::OnEnemyEnter().Subscribe([&](EventTrigger* t) {
        if (&t->gameObject() != volume || trappedAt >= 0.0) return;
        trappedAt = mg::Time::time();
        EnemyController::Instance()->HitTrap();
    });
    ASSERT_TRUE(RunUntil([&] { return trappedAt >= 0.0; }, 10.f)) << "it never reached the trap";
    EXPECT_EQ(mg::Preferences::GetInt("TrapHit"), 1);
    EXPECT_EQ(Get<mg::AudioSource>("Trap/Volume")->clip->path(), "sounds/enemy/trap_snap.ogg");
    EXPECT_TRUE(Get<mg::AudioSource>("Trap/Volume")->isPlaying()) << "the jaws snap";
    EXPECT_LT(glm::length(mg::Vector2(enemy->transform().position().x - volume->transform().position().x,
                                      enemy->transform().position().z - volume->transform().position().z)),
              0.8f);
    EXPECT_TRUE(enemy->IsFreezed());
    // The agent brakes over a stride; from then on it does not stir.
    w.Seconds(0.5f);
    const mg::Vector3 caught = enemy->transform().position();
    // 0.5 s and 7.3 s make 7.8 s, just short of the eight; the 0.2 s below completes them before
    // the test itself calls LeaveTrap.
    w.Seconds(kTrapTime - 0.7f);
    EXPECT_TRUE(enemy->IsFreezed());
    EXPECT_LT(mg::Math::Distance(enemy->transform().position(), caught), 0.01f) << "held fast";

    w.Seconds(0.2f);
    volume->SetActive(false);  // the trap works once
    enemy->LeaveTrap();
    w.Seconds(3.f);
    EXPECT_FALSE(enemy->IsFreezed());
    EXPECT_GT(mg::Math::Distance(enemy->transform().position(), caught), 1.f) << "and walks on";
}

TEST_F(TestHouseHunt, InGhostModeItNeverSeesNorHearsThePlayer) {
    Start(GameQuality::Insane, 4, true);
    EXPECT_TRUE(enemy->IsBlind());
    PlaceEnemy(kEnemyInStudy, 90.f);
    PlacePlayer(kAheadOfIt - mg::Vector3(1.f, 0.f, 0.f), kEnemyInStudy + mg::Vector3(0.f, 1.6f, 0.f));
    // Checked on each of the 300 frames, with a noise made before each, so that even a detection
    // lasting one frame fails the test.
    for (int i = 0; i < 5 * 60; ++i) {
        player->MakeNoize(false);
        w.Frames(1);
        ASSERT_FALSE(enemy->IsDetectPlayer()) << "frame " << i;
        ASSERT_FALSE(enemy->IsSearching()) << "frame " << i;
    }
    EXPECT_TRUE(Killers().empty());
}

}  // namespace
