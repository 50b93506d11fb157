#pragma once

#include "Platform/Core/Event.h"
#include "Platform/UI/Selectable.h"

namespace mg {

/// An on/off switch; a click flips it.
class Toggle : public Selectable {
    MG_COMPONENT(Toggle)
public:
    Event<bool> onValueChanged;

    void Visit(FieldVisitor& v) override;
    bool isOn() const { return _isOn; }
    /// Notifies only when the value changes.
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on) { _isOn = on; }
    void OnPointerClick(const PointerEvent&) override;

private:
    bool _isOn = true;
};

}  // namespace mg
