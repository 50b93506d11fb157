#pragma once

#include <string>

#include "Platform/Core/Math.h"
#include "Platform/Input/Touch.h"

namespace mg {

/// What game code reads of the player's input this frame. Axes: "Horizontal" and "Vertical" (the
/// on-screen joystick, -1..1), "H" and "Y" (the look area's drag this frame); buttons: "Jump".
/// Touches here are the world's: a press that lands on a widget belongs to the interface.
/// Without an input system everything reads as released.
class Input {
public:
    static float GetAxis(const std::string& name);
    /// The same value: our axes have no smoothing.
    static float GetAxisRaw(const std::string& name) { return GetAxis(name); }
    static bool GetButton(const std::string& name);
    static bool GetButtonDown(const std::string& name);
    static bool GetButtonUp(const std::string& name);

    static int touchCount();
    /// [Limits: 0 <= index < touchCount()] a default touch otherwise.
    static Touch GetTouch(int index);
    /// Button 0 is the finger: a world touch began / is down / ended this frame.
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButton(int button);
    static bool GetMouseButtonUp(int button);
    /// Where the newest world touch is or was last seen, screen pixels.
    static Vector2 mousePosition();
    /// A press at this screen point would land on a widget.
    static bool IsPointerOverWidget(const Vector2& screenPoint);
};

}  // namespace mg
