#pragma once

#include <cstdint>

#include "Platform/Audio/AudioClip.h"
#include "Platform/Audio/AudioVoiceParams.h"
#include "Platform/Core/Math.h"

namespace mg {

/// Where sounds go: a device, or nowhere (headless). The audio system keeps every source's
/// clock itself, so is-playing answers the same whichever output is behind it; an output
/// only renders the voices it is told to start, update and stop.
class AudioOutput {
public:
    using VoiceId = std::uint64_t;  // 0 means no voice

    virtual ~AudioOutput() = default;
    virtual bool headless() const = 0;
    /// Starts `clip` `offset` seconds in. May return 0 when the output has no voice to spare.
    virtual VoiceId Start(const AudioClipHandle& clip, double offset, const AudioVoiceParams& params) = 0;
    virtual void Update(VoiceId voice, const AudioVoiceParams& params) = 0;
    virtual void SetPaused(VoiceId voice, bool paused) = 0;
    virtual void Stop(VoiceId voice) = 0;
    /// The ears: position and rotation in world space.
    virtual void SetListener(const Vector3& position, const Quaternion& rotation) = 0;
    /// Voices started and not yet stopped.
    virtual int activeVoices() const = 0;
};

}  // namespace mg
