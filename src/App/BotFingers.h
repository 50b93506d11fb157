#pragma once

#include <string>

#include "Platform/Core/Math.h"

namespace mg {
class GameObject;
class InputSystem;
}  // namespace mg

/// The bot's hands: a thumb on the stick, a finger that looks by dragging over the look area,
/// and a finger that taps. Everything goes in through the input system, as a person's touches do.
class BotFingers {
public:
    /// Holds the stick's axes ("Horizontal", "Vertical") until changed. [Limits: -1..1]
    void Stick(float horizontal, float vertical);
    void ReleaseStick() { Stick(0.f, 0.f); }
    /// Draws the look finger `dx`, `dy` pixels this frame; it lifts and lands again near the
    /// area's centre when it has travelled far. False when there is no look area to drag on.
    bool Drag(float dx, float dy);
    void LiftLook();
    /// A tap at a screen point, this frame (pixels, origin bottom-left).
    void Tap(const mg::Vector2& point);
    /// Taps the centre of a shown widget when nothing covers it; false otherwise.
    bool TapWidget(const mg::GameObject& widget);
    /// Holds or lets go of the jump key (the desktop's Space).
    void Jump(bool held);
    /// Lets go of everything (a run ends, a scene goes).
    void ReleaseAll();

private:
    mg::InputSystem* Input() const;

    float _h = 0.f;
    float _v = 0.f;
    bool _jump = false;
    bool _lookDown = false;
    mg::Vector2 _lookStart{};
    mg::Vector2 _lookAt{};
};
