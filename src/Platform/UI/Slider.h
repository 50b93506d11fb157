#pragma once

#include "Platform/Core/Event.h"
#include "Platform/UI/Selectable.h"

namespace mg {

/// A value in [minValue, maxValue], set by dragging along its width.
class Slider : public Selectable {
    MG_COMPONENT(Slider)
public:
    Event<float> onValueChanged;

    void Visit(FieldVisitor& v) override;
    float minValue() const { return _minValue; }
    float maxValue() const { return _maxValue; }
    void SetRange(float min, float max);
    float value() const { return _value; }
    /// Clamped to the range (and rounded for whole numbers); notifies on change.
    void SetValue(float value);
    void SetValueWithoutNotify(float value) { _value = Clamp(value); }
    float normalizedValue() const;

    void OnPointerDown(const PointerEvent& e) override;
    void OnDrag(const PointerEvent& e) override;

private:
    float Clamp(float v) const;
    void SetFromScreen(const Vector2& position);

    float _minValue = 0.f;
    float _maxValue = 1.f;
    bool _wholeNumbers = false;
    float _value = 0.f;
};

}  // namespace mg
