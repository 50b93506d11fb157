/*
 * Checks how the chosen difficulty and its unlock flags live in Preferences, and which table of
 * numbers each difficulty yields. The fixture gives a test its own in-memory store and a scene
 * with an EnemyBehaviourController, because unlocking looks at the current mode. Tests write raw
 * values through Preferences and read them back through ComplexityController, or the other way
 * round, so the key names and stored numbers are fixed here as well as the results. Changing them
 * would break profiles that are already saved.
 */
#include <gtest/gtest.h>

#include <array>

#include "Core/ComplexityController.h"
#include "Core/EnemyBehaviourController.h"
#include "Platform/Preferences/Preferences.h"
#include "Platform/Preferences/PreferencesStore.h"
#include "Support/TestWorld.h"

namespace {
struct ComplexityControllerProfile {
    // Declared before the world so that it is destroyed after it. The destructor body runs before
    // either, so the world is torn down with no current store.
    std::unique_ptr<mg::PreferencesStore> store = mg::PreferencesStore::OpenInMemory();
    mgtest::TestWorld w;
    ComplexityControllerProfile() {
        // The store becomes current before the scene loads, so whatever is read during the load
        // comes from this profile.
        mg::Preferences::SetCurrent(store.get());
        w.Load("S", mg::Json::parse(R"({"objects":[{"name":"Mode","components":[
            {"type":"EnemyBehaviourController"}]}]})"));
    }
    ~ComplexityControllerProfile() { mg::Preferences::SetCurrent(nullptr); }
};
}  // namespace

TEST(ComplexityController, AFreshInstallIsNormalAndStoresItOnTheFirstRead) {
    ComplexityControllerProfile p;
    EXPECT_FALSE(mg::Preferences::HasKey("Complexity"));
    EXPECT_EQ(ComplexityController::Complexity(), GameQuality::Normal);
    // The read just above created this key. The getter therefore writes on a fresh profile, and
    // needs a current store to write to.
    EXPECT_TRUE(mg::Preferences::HasKey("Complexity"));
    EXPECT_EQ(mg::Preferences::GetInt("Complexity"), 0);
    EXPECT_FALSE(ComplexityController::HardUnlocked());
    EXPECT_FALSE(ComplexityController::InsaneUnlocked());
}

TEST(ComplexityController, StoredValuesOutsideZeroAndOneReadAsInsane) {
    ComplexityControllerProfile p;
    const std::pair<int, GameQuality> cases[] = {{0, GameQuality::Normal},
                                                 {1, GameQuality::Hard},
                                                 {2, GameQuality::Insane},
                                                 {5, GameQuality::Insane},
                                                 {-1, GameQuality::Insane}};
    for (auto [stored, expected] : cases) {
        mg::Preferences::SetInt("Complexity", stored);
        EXPECT_EQ(ComplexityController::Complexity(), expected) << stored;
    }
    mg::Preferences::SetString("Complexity", "Hard");  // another type reads as 0
    EXPECT_EQ(ComplexityController::Complexity(), GameQuality::Normal);
    // Saving over the string leaves an integer under the same key.
    ComplexityController::SetComplexity(GameQuality::Insane);
    EXPECT_EQ(mg::Preferences::GetInt("Complexity"), 2);
}

