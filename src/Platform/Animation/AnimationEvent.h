#pragma once

#include <string>

namespace mg {

/// A call that a clip makes when its playback passes `time`.
struct AnimationEvent {
    /// Seconds into the clip. [Limits: 0..clip length]
    float time = 0.f;
    /// The handler name that receivers compare against, e.g. "LeftFoodWalk".
    std::string function;
    std::string stringParameter;
    float floatParameter = 0.f;
    int intParameter = 0;
};

}  // namespace mg
