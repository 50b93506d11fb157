#pragma once

#include <string>

#include "Platform/Core/Event.h"
#include "Platform/UI/Selectable.h"

namespace mg {

/// The look area: a finger dragged over it adds its movement to two virtual axes ("H", "Y") for
/// the frame it moved in. Values are canvas units times the sensitivity, as if moved in a frame of
/// 1/60 s, so a swipe turns the view as far at any frame rate.
class TouchDragArea : public Selectable {
    MG_COMPONENT(TouchDragArea)
public:
    /// The finger moved over the area.
    Event<> onDragged;

    void Visit(FieldVisitor& v) override;
    bool held() const { return _finger >= 0; }

    void OnPointerDown(const PointerEvent& e) override;
    void OnDrag(const PointerEvent& e) override;
    void OnPointerUp(const PointerEvent& e) override;
    void OnDisable() override;

private:
    std::string _horizontalAxis = "H";
    std::string _verticalAxis = "Y";
    /// Axis units per canvas unit dragged.
    float _sensitivity = 1.f;

    int _finger = -1;
};

}  // namespace mg
