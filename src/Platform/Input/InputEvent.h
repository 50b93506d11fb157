#pragma once

#include <string>

#include "Platform/Core/Math.h"
#include "Platform/Input/Touch.h"

namespace mg {

/// One thing a host fed the game between two frames, as a replay keeps it. The input system
/// captures and feeds again the first four kinds; a host handles the others itself.
struct InputEvent {
    enum class Kind : unsigned char {
        /// FeedTouch(finger, phase, position).
        Touch,
        /// SetAxisSource(name, source, value).
        AxisSource,
        /// AddAxisDelta(name, value).
        AxisDelta,
        /// SetButton(name, source, held).
        Button,
        /// Something the host did on its own (a key that presses a button, a driver command), in
        /// the host's words in `name`.
        Command,
        /// The screen became `position` pixels wide and high.
        ScreenSize,
    };
    static constexpr int kKinds = 6;

    Kind kind = Kind::Touch;
    int finger = 0;
    TouchPhase phase = TouchPhase::Began;
    Vector2 position{0.f};
    std::string name;
    std::string source;
    float value = 0.f;
    bool held = false;

    bool operator==(const InputEvent&) const = default;
};

}  // namespace mg
