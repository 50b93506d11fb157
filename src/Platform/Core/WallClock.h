#pragma once

#include <chrono>
#include <cstdint>

namespace mg {

/// The calendar clock in UTC, for waits that outlive a run (reward countdowns, analytics time
/// stamps). Unlike `Time` it follows the device clock, so it can jump back; callers that measure
/// waits must guard against that. Tests pin it and move it either way.
class WallClock {
public:
    using Clock = std::chrono::system_clock;
    using TimePoint = Clock::time_point;

    static TimePoint Now();
    /// Whole seconds since 1970-01-01 00:00 UTC.
    static std::int64_t NowEpochSeconds();
    /// Milliseconds since 1970-01-01 00:00 UTC.
    static std::int64_t NowEpochMilliseconds();

    /// Pins the clock at `now` until it is moved again or reset.
    static void SetForTests(TimePoint now);
    /// Pins the clock at whole epoch seconds.
    static void SetEpochSecondsForTests(std::int64_t seconds);
    /// Moves the clock by `delta` (negative: back); a clock not yet pinned is pinned at the
    /// real time first.
    static void AdvanceForTests(Clock::duration delta);
    /// The device clock again.
    static void ResetForTests();
    static bool PinnedForTests();

    /// What the device (or a test's pin) says now, whatever is held: the reading a recording keeps.
    static TimePoint DeviceNow();
    /// Holds every reading at `now` until released: a recorded run holds each frame at the time it
    /// kept, so a replay reads the same clock the run read.
    static void Hold(TimePoint now);
    static void Release();
    static bool held();
};

}  // namespace mg
