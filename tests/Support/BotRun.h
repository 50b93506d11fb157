#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>

#include "App/AutoplayBot.h"
#include "App/GameRuntime.h"

namespace mgtest {

/// The autoplay bot on a fresh profile (in memory), from the splash on, headless. Watches the run
/// as a referee would: the longest stretch without progress and what the bot ended with.
struct BotRun {
    GameRuntime runtime;
    AutoplayBot bot;
    /// Simulated seconds since the splash.
    double seconds = 0.0;
    /// The longest time without a task line done, an item taken, a door or lock opened or a
    /// chapter finished.
    double longestStall = 0.0;
    /// Play stops once a stall grows past this (0: never).
    double stallLimit = 0.0;

    BotRun(std::uint64_t seed, bool ghost, int chapters = 1);
    /// Plays until the bot is done, `limit` simulated seconds passed or `each` (run once a
    /// second) says it has seen enough.
    void Play(double limit, const std::function<bool()>& each = nullptr);

private:
    bool Progressed();
    std::set<std::string> _seen;
    std::set<std::string> _present;
    double _lastChange = 0.0;
};

/// How many seeds a long bot test plays: MAULGRIM_BOT_SEEDS when set, else one in a sanitized
/// build and `fallback` in any other.
int BotSeeds(int fallback);

}  // namespace mgtest
