#pragma once

#include <string>

#include "Platform/Core/Event.h"
#include "Platform/Core/Math.h"
#include "Platform/Core/Ref.h"
#include "Platform/UI/RectTransform.h"
#include "Platform/UI/Selectable.h"

namespace mg {

/// The movement stick: a finger pressed on it deflects it from its rectangle's centre, and the
/// deflection is held on two virtual axes ("Horizontal", "Vertical") until the finger lifts.
class OnScreenJoystick : public Selectable {
    MG_COMPONENT(OnScreenJoystick)
public:
    /// The stick moved under the finger.
    Event<> onDragged;

    void Visit(FieldVisitor& v) override;
    /// The published deflection: each axis in -1..1, length at most 1.
    Vector2 value() const { return _value; }
    /// A finger holds the stick.
    bool held() const { return _finger >= 0; }

    void OnPointerDown(const PointerEvent& e) override;
    void OnDrag(const PointerEvent& e) override;
    void OnPointerUp(const PointerEvent& e) override;
    void OnDisable() override;

private:
    void Deflect(const Vector2& screenPoint);
    void Publish(const Vector2& value, float radiusUnits);
    void Release();

    std::string _horizontalAxis = "Horizontal";
    std::string _verticalAxis = "Vertical";
    /// Full deflection distance in canvas units [Limits: >= 0]; 0 means half the smaller side.
    float _radius = 0.f;
    /// Deflections shorter than this (0..1) read as 0.
    float _deadZone = 0.1f;
    /// The knob, moved with the deflection; optional.
    Ref<RectTransform> _handle;

    int _finger = -1;
    Vector2 _value{0.f};
};

}  // namespace mg
