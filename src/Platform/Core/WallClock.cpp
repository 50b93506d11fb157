#include "Platform/Core/WallClock.h"

#include <optional>

namespace mg {
namespace {
std::optional<WallClock::TimePoint>& Pinned() {
    static std::optional<WallClock::TimePoint> pinned;
    return pinned;
}
}  // namespace

WallClock::TimePoint WallClock::Now() {
    return Pinned() ? *Pinned() : Clock::now();
}

std::int64_t WallClock::NowEpochSeconds() {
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
    Pinned() = Now() + delta;
}

void WallClock::ResetForTests() {
    Pinned().reset();
}

bool WallClock::PinnedForTests() {
    return Pinned().has_value();
}

}  // namespace mg
