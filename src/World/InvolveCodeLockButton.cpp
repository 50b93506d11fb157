/*
 * Sends the key's label through OnClick, whether the key is used or tapped; the text is read at
 * each press, so a changed label counts from the next one.
 */
#include "World/InvolveCodeLockButton.h"

#include "Platform/SceneData/FieldVisitor.h"
#include "World/WorldTap.h"

void InvolveCodeLockButton::Visit(mg::FieldVisitor& v) {
    InvolveComponent::Visit(v);
    v("buttonText", buttonText);
    v("OnClick", OnClick);
}

void InvolveCodeLockButton::Involve(bool, Callback) {
    OnClick.Invoke(buttonText.ToString());
}

void InvolveCodeLockButton::Update() {
    if (WorldTap::TappedThisFrame() == &gameObject()) OnMouseDown();
}
