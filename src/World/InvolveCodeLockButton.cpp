#include "World/InvolveCodeLockButton.h"

#include "Platform/SceneData/FieldVisitor.h"

void InvolveCodeLockButton::Visit(mg::FieldVisitor& v) {
    InvolveComponent::Visit(v);
    v("buttonText", buttonText);
    v("OnClick", OnClick);
}

void InvolveCodeLockButton::Involve(bool, Callback) { OnClick.Invoke(buttonText.ToString()); }
