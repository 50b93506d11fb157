/*
 * Drives a replay one frame at a time: BeginFrame delivers the inputs and moves the held wall
 * clock, the caller runs the frame, and EndFrame checks the hash and advances _next. The two calls
 * must alternate, since BeginFrame alone would deliver the same frame again.
 */
#include "Platform/Replay/ReplayPlayer.h"

#include <chrono>

#include "Platform/Core/Assert.h"
#include "Platform/Core/WallClock.h"
#include "Platform/Input/InputSystem.h"

namespace mg {
namespace {

WallClock::TimePoint PlaybackTimeAt(std::int64_t us) {
    return WallClock::TimePoint(
        std::chrono::duration_cast<WallClock::Clock::duration>(std::chrono::microseconds(us)));
}

}  // namespace

// Only a reference is kept, so the replay must outlive the player.
ReplayPlayer::ReplayPlayer(const Replay& replay) : _replay(replay) {
    WallClock::Hold(PlaybackTimeAt(_replay.startEpochMicros));
}

ReplayPlayer::~ReplayPlayer() {
    WallClock::Release();
}

float ReplayPlayer::BeginFrame(InputSystem* input, const std::function<void(const InputEvent&)>& host) {
    if (!MG_ASSERT(!done(), "ReplayPlayer::BeginFrame past the last frame")) return 0.f;
    const ReplayFrame& f = _replay.frames[_next];
    // The host's commands ran before the frame, while the clock still read the frame before.
    for (const InputEvent& e : f.events) {
        const bool fed = input && input->Feed(e);
        if (!fed && host) host(e);
    }
    WallClock::Hold(PlaybackTimeAt(_replay.startEpochMicros + f.wallMicros));
    return f.delta;
}

bool ReplayPlayer::EndFrame(std::uint32_t stateHash) {
    if (_next >= _replay.frames.size()) return false;
    // The index moves on whether or not the hashes agree: a mismatch at frame 5 leaves _next at 6
    // and stores 5.
    const bool same = _replay.frames[_next++].stateHash == stateHash;
    if (same)
        ++_matched;
    else if (!_firstMismatch)
        _firstMismatch = _next - 1;
    return same;
}

}  // namespace mg
