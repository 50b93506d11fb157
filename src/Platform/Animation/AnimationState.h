#pragma once

#include <string>

#include "Platform/Animation/AnimationClip.h"

namespace mg {

/// Playback of one clip inside an Animation component: where it is, how fast and which way.
class AnimationState {
public:
    AnimationState(std::string name, AnimationClipHandle clip)
        : _name(std::move(name)), _clip(std::move(clip)) {
        loop = _clip && _clip->loop();
    }

    const std::string& name() const { return _name; }
    const AnimationClipHandle& clip() const { return _clip; }
    /// Seconds of one pass.
    float length() const { return _clip ? _clip->length() : 0.f; }

    /// Seconds into the clip.
    float time = 0.f;
    /// Negative plays backwards: set normalizedTime to 1 first to play the whole clip in reverse.
    float speed = 1.f;
    bool loop = false;
    /// True while it plays.
    bool enabled = false;

    float normalizedTime() const { return length() > 0.f ? time / length() : 0.f; }
    void SetNormalizedTime(float t) { time = t * length(); }

private:
    friend class Animation;
    std::string _name;
    AnimationClipHandle _clip;
    bool _fresh = true;
};

}  // namespace mg
