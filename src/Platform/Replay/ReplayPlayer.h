#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>

#include "Platform/Replay/Replay.h"

namespace mg {

class InputSystem;

/// Plays a recording back into a fresh run: each frame gets the recorded inputs, delta and
/// wall-clock reading, and its state hash is checked against the recorded one. Every clock of the
/// game (frame time, real-time waits, video and sound, the wall clock) then reads recorded time.
class ReplayPlayer {
public:
    /// Holds the wall clock at the recording's start: make it before the game's first scene loads.
    explicit ReplayPlayer(const Replay& replay);
    ~ReplayPlayer();
    ReplayPlayer(const ReplayPlayer&) = delete;
    ReplayPlayer& operator=(const ReplayPlayer&) = delete;

    bool done() const { return _next >= _replay.frames.size(); }
    /// The index of the frame to play next.
    std::size_t next() const { return _next; }

    /// Feeds the next frame's inputs to `input` (may be null) and holds its wall-clock reading;
    /// commands and screen sizes go to `host`. Returns the delta to run the frame with.
    /// [Limits: !done()]
    float BeginFrame(InputSystem* input, const std::function<void(const InputEvent&)>& host);
    /// After the frame: false when its state hash is not the recorded one (the first such frame is
    /// kept).
    bool EndFrame(std::uint32_t stateHash);
    std::optional<std::size_t> firstMismatch() const { return _firstMismatch; }
    /// Frames whose hash matched.
    std::size_t matched() const { return _matched; }

private:
    const Replay& _replay;
    std::size_t _next = 0;
    std::size_t _matched = 0;
    std::optional<std::size_t> _firstMismatch;
};

}  // namespace mg
