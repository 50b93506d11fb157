/*
 * Holds an on/off state that clicks flip through SetIsOn.
 */
#include "Platform/UI/Toggle.h"

#include "Platform/SceneData/FieldVisitor.h"

namespace mg {

void Toggle::Visit(FieldVisitor& v) {
    Selectable::Visit(v);
    v("isOn", _isOn);
}

void Toggle::SetIsOn(bool on) {
    // Setting the present state again returns early, so listeners hear of real changes only.
    if (_isOn == on) return;
    _isOn = on;
    onValueChanged.Invoke(on);
}

void Toggle::OnPointerClick(const PointerEvent&) {
    if (IsInteractable()) SetIsOn(!_isOn);
}

}  // namespace mg
