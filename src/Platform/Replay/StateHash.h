#pragma once

#include <cstdint>

namespace mg {

class Engine;

/// A fingerprint of a running game after a frame: the clocks, the random generator, every scene's
/// objects (active flags, local transforms) and their components' enabled flags. Two runs that
/// hash alike frame after frame went the same way; the first frame that differs is where a
/// replay left the recorded run.
class StateHash {
public:
    static std::uint32_t Of(const Engine& engine);
};

}  // namespace mg
