#pragma once

#include "Platform/Core/Math.h"

namespace mg {

/// One touch (or the mouse acting as one) as the interface sees it. Screen pixels,
/// origin at the bottom-left.
struct PointerEvent {
    int pointerId = 0;
    Vector2 position{0.f};
    Vector2 pressPosition{0.f};
    Vector2 delta{0.f};
};

/// Implemented by components that react to pointers; events bubble up from the widget hit
/// to the nearest ancestor that handles them.
class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    virtual void OnPointerDown(const PointerEvent&) {}
    virtual void OnPointerUp(const PointerEvent&) {}
    virtual void OnPointerClick(const PointerEvent&) {}
    virtual void OnDrag(const PointerEvent&) {}
    /// False for handlers that are switched off (a non-interactable button).
    virtual bool AcceptsPointer() const { return true; }
};

}  // namespace mg
