#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "Platform/Input/InputEvent.h"

namespace mg {

/// One recorded frame: what the host fed before it, how long it was, what the wall clock read
/// during it, and a hash of the state it left.
struct ReplayFrame {
    /// The unscaled delta the frame ran with, seconds. [Limits: 0..1]
    float delta = 0.f;
    /// The wall clock's reading during the frame, microseconds after the run's start.
    std::int64_t wallMicros = 0;
    /// StateHash::Of after the frame.
    std::uint32_t stateHash = 0;
    std::vector<InputEvent> events;

    bool operator==(const ReplayFrame&) const = default;
};

/// A whole recorded run: enough to start the same game again and drive it frame by frame.
struct Replay {
    /// The version of the game that recorded it; another version's logic would not follow it.
    std::string gameVersion;
    std::uint64_t seed = 0;
    /// The scene the run started in.
    std::string startScene;
    /// The wall clock when the run started, microseconds since 1970-01-01 00:00 UTC.
    std::int64_t startEpochMicros = 0;
    /// The interface's screen size at the start, pixels.
    float screenWidth = 0.f;
    float screenHeight = 0.f;
    /// The game's own facts about the start (the profile and what else it needs), name to bytes;
    /// the engine keeps them without reading them.
    std::vector<std::pair<std::string, std::string>> header;
    std::vector<ReplayFrame> frames;

    bool operator==(const Replay&) const = default;
};

}  // namespace mg
