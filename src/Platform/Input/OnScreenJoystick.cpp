/*
 * Turns a finger's position on the stick into a vector of length at most 1 and holds it on two
 * axes of the input system. Press and drag go through Deflect, lift and disable through Release,
 * and both hand their result to Publish, which also moves the knob.
 */
#include "Platform/Input/OnScreenJoystick.h"

#include <algorithm>

#include "Platform/Core/GameObject.h"
#include "Platform/Input/InputSystem.h"
#include "Platform/SceneData/FieldVisitor.h"
#include "Platform/UI/Canvas.h"
#include "Platform/UI/UISystem.h"

namespace mg {
void OnScreenJoystick::Visit(FieldVisitor& v) {
    Selectable::Visit(v);
    v("_horizontalAxis", _horizontalAxis);
    v("_verticalAxis", _verticalAxis);
    v("_radius", _radius);
    v("_deadZone", _deadZone);
    v("_handle", _handle);
}

void OnScreenJoystick::OnPointerDown(const PointerEvent& e) {
    if (held()) return;  // a second finger on the stick is ignored
    Selectable::OnPointerDown(e);
    _finger = e.pointerId;
    Deflect(e.position);
}

void OnScreenJoystick::OnDrag(const PointerEvent& e) {
    if (e.pointerId != _finger) return;
    Deflect(e.position);
    onDragged.Invoke();
}

void OnScreenJoystick::OnPointerUp(const PointerEvent& e) {
    if (e.pointerId != _finger) return;
    Selectable::OnPointerUp(e);
    Release();
}

void OnScreenJoystick::OnDisable() {
    Selectable::OnDisable();
    // Without this a stick disabled in mid-press would leave its last deflection held on the axes.
    Release();
}

void OnScreenJoystick::Release() {
    _finger = -1;
    Publish(Vector2{0.f}, 0.f);
}

void OnScreenJoystick::Deflect(const Vector2& screenPoint) {
    UISystem* ui = UISystem::Current();
    if (!ui) return;
    Rect r = ui->ScreenRect(gameObject());
    float scale = ui->CanvasScaleFor(gameObject());
    // With no radius set, a 200 by 160 pixel stick at scale 2 gets 0.5 * 160 / 2 = 40 units, so a
    // finger 40 pixels right of the centre gives 40 / (40 * 2) = 0.5.
    float units = _radius > 0.f ? _radius : 0.5f * std::min(r.width, r.height) / scale;
    if (units <= 0.f || scale <= 0.f) return;
    Vector2 v = (screenPoint - r.center()) / (units * scale);
    float length = glm::length(v);
    if (length > 1.f) v /= length;
    // No rescaling past the dead zone: the mover's walk and run thresholds are read off the raw stick.
    if (length < _deadZone) v = Vector2{0.f};
    Publish(v, units);
}

void OnScreenJoystick::Publish(const Vector2& value, float radiusUnits) {
    _value = value;
    if (auto* handle = _handle.Get()) handle->anchoredPosition = value * radiusUnits;
    InputSystem* input = InputSystem::Current();
    if (!input) return;
    // The instance id keeps two sticks on one axis from overwriting each other's value.
    std::string source = "OnScreenJoystick#" + std::to_string(InstanceId());
    input->SetAxisSource(_horizontalAxis, source, value.x);
    input->SetAxisSource(_verticalAxis, source, value.y);
}

}  // namespace mg
