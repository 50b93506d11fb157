/*
 * Keeps a number within a range and turns pointer positions into it: a press or drag goes through
 * SetFromScreen to SetValue, which clamps and notifies.
 */
#include "Platform/UI/Slider.h"

#include <cmath>

#include "Platform/Core/Engine.h"
#include "Platform/SceneData/FieldVisitor.h"
#include "Platform/UI/UISystem.h"

namespace mg {

void Slider::Visit(FieldVisitor& v) {
    Selectable::Visit(v);
    v("minValue", _minValue);
    v("maxValue", _maxValue);
    v("wholeNumbers", _wholeNumbers);
    v("value", _value);
}

void Slider::SetRange(float min, float max) {
    _minValue = min;
    _maxValue = max;
    // Assigned directly, so a new range can move the value without onValueChanged firing.
    _value = Clamp(_value);
}

float Slider::Clamp(float v) const {
    // Ordering the bounds lets a range run backwards, with the minimum above the maximum.
    float lo = std::min(_minValue, _maxValue), hi = std::max(_minValue, _maxValue);
    v = Math::Clamp(v, lo, hi);
    return _wholeNumbers ? std::round(v) : v;
}

void Slider::SetValue(float value) {
    float v = Clamp(value);
    // Compared after clamping, so dragging on past an end does not notify again.
    if (v == _value) return;
    _value = v;
    onValueChanged.Invoke(v);
}

float Slider::normalizedValue() const {
    // An empty range would divide by zero, so it reads as 0.
    return _maxValue == _minValue ? 0.f : (_value - _minValue) / (_maxValue - _minValue);
}

void Slider::SetFromScreen(const Vector2& position) {
    auto* ui = Engine::Current() ? Engine::Current()->GetSystem<UISystem>() : nullptr;
    if (!ui || !IsInteractable()) return;
    Rect r = ui->ScreenRect(gameObject());
    if (r.width <= 0.f) return;
    // For a slider 200 pixels wide starting at x = 100, a touch at x = 150 gives t = 0.25, which
    // is 2.5 in a range of 0 to 10.
    float t = Math::Clamp01((position.x - r.x) / r.width);
    SetValue(_minValue + (_maxValue - _minValue) * t);
}

void Slider::OnPointerDown(const PointerEvent& e) {
    Selectable::OnPointerDown(e);
    SetFromScreen(e.position);
}

void Slider::OnDrag(const PointerEvent& e) {
    SetFromScreen(e.position);
}

}  // namespace mg