TEST(ComplexityController, UnlockingFollowsTheOrderAndSkipsGhostRuns) {
    struct Case {
        bool hard, insane;
        MaulgrimBehaviourEnum mode;
        GameQuality result;
        bool hardAfter, insaneAfter;
    };
    using M = MaulgrimBehaviourEnum;
    // A run opens the next locked level, Hard before Insane, and returns it; Normal means nothing
    // was opened. With Hard alone, Insane opens. With Insane but not Hard, nothing opens and Hard
    // stays locked. Ghost rows keep both flags just as they were set.
    const Case cases[] = {
        {false, false, M::Normal, GameQuality::Hard, true, false},
        {true, false, M::Normal, GameQuality::Insane, true, true},
        {true, true, M::Normal, GameQuality::Normal, true, true},
        {false, true, M::Normal, GameQuality::Normal, false, true},
        {false, false, M::Ghost, GameQuality::Normal, false, false},
        {true, false, M::Ghost, GameQuality::Normal, true, false},
    };
    for (const Case& c : cases) {
        ComplexityControllerProfile p;
        // Passing false leaves no key behind, which is why HasKey alone can tell the state
        // afterwards.
        ComplexityController::SetHardUnlocked(c.hard);
        ComplexityController::SetInsaneUnlocked(c.insane);
        EnemyBehaviourController::instance()->CurrentState = c.mode;
        EXPECT_EQ(ComplexityController::UnlockComplexity(), c.result) << c.hard << c.insane;
        EXPECT_EQ(mg::Preferences::HasKey("Hard"), c.hardAfter) << c.hard << c.insane;
        EXPECT_EQ(mg::Preferences::HasKey("Insane"), c.insaneAfter) << c.hard << c.insane;
    }
}

TEST(ComplexityController, UnlocksAreKeysThatLockingDeletes) {
    ComplexityControllerProfile p;
    ComplexityController::UnlockAllComplexity();
    EXPECT_EQ(mg::Preferences::GetInt("Hard"), 1);
    EXPECT_EQ(mg::Preferences::GetInt("Insane"), 1);
    // Locking removes the key instead of storing 0, since a stored 0 would still count as
    // unlocked: presence is what matters, not the value.
    ComplexityController::SetHardUnlocked(false);
    EXPECT_FALSE(mg::Preferences::HasKey("Hard"));
    mg::Preferences::SetString("Insane", "");  // any value unlocks
    EXPECT_TRUE(ComplexityController::InsaneUnlocked());
}

TEST(ComplexityController, EachDifficultyGetsItsOwnTableInFieldOrder) {
    // PlayerSpeed, PlayerInteractionDistance, LookAroundTime, PatrollingSpeed, SpeedToLastPosition,
    // MoveToPlayerSpeed, DetectAngle, DeadDistance, DistanceDetectWhenPlayerBack, DistanceDetect,
    // DistanceDetectNoize, GetOutChance, DetectDelay
    using Row = std::array<float, 13>;
    const std::pair<GameQuality, Row> tables[] = {
        {GameQuality::Normal, {3.7f, 2.1f, 4, 2, 2.6f, 3, 60, 2.5f, 1, 12, 10, 25, 1.5f}},
        {GameQuality::Hard, {3.7f, 2.1f, 4, 2, 3, 3.3f, 90, 2.6f, 2, 15, 12, 45, 1}},
        {GameQuality::Insane, {3.7f, 2.1f, 4, 2, 3.4f, 3.7f, 180, 2.8f, 5, 20, 18, 75, 0.5f}},
    };
    for (const auto& [quality, row] : tables) {
        GameComplexityConfig t = ComplexityController::Config(quality);
        // Rows are compared by position, so this list, the expected rows and the names above them
        // must keep one order. A new field needs a place in all three.
        Row got = {t.PlayerSpeed,
                   t.PlayerInteractionDistance,
                   t.LookAroundTime,
                   t.PatrollingSpeed,
                   t.SpeedToLastPosition,
                   t.MoveToPlayerSpeed,
                   t.DetectAngle,
                   t.DeadDistance,
                   t.DistanceDetectWhenPlayerBack,
                   t.DistanceDetect,
                   t.DistanceDetectNoize,
                   t.GetOutChance,
                   t.DetectDelay};
        // This is exact float equality, with no tolerance for values that come out of rounding
        // arithmetic.
        EXPECT_EQ(got, row) << static_cast<int>(quality);
    }
    // The tables above were read without a profile, as Config takes the difficulty as an argument.
    // CurrentConfig looks up the stored one, so a store is needed from here on.
    ComplexityControllerProfile p;
    ComplexityController::SetComplexity(GameQuality::Hard);
    EXPECT_EQ(ComplexityController::CurrentConfig().DetectAngle, 90.f);
}
