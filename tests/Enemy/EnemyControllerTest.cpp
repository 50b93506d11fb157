/*
 * Runs the enemy through whole situations, from sight, hearing and chase to hiding places, traps,
 * wards, patrol and doors, and checks its state and timing. A test builds a world, places enemy
 * and player by hand, steps frames of 1/60 s and reads the enemy's flags, its animator, the stored
 * preferences and the recorded deaths. Table cases get a fresh world so that one run's state
 * cannot leak into the next. Since thinking happens in frames, a placement or noise made between
 * two frames is judged in the next one, and several tests depend on that order.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Core/CaptionFeed.h"
#include "Core/GameServices.h"
#include "Enemy/EnemyController.h"
#include "Enemy/EnemyControllerFixture.h"
#include "Platform/Animation/Animator.h"
#include "Platform/Audio/AudioSource.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Random.h"
#include "Platform/Core/Time.h"
#include "Platform/Core/Transform.h"
#include "Platform/Navigation/NavMeshAgent.h"
#include "Platform/Preferences/Preferences.h"
#include "Platform/SceneData/SceneLoader.h"
#include "Player/FirstPersonController.h"
#include "Player/HideComponent.h"
#include "Player/PlayerController.h"
#include "Player/PlayerInteraction.h"
#include "Player/PlayerRotate.h"
#include "World/InvolveDoor.h"

namespace {

using mg::Vector3;
using mgtest::EnemySetup;
using mgtest::EnemyWorld;

// Times are compared with a slack of two of these, about 0.033 s, because an event can only be
// noticed on a frame boundary.
constexpr float kEnemyControllerFrame = 1.f / 60.f;

// Height is left out on purpose: way points, noises and the eye may lie at other heights than the
// enemy's feet, and the tests ask about distance walked over the floor.
float EnemyControllerFlat(const Vector3& a, const Vector3& b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

const char* QualityName(GameQuality q) {
    return q == GameQuality::Normal ? "Normal" : q == GameQuality::Hard ? "Hard" : "Insane";
}

// Runs frames until `done` holds or `seconds` pass; true when it held.
template <class Pred>
bool EnemyControllerRunUntil(EnemyWorld& world, Pred done, float seconds) {
    // The cast rounds down, so a limit of 6 s is about 360 frames and may come out one short.
    const int frames = static_cast<int>(seconds / kEnemyControllerFrame);
    for (int i = 0; i < frames; ++i) {
        // The condition is tested before a frame is spent, so a state that already holds costs no
        // time.
        if (done()) return true;
        world.Frames(1);
    }
    // The last frame run may be the one that fulfils the condition, so it is asked once more.
    return done();
}

// Patrols a few frames with the player out of reach, so the next detection passes the detect delay.
void WarmUp(EnemyWorld& world) {
    world.Frames(10);
}

TEST(EnemyControllerTest, TakesItsTuningFromTheDifficultyButKeepsItsOwnDetectDelay) {
    struct Case {
        GameQuality quality;
        float detect, back, angle, dead, noise, chance;
    };
    const Case cases[] = {
        {GameQuality::Normal, 12, 1, 60, 2.5f, 10, 25},
        {GameQuality::Hard, 15, 2, 90, 2.6f, 12, 45},
        {GameQuality::Insane, 20, 5, 180, 2.8f, 18, 75},
    };
    // The difficulty is read when the world is built, so each row needs a world of its own.
    for (const Case& c : cases) {
        SCOPED_TRACE(QualityName(c.quality));
        EnemyWorld world({.quality = c.quality});
        auto& e = world.enemy();
        EXPECT_FLOAT_EQ(e.DistanceDetect(), c.detect);
        EXPECT_FLOAT_EQ(e.DistanceDetectWhenPlayerBack(), c.back);
        EXPECT_FLOAT_EQ(e.DetectAngle(), c.angle);
        EXPECT_FLOAT_EQ(e.DeadDistance(), c.dead);
        EXPECT_FLOAT_EQ(e.DistanceDetectNoize(), c.noise);
        EXPECT_FLOAT_EQ(e.GetOutChance(), c.chance);
        EXPECT_FLOAT_EQ(e.LookAroundTime(), 4.f);
        EXPECT_FLOAT_EQ(e.DelayWhenDetect(), 1.f) << "the table's DetectDelay is not copied";
        // The player starts at (-20, -20), about 28 units from the enemy and outside even the
        // widest range of 20, so nothing has been detected yet and the key must be absent.
        EXPECT_FALSE(mg::Preferences::HasKey("DetectPlayer"));
    }
}

// The distance that counts is from the eye point, 1.8 above the feet, to the player's feet.
TEST(EnemyControllerTest, SeesInFrontWithinItsRangeAndBehindOnlyCloserThanItsBackRange) {
    struct Case {
        GameQuality quality;
        float along;  // flat distance; negative is behind the enemy
        bool seen;
    };
    // Rows without a figure follow the same sum: at 14.5 the distance is the root of 14.5² + 1.8²,
    // or 14.61, within Hard's 15, while 15.5 gives 15.60 and is missed.
    const Case cases[] = {
        {GameQuality::Normal, 11.f, true},    // 11.15 <= 12
        {GameQuality::Normal, 12.5f, false},  // 12.63
        {GameQuality::Normal, -0.7f, false},  // 1.93: the back range of 1 is inside the enemy's own height
        {GameQuality::Normal, -5.f, false},   {GameQuality::Hard, 14.5f, true},
        {GameQuality::Hard, 15.5f, false},    {GameQuality::Hard, -0.7f, true},  // 1.93 < 2
        {GameQuality::Hard, -1.5f, false},                                       // 2.34
        {GameQuality::Insane, 19.f, true},    {GameQuality::Insane, 20.5f, false},
        {GameQuality::Insane, -10.f, true},  // a sight angle of 180 sees all round
        {GameQuality::Insane, -20.5f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(QualityName(c.quality)) + " at " + std::to_string(c.along));
        EnemyWorld world({.quality = c.quality});
        WarmUp(world);
        auto& e = world.enemy();
        // The warm-up has let the enemy walk and turn, so it is put back at the origin facing +Z;
        // otherwise the distances in the table would not hold.
        world.PlaceEnemy({0, 0, 0});
        world.PlacePlayer({0, 0, c.along});
        world.Frames(1);
        EXPECT_EQ(e.IsDetectPlayer(), c.seen);
        // A miss has to last: five more frames must bring no late detection, no noticing and no
        // clue.
        if (!c.seen) {
            world.Frames(5);
            EXPECT_FALSE(e.IsDetectPlayer());
            EXPECT_FALSE(e.IsNoticing());
            EXPECT_EQ(e.Clue(), HuntClue::None);
            continue;
        }
        // The clue depends on the side the player is on, not on the sight angle. Insane at -10 is
        // seen because the angle covers everything, yet still counts as seen behind.
        EXPECT_EQ(e.Clue(), c.along > 0.f ? HuntClue::SeenAhead : HuntClue::SeenBehind);
        EXPECT_TRUE(e.IsNoticing());
        EXPECT_EQ(mg::Preferences::GetInt("DetectPlayer"), 1);
        // These frames follow the one that detected the player: 57 of them are 0.95 s, inside the
        // delay of one second, and five more make 1.03 s, just past it.
        world.Frames(57);
        EXPECT_TRUE(e.IsNoticing()) << "still inside the 1 s detect delay";
        EXPECT_TRUE(e.Agent()->isStopped);
        EXPECT_FALSE(world.body().GetBool("Patroling"));
        world.Frames(5);
        EXPECT_FALSE(e.IsNoticing());
        EXPECT_TRUE(e.IsDetectPlayer());
        // The agent's destination shows that it is pursuing, without waiting for it to cover any
        // ground.
        EXPECT_LT(EnemyControllerFlat(e.Agent()->destination(), world.player().transform().position()), 0.5f)
            << "chasing along a path to the player";
    }
}

TEST(EnemyControllerTest, HearsNoiseOnlyInsideTheHearingRange) {
    struct Case {
        GameQuality quality;
        float offset;  // from the hearing range
        bool heard;
    };
    // An offset of 0 is not heard, so the comparison is strict. For Normal, with a range of 10, a
    // noise at 9.5 is heard and those at 10 and 10.5 are not.
    const Case cases[] = {
        {GameQuality::Normal, -0.5f, true}, {GameQuality::Normal, 0.f, false},
        {GameQuality::Normal, 0.5f, false}, {GameQuality::Hard, -0.5f, true},
        {GameQuality::Hard, 0.f, false},    {GameQuality::Insane, -0.5f, true},
        {GameQuality::Insane, 0.f, false},  {GameQuality::Insane, 0.5f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(QualityName(c.quality)) + " offset " + std::to_string(c.offset));
        EnemyWorld world({.quality = c.quality});
        WarmUp(world);
        auto& e = world.enemy();
        world.PlaceEnemy({0, 0, 0});
        world.Frames(1);
        // Frozen, the eye point stays put; the noise is still remembered.
        e.Deactivate();
        const Vector3 eye = e.RayPosition();
        // The eye must be exactly on the z axis: with x at 0 and the player raised to eye height,
        // the distance below is the plain difference in z, with no rounding at the border.
        ASSERT_EQ(eye.x, 0.f);
        ASSERT_EQ(eye.z, 0.f);
        const float distance = e.DistanceDetectNoize() + c.offset;
        world.PlacePlayer({0.f, eye.y, -distance});
        world.player().MakeNoize(false);
        EXPECT_EQ(e.IsSearching(), c.heard);
        EXPECT_EQ(e.Clue(), c.heard ? HuntClue::HeardNoise : HuntClue::None);
        // Unheard noises leave nothing to walk to, so the rest applies to the heard rows.
        if (!c.heard) continue;
        EXPECT_EQ(e.LastPlayerPosition(), world.player().transform().position());
        // Woken up, it goes to where the noise was.
        const Vector3 noise{0.f, 0.f, -distance};
        // The player is taken far away before the enemy wakes, so what it walks to can only be the
        // remembered noise, not the sight of the player.
        world.PlacePlayer({-20, 0, -20});
        const float before = EnemyControllerFlat(e.transform().position(), noise);
        e.Activate();
        world.Seconds(1.f);
        // The noise lies behind it, so the second allowed here includes the turn as well as the
        // walk.
        EXPECT_LT(EnemyControllerFlat(e.transform().position(), noise), before - 1.5f);
    }
}

TEST(EnemyControllerTest, GhostModeNeitherSeesNorHears) {
    EnemyWorld world({.ghost = true});
    auto& e = world.enemy();
    EXPECT_TRUE(e.IsBlind());
    EXPECT_FALSE(e.NoizeDetecting());
    WarmUp(world);
    world.PlaceEnemy({0, 0, 0});
    // Four units straight ahead is well inside Normal's range of 12, so an enemy that could see
    // would detect the player at once.
    world.PlacePlayer({0, 0, 4});
    const Vector3 start = e.transform().position();
    // Two seconds of frames with a noise after each one, so a single frame that looked or listened
    // would be caught.
    for (int i = 0; i < 120; ++i) {
        world.Frames(1);
        world.player().MakeNoize(false);
        ASSERT_FALSE(e.IsDetectPlayer());
        ASSERT_FALSE(e.IsSearching());
    }
    EXPECT_GT(EnemyControllerFlat(e.transform().position(), start), 2.f) << "it patrols on";
    EXPECT_TRUE(world.deaths.empty());
}

TEST(EnemyControllerTest, ChaseEndsInTheBlowThatKillsThePlayer) {
    struct Case {
        const char* label;
        float playerYaw;       // 180 faces the enemy coming from behind
        int deathCountBefore;  // -1: no key
        int deathCountAfter;
        bool turnCutShort = false;
    };
    const Case cases[] = {
        {"turned away, first death", 0.f, -1, 1},
        {"facing the enemy", 180.f, 10, 11},
        {"count already at its limit", 0.f, 50, 50},
        {"the player's turn is cut short", 0.f, 1, 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EnemyWorld world;
        // The count is stored before the kill, which adds to it. A row with -1 writes nothing and
        // so covers a profile without the key, where the first death must give 1.
        if (c.deathCountBefore >= 0) mg::Preferences::SetInt("DeathCount", c.deathCountBefore);
        std::vector<DeathType> hits;
        // Subscribed before the enemy gets near the player, so a second or too early hit would
        // show up in the list.
        auto sub = world.enemy().OnHitPlayer.Subscribe([&hits](DeathType t) { hits.push_back(t); });
        WarmUp(world);
        auto& e = world.enemy();
        world.PlaceEnemy({0, 0, 0});
        world.PlacePlayer({0, 0, 6}, c.playerYaw);
        // Freezing marks the moment of the kill. The 6 s have to cover the detect delay of one
        // second and the run over the six units between them.
        ASSERT_TRUE(EnemyControllerRunUntil(
            world, [&] { return e.IsFreezed(); }, 6.f))
            << "the chase never ended";
        const double killed = mg::Time::time();
        EXPECT_LE(EnemyControllerFlat(e.transform().position(), world.player().transform().position()),
                  e.DeadDistance());
        EXPECT_FALSE(world.player().Mover()->enabled()) << "controls are taken at the kill";
        // Stopping the turn partway means the player never finishes facing the enemy, so the blow
        // must come from the time limit instead.
        if (c.turnCutShort) world.player().Rotate()->CancelRotateTo();
        ASSERT_TRUE(EnemyControllerRunUntil(
            world, [&] { return !world.deaths.empty(); }, 5.f));
        ASSERT_EQ(hits.size(), 1u);
        EXPECT_EQ(hits[0], DeathType::Maulgrim);
        ASSERT_EQ(world.deaths.size(), 1u);
        EXPECT_EQ(world.deaths[0].killer, "Maulgrim");
        EXPECT_EQ(e.KillClue(), HuntClue::SeenAhead) << "the window is told what started the chase";
        // Measured from the kill to the death event: 0.65 s if the player already faces the enemy,
        // 3 + 0.65 s if the turn never finishes, and something above 0.65 s for a normal turn.
        const double blow = world.deaths[0].time - killed;
        if (c.playerYaw == 180.f)
            EXPECT_NEAR(blow, 0.65, 2 * kEnemyControllerFrame)
                << "no turn needed: the blow lands 0.65 s after the kill";
        else if (c.turnCutShort)
            EXPECT_NEAR(blow, 3.65, 2 * kEnemyControllerFrame) << "struck anyway 3 s after the kill";
        else
            EXPECT_GT(blow, 0.65 + 2 * kEnemyControllerFrame)
                << "the player is turned to face the enemy first";
        // Either of two attacks may be picked, so the test accepts both instead of depending on
        // the random draw.
        EXPECT_TRUE(world.body().IsTriggerSet("AttackDownward") ||
                    world.body().IsTriggerSet("AttackBackhand"));
        EXPECT_EQ(mg::Preferences::GetInt("DeathCount"), c.deathCountAfter);
        // Two more seconds with both still within reach must not bring a second death.
        world.Seconds(2.f);
        EXPECT_TRUE(e.IsFreezed()) << "it stays frozen after a kill";
        EXPECT_EQ(world.deaths.size(), 1u);
    }
}

// The player hides while chased; the enemy searches the hide-out point, looks around, then rolls.
TEST(EnemyControllerTest, PullsAWatchedPlayerOutOfABedOrALockerButNeverSearchesATable) {
    struct Case {
        const char* label;
        HidenObjectName kind;
        bool rollKills;
        const char* killer;  // empty: survives
        double deathAt;
    };
    const Case cases[] = {
        {"bed, unlucky roll", HidenObjectName::Bad, true, "Maulgrim take out bed", 0.6},
        {"locker, unlucky roll", HidenObjectName::Shelf, true, "Maulgrim take out cupboard", 1.2},
        {"bed, lucky roll", HidenObjectName::Bad, false, "", 0},
        {"table, never rolled", HidenObjectName::Table, true, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Half the collider's height, so that the hiding place stands on the floor.
        const float height = c.kind == HidenObjectName::Bad ? 0.25f : 1.f;
        // With the hiding place at x 3 and z 7 its out point is one unit to -X, at (2, 0, 7). That
        // is where the search has to lead.
        EnemyWorld world({.quality = GameQuality::Insane,
                          .extraObjects = {mgtest::HidingPlaceObject("Hide", c.kind, {3.f, height, 7.f})}});
        WarmUp(world);
        auto& e = world.enemy();
        auto& hide = world.hide("Hide");
        world.PlaceEnemy({0, 0, 0});
        world.PlacePlayer({0, 0, 6});
        // Waits for the real chase, not just the detection: hiding during the detect delay would
        // be another situation.
        ASSERT_TRUE(EnemyControllerRunUntil(
            world, [&] { return e.IsDetectPlayer() && !e.IsNoticing(); }, 3.f));
        hide.Hide(world.player().transform());
        ASSERT_EQ(world.player().HidenObject(), &hide);
        // The enemy learns of the hiding in its next frame. It drops the detection but keeps the
        // knowledge that it watched, and searches at the out point rather than at the player.
        world.Frames(1);
        EXPECT_FALSE(e.IsDetectPlayer());
        EXPECT_TRUE(e.IsWatchHiding());
        EXPECT_TRUE(e.IsSearching());
        EXPECT_EQ(e.LastPlayerPosition(), hide.HideOutPoint()->position());
        // Kept now because the roll further down depends on the distance from which the hiding was
        // watched.
        const float watched = e.WatchingDistance();
        EXPECT_GT(watched, 1.f);

        // The idle stance comes on when the enemy arrives and goes off when it has looked around,
        // so the two waits bracket the whole look.
        ASSERT_TRUE(EnemyControllerRunUntil(
            world, [&] { return e.IdleStance; }, 10.f))
            << "never reached the hide-out point";
        EXPECT_LT(EnemyControllerFlat(e.transform().position(), hide.HideOutPoint()->position()), 0.5f);
        ASSERT_TRUE(EnemyControllerRunUntil(
            world, [&] { return !e.IdleStance; }, 6.f));

        // Seed each frame so the roll, the first draw of its frame, comes out as the case wants.
        const float chance = e.GetOutChance() - 0.5f * watched;
        std::uint64_t seed = 1;
        // Tries seeds until the first draw falls on the wanted side. Both sides are common,
        // roughly seven draws in ten against three, so this ends quickly.
        for (;; ++seed) {
            mg::Random::Seed(seed);
            const float r = mg::Random::Range(0.f, 100.f);
            if ((r <= chance) == c.rollKills) break;
        }
        bool rolled = false;
        // The frame of the roll is not known in advance, hence the same seed before each of up to
        // 180 frames, three seconds. A kill shows as freezing, a survival as the roll being marked
        // done.
        for (int i = 0; i < 180 && !rolled; ++i) {
            mg::Random::Seed(seed);
            world.Frames(1);
            rolled = e.IsFreezed() || e.ShelterKillChanceDone();
        }
        // The table row uses a seed that would kill, so a survival here means that no roll took
        // place and not that it was a lucky one.
        if (c.kind == HidenObjectName::Table) {
            EXPECT_FALSE(rolled);
            EXPECT_TRUE(e.IsWatchHiding());
            EXPECT_TRUE(world.deaths.empty());
            // Leaving with the enemy close still gets the player pulled out, by the bed scene.
            world.PlaceEnemy(hide.HideOutPoint()->position());
            ASSERT_EQ(GameServices::Enemy().Get(), &e) << "the enemy serves while it is in the scene";
            // The caller's condition for the pull-out is asserted first, so a failure further down
            // cannot be blamed on the enemy standing too far off.
            ASSERT_TRUE(e.IsInDistanceTo(world.player().transform(), 2.7f));
            GameServices::Enemy().Get()->MaulgrimKillOnShelter();
            const double start = mg::Time::time();
            ASSERT_TRUE(EnemyControllerRunUntil(
                world, [&] { return !world.deaths.empty(); }, 2.f));
            EXPECT_EQ(world.deaths[0].killer, "Maulgrim take out bed");
            EXPECT_NEAR(world.deaths[0].time - start, 0.6, 2 * kEnemyControllerFrame);
            EXPECT_EQ(e.KillClue(), HuntClue::CaughtLeavingHiding);
            continue;
        }
        ASSERT_TRUE(rolled);
        if (!c.rollKills) {
            EXPECT_TRUE(e.ShelterKillChanceDone());
            EXPECT_FALSE(e.IsFreezed());
            // The seed that spared the player is no longer renewed here, so a repeated roll would
            // draw other numbers and could kill.
            world.Seconds(3.f);
            EXPECT_TRUE(world.deaths.empty()) << "one roll per hiding";
            EXPECT_TRUE(e.ShelterKillChanceDone());
            continue;
        }
        const double start = mg::Time::time();
        EXPECT_FALSE(e.IsWatchHiding());
        if (c.kind == HidenObjectName::Bad) {
            EXPECT_TRUE(world.body().IsTriggerSet("GetOutOfBad"));
            // A bed's animator sits on its separate frame object, while a locker carries its own.
            // This is why the two branches look in different places.
            auto* frame = world.w.Find("Hide/Frame")->GetComponent<mg::Animator>();
            // The checks at 0.15 s and 0.25 s enclose the moment at 0.2 s when the lift is
            // triggered.
            world.Seconds(0.15f);
            EXPECT_FALSE(frame->IsTriggerSet("Up"));
            world.Seconds(0.1f);
            EXPECT_TRUE(frame->IsTriggerSet("Up")) << "the bed lifts at 0.2 s";
            EXPECT_FLOAT_EQ(frame->speed, 1.f);
        } else {
            EXPECT_TRUE(world.body().IsTriggerSet("GetOutOfLocker"));
            // The flag is still set right after the roll, which shows that the door opens later
            // through a timer and not with the kill itself.
            auto* door = world.w.Find("Hide")->GetComponent<mg::Animator>();
            EXPECT_TRUE(door->GetBool("Hide"));
            world.Seconds(0.12f);
            EXPECT_FALSE(door->GetBool("Hide")) << "the locker opens at 0.1 s";
            EXPECT_FLOAT_EQ(door->speed, 2.6f);
        }
        ASSERT_TRUE(EnemyControllerRunUntil(
            world, [&] { return !world.deaths.empty(); }, 2.f));
        EXPECT_EQ(world.deaths[0].killer, c.killer);
        // Counted from the frame of the roll, so the bed kills after 0.6 s and the locker, which
        // has a longer scene, after 1.2 s.
        EXPECT_NEAR(world.deaths[0].time - start, c.deathAt, 2 * kEnemyControllerFrame);
        EXPECT_EQ(e.KillClue(), HuntClue::SearchedHiding) << "it watched the player hide";
        world.Seconds(1.f);
        EXPECT_EQ(world.deaths.size(), 1u);
        EXPECT_TRUE(e.IsFreezed());
    }
}

TEST(EnemyControllerTest, LosingThePlayerBehindAWallSendsItToWhereThePlayerWasThenBackOnPatrol) {
    // The wall spans x from -3 to 3 at z 4 and is 3 high, above the enemy's eye at 1.8. It hides a
    // player at (0, 0, 7) but not one at (2, 0, 3).
    mg::Json wall = {{"name", "Wall"},
                     {"position", {0, 1.5, 4}},
                     {"components", {{{"type", "BoxCollider"}, {"size", {6, 3, 0.2}}}}}};
    EnemyWorld world({.extraObjects = {wall}});
    WarmUp(world);
    auto& e = world.enemy();
    world.PlaceEnemy({0, 0, 0});
    // In front of the wall and about 34 degrees off the enemy's nose, so the player is seen before
    // the jump.
    world.PlacePlayer({2, 0, 3});
    ASSERT_TRUE(EnemyControllerRunUntil(
        world, [&] { return e.IsDetectPlayer() && !e.IsNoticing(); }, 3.f));
    const Vector3 vanished{0, 0, 7};
    world.PlacePlayer(vanished);
    world.Frames(1);
    EXPECT_FALSE(e.IsDetectPlayer());
    EXPECT_TRUE(e.IsSearching());
    EXPECT_FALSE(e.IsWatchHiding());
    // The remembered place is where the player stands in the frame that sight is lost, behind the
    // wall, and not the last spot where it was visible.
    EXPECT_EQ(e.LastPlayerPosition(), vanished);
    // Moved off before the enemy rounds the wall; otherwise it would find the player again and the
    // search would turn back into a chase.
    world.PlacePlayer({-20, 0, -20});
    ASSERT_TRUE(EnemyControllerRunUntil(
        world, [&] { return e.IdleStance; }, 8.f));
    EXPECT_LT(EnemyControllerFlat(e.transform().position(), vanished), 1.f);
    EXPECT_FALSE(e.IsSearching());
    // With the look-around time of 4 s the checks fall at 3.5 s and 4.5 s after arrival.
    world.Seconds(e.LookAroundTime() - 0.5f);
    EXPECT_TRUE(e.IdleStance) << "looks around for the difficulty's time";
    world.Seconds(1.f);
    EXPECT_FALSE(e.IdleStance);
    EXPECT_TRUE(world.body().GetBool("Patroling"));
}

TEST(EnemyControllerTest, SoundsMuffledToAPlayerOnAnotherFloorUnlessWithinKillRange) {
    struct Case {
        const char* label;
        Vector3 player;
        float volume;
    };
    // Distance is taken from the eye at 1.8. One unit back and a floor up is the root of 1 + 1.2²,
    // or 1.56, inside Normal's 2.5; eight units back gives 8.09 and is muffled.
    const Case cases[] = {
        {"same floor, far", {0, 0, -8}, 1.f},
        {"a floor up, far", {0, 3, -8}, 0.2f},
        {"a floor up, within the kill range of the eye", {0, 3, -1}, 1.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EnemyWorld world;
        world.player().Mover()->SetEnabled(false);  // holds it in the air where the test puts it
        world.PlaceEnemy({0, 0, 0});
        world.PlacePlayer(c.player);
        world.Frames(2);
        EXPECT_EQ(world.enemy().InFloorCount(), 0);
        auto* voice = world.w.Find("Enemy/Voice")->GetComponent<mg::AudioSource>();
        auto* steps = world.w.Find("Enemy/Steps")->GetComponent<mg::AudioSource>();
        // Both sources are read, because muffling the voice alone would leave the steps at full
        // volume.
        EXPECT_FLOAT_EQ(voice->volume, c.volume);
        EXPECT_FLOAT_EQ(steps->volume, c.volume);
    }
}

TEST(EnemyControllerTest, ATrapHoldsTheEnemyUntilItIsLeft) {
    EnemyWorld world;
    WarmUp(world);
    auto& e = world.enemy();
    world.PlaceEnemy({0, 0, 0});
    world.PlacePlayer({0, 0, 2});
    // The trap closes before a frame has run, so the enemy has not yet noticed the player two
    // units in front of it.
    e.HitTrap();
    EXPECT_EQ(mg::Preferences::GetInt("TrapHit"), 1);
    EXPECT_TRUE(world.body().IsTriggerSet("HitTrap"));
    EXPECT_FALSE(world.body().GetBool("LeaveTrap"));
    world.Frames(1);
    // The reference is taken one frame after the trap, so whatever settles in that first frame
    // does not count as movement.
    const Vector3 held = e.transform().position();
    world.Seconds(10.f);
    EXPECT_TRUE(e.IsFreezed());
    EXPECT_FALSE(e.IsDetectPlayer()) << "a trapped enemy does not look";
    EXPECT_LT(EnemyControllerFlat(e.transform().position(), held), 1e-3f);
    EXPECT_TRUE(world.deaths.empty());
    e.LeaveTrap();
    EXPECT_TRUE(world.body().GetBool("LeaveTrap"));
    EXPECT_FALSE(e.IsFreezed());
    // A single frame is enough to see the player again, so leaving the trap restores sight without
    // any waiting time.
    world.Frames(1);
    EXPECT_TRUE(e.IsDetectPlayer());
}

// The play screen's fear ward: Stun, and UnStun 5 s later. Warded for 8 s from the Stun.
TEST(EnemyControllerTest, AFearWardFreezesForFiveSecondsAndWardsForEight) {
    // Two way points half a unit apart keep the patrolling enemy close to the player, so the kill
    // can follow soon after the ward ends.
    EnemyWorld world({.wayPoints = {{0, 0, 1}, {0.5f, 0, 1}}});
    WarmUp(world);
    auto& e = world.enemy();
    world.PlaceEnemy({0, 0, 0});
    // From the eye this is the root of 2.2² + 1.8², or 2.84, just outside the kill distance of
    // 2.5: the enemy has to move a little before it can strike.
    world.PlacePlayer({0, 0, 2.2f});
    e.Stun();
    // All later times count from here, so the eight seconds include the five in which it stands
    // frozen.
    const double stunned = mg::Time::time();
    EXPECT_TRUE(e.fearWardUsed);
    EXPECT_TRUE(world.body().IsTriggerSet("HitTrap"));
    world.Frames(1);
    const Vector3 held = e.transform().position();
    world.Seconds(5.f);
    EXPECT_TRUE(e.IsFreezed());
    EXPECT_LT(EnemyControllerFlat(e.transform().position(), held), 1e-3f);
    e.UnStun();
    EXPECT_FALSE(e.IsFreezed());
    EXPECT_TRUE(world.body().GetBool("Patroling"));
    // Covers the stretch from just over 5 s to about 7.97 s. The loop stops two frames early so
    // that rounding cannot carry it past the ward's end.
    while (mg::Time::time() - stunned < 8.f - 2 * kEnemyControllerFrame) {
        world.Frames(1);
        ASSERT_FALSE(e.IsFreezed()) << "warded: no kill at " << mg::Time::time() - stunned;
        ASSERT_TRUE(e.fearWardUsed);
    }
    EXPECT_TRUE(e.IsDetectPlayer()) << "it still sees the player while warded";
    // Freezing with nobody calling a trap or stun can only be the kill. The 1.5 s leave time to
    // close the last bit of distance.
    ASSERT_TRUE(EnemyControllerRunUntil(
        world, [&] { return e.IsFreezed(); }, 1.5f))
        << "the kill comes once the ward is over";
    EXPECT_FALSE(e.fearWardUsed);
    EXPECT_GE(mg::Time::time() - stunned, 8.f - kEnemyControllerFrame);
}

TEST(EnemyControllerTest, PatrolsItsWayPointsInOrderOrAtRandom) {
    for (const bool random : {false, true}) {
        SCOPED_TRACE(random ? "random" : "in order");
        EnemyWorld world({.wayPoints = {{5, 0, 5}, {-5, 0, 5}, {-5, 0, -5}, {5, 0, -5}}});
        auto& e = world.enemy();
        std::vector<mg::Ref<mg::GameObject>> route;
        for (int i = 0; i < 4; ++i)
            route.emplace_back(world.w.Find("Route/P" + std::to_string(i)));
        // A new route starts at its first entry, whichever order is chosen, so index 0 is the
        // known starting point for both halves of the test.
        e.ChangeWayPoints(route, random);
        ASSERT_EQ(e.CurrentWayPoint(), route[0].Get());
        std::vector<int> visited;
        mg::GameObject* heading = e.CurrentWayPoint();
        // Twelve changes of target are three rounds of four points. The bound of 7200 frames, two
        // minutes, turns a stalled patrol into a failure instead of an endless loop.
        for (int frame = 0; frame < 60 * 120 && visited.size() < 12; ++frame) {
            world.Frames(1);
            ASSERT_FALSE(e.IsDetectPlayer());
            // A change of target is the sign that a point was finished, so the enemy's distance is
            // compared with the old target before the new one is noted.
            if (e.CurrentWayPoint() == heading) continue;
            EXPECT_LT(EnemyControllerFlat(e.transform().position(), heading->transform().position()), 3.f)
                << "moved on before reaching the way point";
            heading = e.CurrentWayPoint();
            for (int i = 0; i < 4; ++i)
                if (route[static_cast<std::size_t>(i)].Get() == heading) visited.push_back(i);
        }
        ASSERT_EQ(visited.size(), 12u) << "the patrol stalled";
        if (!random) {
            // The starting point is not recorded, so the list begins with index 1 and must run 1,
            // 2, 3, 0 and round again.
            for (std::size_t i = 0; i < visited.size(); ++i)
                EXPECT_EQ(visited[i], static_cast<int>((i + 1) % 4));
            continue;
        }
        bool sequential = true;
        int seen = 0;
        int previous = 0;
        for (int v : visited) {
            EXPECT_NE(v, previous) << "a random pick never repeats the current point";
            sequential = sequential && v == (previous + 1) % 4;
            previous = v;
            // One bit per index: 1, 2, 4 and 8 together make 0xF once all four points have been
            // chosen.
            seen |= 1 << v;
        }
        EXPECT_EQ(seen, 0xF) << "every point comes up";
        // Twelve draws could in principle follow the list order, but the world seeds the generator
        // with a set value, so the outcome is the same on each run.
        EXPECT_FALSE(sequential);
    }
}

TEST(EnemyControllerTest, AWayPointOutOfReachIsGivenUpAndThePatrolGoesOn) {
    struct Case {
        const char* label;
        Vector3 unreachable;
        // The enemy must have moved on by then, and not before `notBefore`.
        float notBefore, within;
    };
    // With a floor of side 50 the edge is 25 units from the start. At the speed of 2.5 set below
    // that takes about ten seconds, which lies between the bounds of 8 and 14.
    const Case cases[] = {
        // The path ends at the floor's edge, 25 units off: the walk there, then on at once.
        {"beyond the floor's edge", {45, 0, 0}, 8.f, 14.f},
        // No mesh anywhere near: the path is the spot it stands on.
        {"far from any floor", {90, 0, 0}, 0.f, 1.f},
        // Far above the floor the path ends under it, short of the point.
        {"high above the floor", {0, 20, 0}, 0.f, 1.f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EnemyWorld world({.wayPoints = {{0, 0, 1}, c.unreachable, {-6, 0, 0}}});
        auto& e = world.enemy();
        std::vector<mg::Ref<mg::GameObject>> route;
        for (int i = 0; i < 3; ++i)
            route.emplace_back(world.w.Find("Route/P" + std::to_string(i)));
        e.ChangeWayPoints(route, false);
        e.ChangePatrollingSpeed(2.5f);
        // The clock starts when the unreachable point becomes the target, so the short way to the
        // first point does not count.
        ASSERT_TRUE(EnemyControllerRunUntil(
            world, [&] { return e.CurrentWayPoint() == route[1].Get(); }, 3.f));
        const double start = mg::Time::time();
        // The wait is a second longer than allowed, so a slightly late change fails on the time
        // check with its figure, and only a real stall ends here.
        ASSERT_TRUE(EnemyControllerRunUntil(
            world, [&] { return e.CurrentWayPoint() != route[1].Get(); }, c.within + 1.f))
            << "still heading for the unreachable point";
        EXPECT_GE(mg::Time::time() - start, c.notBefore);
        EXPECT_LE(mg::Time::time() - start, c.within);
        EXPECT_EQ(e.CurrentWayPoint(), route[2].Get()) << "in list order";
        // Coming round to the first point shows that giving up did not disturb the order or leave
        // the agent stuck.
        ASSERT_TRUE(EnemyControllerRunUntil(
            world, [&] { return e.CurrentWayPoint() == route[0].Get(); }, 30.f))
            << "the next one is reached and the round goes on";
    }
}

TEST(EnemyControllerTest, AnEnemyThatMakesNoProgressMovesOnAfterItsGiveUpTime) {
    EnemyWorld world({.wayPoints = {{0, 0, 10}, {-6, 0, 0}}});
    auto& e = world.enemy();
    std::vector<mg::Ref<mg::GameObject>> route{mg::Ref<mg::GameObject>(world.w.Find("Route/P0")),
                                               mg::Ref<mg::GameObject>(world.w.Find("Route/P1"))};
    e.ChangeWayPoints(route, false);
    // Held back on a complete path: nothing ends short, only the watch can notice.
    e.ChangePatrollingSpeed(0.f);
    // Read from the enemy rather than written as a number, so the test follows a changed setting.
    // The checks lie a quarter of a second before and after it.
    const float giveUp = e.WayPointGiveUpTime();
    ASSERT_GT(giveUp, 0.f);
    world.Seconds(giveUp - 0.25f);
    EXPECT_EQ(e.CurrentWayPoint(), route[0].Get()) << "too early";
    world.Seconds(0.5f);
    EXPECT_EQ(e.CurrentWayPoint(), route[1].Get());
}

TEST(EnemyControllerTest, AWayIndexOutOfRangeEitherWayStartsTheRouteOver) {
    // Index 2 is the last one of this three-point route and leaves the range when the enemy moves
    // on; the other values are outside it from the start.
    for (const int index : {-7, -1, 2, 3, 99}) {
        SCOPED_TRACE(index);
        // The enemy stands on the first point, so it moves on in the first frame.
        EnemyWorld world({.wayPoints = {{0, 0, 1}, {0, 0, 8}, {8, 0, 8}}});
        auto& e = world.enemy();
        std::vector<mg::Ref<mg::GameObject>> route;
        for (int i = 0; i < 3; ++i)
            route.emplace_back(world.w.Find("Route/P" + std::to_string(i)));
        // The route is set first, because the index is meant to be wrong for a list that is
        // already in use. The first point is still the current one then.
        e.ChangeWayPoints(route, false);
        std::string error;
        // The field is written by its scene name through the loader, which reports a failure with
        // a text instead of throwing; a renamed field therefore stops the test here.
        ASSERT_TRUE(mg::SceneLoader::WriteField(e, "_currentWayIndex", index, error)) << error;
        // Wrapped to 0, the first point again, where it stands: so on to the second at once.
        ASSERT_TRUE(EnemyControllerRunUntil(
            world, [&] { return e.CurrentWayPoint() != route[0].Get(); }, 2.f));
        EXPECT_EQ(e.CurrentWayPoint(), route[1].Get());
    }
}

TEST(EnemyControllerTest, RandomChoiceWithNoOtherPointKeepsTheOneItHas) {
    // One entry has no other index to draw, while two and three entries have other indices that
    // lead to the same object. Neither may trap the choice in a loop.
    for (const int copies : {1, 2, 3}) {
        SCOPED_TRACE(copies);
        EnemyWorld world({.wayPoints = {{0, 0, 1}}});
        auto& e = world.enemy();
        std::vector<mg::Ref<mg::GameObject>> route(static_cast<std::size_t>(copies),
                                                   mg::Ref<mg::GameObject>(world.w.Find("Route/P0")));
        e.ChangeWayPoints(route, true);
        world.Seconds(1.f);  // would never return if the redraw waited for another point
        EXPECT_EQ(e.CurrentWayPoint(), route[0].Get());
    }
}

TEST(EnemyControllerTest, AfterASearchTheNextWayPointIsTakenInOrder) {
    EnemyWorld world({.wayPoints = {{5, 0, 5}, {-5, 0, 5}, {-5, 0, -5}, {5, 0, -5}}});
    auto& e = world.enemy();
    std::vector<mg::Ref<mg::GameObject>> route;
    for (int i = 0; i < 4; ++i)
        route.emplace_back(world.w.Find("Route/P" + std::to_string(i)));
    // The random flag is on, so a way point in list order after the search cannot come from the
    // usual way of choosing.
    e.ChangeWayPoints(route, true);
    world.Frames(1);
    // No frame runs between the two moves, so the enemy never sees the player there and just the
    // noise remains in its memory.
    world.PlacePlayer({0, 0, -3});
    world.player().MakeNoize(false);
    world.PlacePlayer({-20, 0, -20});
    ASSERT_TRUE(e.IsSearching());
    ASSERT_TRUE(EnemyControllerRunUntil(
        world, [&] { return e.IdleStance; }, 6.f));
    // One frame was too short to reach the first point, so the index was still 0 when the noise
    // came. It has moved on by the time the enemy starts to look around.
    EXPECT_EQ(e.CurrentWayPoint(), route[1].Get()) << "index 0 + 1, whatever the random flag";
}

TEST(EnemyControllerTest, ANoiseOutOfReachIsSearchedAsFarAsTheMeshGoesThenThePatrolGoesOn) {
    struct Case {
        const char* label;
        Vector3 noise;
        float within;  // seconds until it looks around where the path ends
    };
    const Case cases[] = {
        // Straight overhead: the path ends where it stands.
        {"overhead", {0, 12, 0}, 1.f},
        // Past the floor's edge, 25 units off: the walk there first.
        {"beyond the floor's edge", {34, 0, 0}, 14.f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EnemyWorld world({.enemyPosition = {16, 0, 0}, .wayPoints = {{16, 0, 1}, {10, 0, 0}}});
        auto& e = world.enemy();
        world.Frames(1);
        // The default range of 10 would miss both noises: from the eye they are about 10.2 and 18
        // units away.
        e.ChangeDistanceDetectNoize(30.f);
        // The overhead row is shifted by the enemy's starting x, giving (16, 12, 0), straight
        // above it. The other row is already in world coordinates.
        world.PlacePlayer(c.noise + Vector3{c.noise.y > 0.f ? 16.f : 0.f, 0.f, 0.f});
        world.player().MakeNoize(false);
        world.PlacePlayer({-20, 0, -20});
        ASSERT_TRUE(e.IsSearching());
        // For the second row the mesh ends nine units from where the enemy starts, so most of the
        // limit goes to walking there.
        ASSERT_TRUE(EnemyControllerRunUntil(
            world, [&] { return e.IdleStance; }, c.within))
            << "the search never ended";
        EXPECT_FALSE(e.IsSearching());
        // The search must also finish its look-around, with a second to spare, before movement can
        // count as patrol.
        ASSERT_TRUE(EnemyControllerRunUntil(
            world, [&] { return !e.IdleStance; }, e.LookAroundTime() + 1.f));
        const Vector3 from = e.transform().position();
        world.Seconds(2.f);
        EXPECT_GT(EnemyControllerFlat(e.transform().position(), from), 1.f) << "back on patrol";
    }
}

TEST(EnemyControllerTest, DoorsAheadOfASearchAreOpenedOrEndTheSearch) {
    struct Case {
        const char* label;
        bool permission, jam, opened;
        bool opens, stillSearching;
    };
    const Case cases[] = {
        {"closed and free: opened", true, false, false, true, true},
        {"closed without permission: search dropped", false, false, false, false, false},
        {"closed and jammed: search dropped", true, true, false, false, false},
        {"already open: walks on", true, false, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        mg::Json door = {{"name", "Door"},
                         {"position", {0, 0, 2}},
                         {"components",
                          {{{"type", "BoxCollider"}, {"center", {0, 1.1, 0}}, {"size", {1.2, 2.2, 0.1}}},
                           {{"type", "InvolveDoor"}, {"jam", c.jam}, {"_isOpened", c.opened}}}}};
        // The enemy starts away from the door, so loading and the first frame cannot already open
        // it.
        EnemyWorld world({.enemyPosition = {10, 0, -10}, .extraObjects = {door}});
        auto* d = world.w.Find("Door")->GetComponent<InvolveDoor>();
        // Handing the door this item takes the permission away, which the assertion below confirms
        // before the enemy comes into play.
        if (!c.permission) d->Init(std::make_shared<const Item>());
        ASSERT_EQ(d->HaveInvolvePermission(), c.permission);
        auto& e = world.enemy();
        // Its back to the door for a frame, so the eye point is here; then a noise beyond the door.
        world.PlaceEnemy({0, 0, 0}, 180.f);
        world.Frames(1);
        // Frozen while the noise is made, so it cannot set off before it has been turned round to
        // face the door.
        e.Deactivate();
        world.PlacePlayer({0, 0, 8});
        world.player().MakeNoize(false);
        world.PlacePlayer({-20, 0, -20});
        // Back at the origin and now facing +Z, it has the door two units ahead on the straight
        // way to the noise at z 8.
        world.PlaceEnemy({0, 0, 0});
        e.Activate();
        ASSERT_TRUE(e.IsSearching());
        // Emptied just before the deciding frame, so a caption found afterwards belongs to this
        // door.
        CaptionFeed::Clear();
        world.Frames(1);
        EXPECT_EQ(e.IsOpeningDoor(), c.opens);
        int creaks = 0;
        for (const HeardSound& sound : CaptionFeed::Take())
            if (sound.text.EngText() == "A door opens") {
                ++creaks;
                EXPECT_LT(mg::Math::Distance(sound.position, d->transform().position()), 0.01f)
                    << "at the door";
            }
        EXPECT_EQ(creaks, c.opens ? 1 : 0) << "a door it opens has a caption of its own";
        // The door ends up open if it was so before or if the enemy opened it; a jammed or
        // forbidden one has to stay shut.
        EXPECT_EQ(d->IsOpened(), c.opened || c.opens);
        EXPECT_EQ(e.IsSearching(), c.stillSearching);
        if (!c.opens) continue;
        EXPECT_TRUE(e.IsFreezed());
        // Two frames short of a second the enemy is still busy with the door; three frames later,
        // about 1.02 s after opening, it must be free again.
        world.Seconds(1.f - 2 * kEnemyControllerFrame);
        EXPECT_TRUE(e.IsOpeningDoor());
        world.Seconds(3 * kEnemyControllerFrame);
        EXPECT_FALSE(e.IsOpeningDoor());
        EXPECT_FALSE(e.IsFreezed()) << "the door timer activates it after 1 s";
    }
}

TEST(EnemyControllerTest, ScriptedWalkTakesAFrozenEnemyToThePointAndHandsItBack) {
    EnemyWorld world({.wayPoints = {{0, 0, 20}, {18, 0, 12}}});
    auto& e = world.enemy();
    e.Deactivate();
    auto* target = world.w.Find("Route/P1");
    // The walk is ordered while the enemy is frozen and leaves that flag set, so its ordinary
    // behaviour does not interfere on the way.
    e.MoveToPoint(target->transform());
    EXPECT_TRUE(e.IsFreezed());
    // The end of freezing is the signal of arrival. The point is about 21.6 units away, which the
    // 30 s have to cover.
    ASSERT_TRUE(EnemyControllerRunUntil(
        world, [&] { return !e.IsFreezed(); }, 30.f));
    EXPECT_LT(EnemyControllerFlat(e.transform().position(), target->transform().position()), 2.f);
}

TEST(EnemyControllerTest, ChangePositionTeleportsAndDropsTheChase) {
    EnemyWorld world;
    WarmUp(world);
    auto& e = world.enemy();
    world.PlaceEnemy({0, 0, 0});
    world.PlacePlayer({0, 0, 5});
    world.Frames(1);
    ASSERT_TRUE(e.IsDetectPlayer());
    auto* spot = world.w.Find("Route/P1");
    e.ChangePosition(spot->transform());
    // Checked without running a frame: the chase has to be dropped by the call itself, not by the
    // next look for the player.
    EXPECT_FALSE(e.IsDetectPlayer());
    EXPECT_LT(EnemyControllerFlat(e.transform().position(), spot->transform().position()), 1e-3f);
    // After the jump the agent gets two frames to find its footing, and it must then stand on the
    // mesh or it could not walk on from there.
    world.Frames(2);
    EXPECT_TRUE(e.Agent()->isOnNavMesh());
}

}  // namespace
