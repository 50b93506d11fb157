/*
 * Answers the time from two optional overrides stacked on the system clock: a held reading wins
 * over a pinned one, and a pin wins over the real clock. Both live in function-local statics
 * shared by the whole process. A pin moved during a hold shows in DeviceNow at once, but in Now
 * only after Release.
 */
#include "Platform/Core/WallClock.h"

#include <optional>

namespace mg {
namespace {
std::optional<WallClock::TimePoint>& Pinned() {
    static std::optional<WallClock::TimePoint> pinned;
    return pinned;
}
std::optional<WallClock::TimePoint>& Held() {
    static std::optional<WallClock::TimePoint> held;
    return held;
}
}  // namespace

WallClock::TimePoint WallClock::Now() {
    return Held() ? *Held() : DeviceNow();
}

WallClock::TimePoint WallClock::DeviceNow() {
    return Pinned() ? *Pinned() : Clock::now();
}

void WallClock::Hold(TimePoint now) {
    Held() = now;
}

void WallClock::Release() {
    Held().reset();
}

bool WallClock::held() {
    return Held().has_value();
}

std::int64_t WallClock::NowEpochSeconds() {
    // Rounds down, also before 1970: -1.5 s gives -2, where duration_cast would give -1.
    return std::chrono::floor<std::chrono::seconds>(Now().time_since_epoch()).count();
}

std::int64_t WallClock::NowEpochMilliseconds() {
    return std::chrono::floor<std::chrono::milliseconds>(Now().time_since_epoch()).count();
}

void WallClock::SetForTests(TimePoint now) {
    Pinned() = now;
}

void WallClock::SetEpochSecondsForTests(std::int64_t seconds) {
    Pinned() = TimePoint(std::chrono::duration_cast<Clock::duration>(std::chrono::seconds(seconds)));
}

void WallClock::AdvanceForTests(Clock::duration delta) {
    // Built on DeviceNow, not Now, so a held reading never ends up in the pin.
    Pinned() = DeviceNow() + delta;
}

void WallClock::ResetForTests() {
    Pinned().reset();
}

bool WallClock::PinnedForTests() {
    return Pinned().has_value();
}

}  // namespace mg
