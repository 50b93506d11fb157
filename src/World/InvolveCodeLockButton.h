#pragma once

#include "Core/LocalizatedText.h"
#include "World/InvolveComponent.h"
#include "World/SceneEvent.h"

/// A key of a 3D keypad: passes its label on to the keypad.
class InvolveCodeLockButton : public InvolveComponent {
    MG_COMPONENT(InvolveCodeLockButton)
public:
    void Visit(mg::FieldVisitor& v) override;
    void Involve(bool makeNoize, Callback callback) override;
    void Update() override;
    /// A tap that landed on the object's own collider.
    void OnMouseDown() { OnClick.Invoke(buttonText.ToString()); }

    LocalizatedText buttonText;
    SceneEvent OnClick;
};
