#pragma once

#include "Platform/Core/Math.h"

namespace mg {

/// What an output needs to render one playing sound this frame.
struct AudioVoiceParams {
    /// Linear: source volume × one-shot scale × mixer gains; 0 when muted.
    float gain = 1.f;
    /// Playback rate. [Limits: > 0]
    float pitch = 1.f;
    bool loop = false;
    /// False plays flat on the listener (2D).
    bool spatial = false;
    /// World position, for spatial voices.
    Vector3 position{0.f};
    /// Full volume up to minDistance, falling off to maxDistance.
    float minDistance = 1.f;
    float maxDistance = 500.f;
};

}  // namespace mg
