/*
 * Checks a clock that tests can pin to a given second, move by hand and release again. The pin is
 * static state, so the fixture's TearDown releases it after each test.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>

#include "Platform/Core/WallClock.h"

namespace {
using namespace std::chrono_literals;
struct WallClockTest : ::testing::Test {
    void TearDown() override { mg::WallClock::ResetForTests(); }
};
}  // namespace

TEST_F(WallClockTest, APinnedClockMovesOnlyWhenATestMovesItEitherWay) {
    struct Step {
        std::chrono::milliseconds move;
        std::int64_t seconds;
        std::int64_t milliseconds;
    };
    // Moves add up from row to row. The last one takes 1798146000999 ms down to -1 ms, which has
    // to read as second -1: seconds round down, not toward zero.
    const Step steps[] = {
        {0ms, 1798149600, 1798149600000},        {999ms, 1798149600, 1798149600999},
        {1ms, 1798149601, 1798149601000},        {-1ms, 1798149600, 1798149600999},
        {-3600000ms, 1798146000, 1798146000999}, {-1798146001000ms, -1, -1},
    };
    mg::WallClock::SetEpochSecondsForTests(1798149600);
    for (const Step& s : steps) {
        mg::WallClock::AdvanceForTests(s.move);
        EXPECT_EQ(mg::WallClock::NowEpochSeconds(), s.seconds) << s.move.count();
        EXPECT_EQ(mg::WallClock::NowEpochMilliseconds(), s.milliseconds) << s.move.count();
    }
}

TEST_F(WallClockTest, ResetFollowsTheDeviceClockAgain) {
    mg::WallClock::SetEpochSecondsForTests(0);
    EXPECT_TRUE(mg::WallClock::PinnedForTests());
    mg::WallClock::ResetForTests();
    EXPECT_FALSE(mg::WallClock::PinnedForTests());
    // The device clock is well past the day this game was written.
    EXPECT_GT(mg::WallClock::NowEpochSeconds(), 1798149600 - 86400 * 365);
}
