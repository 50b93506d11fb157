/*
 * Raises OnClick by two routes, Involve when the button is used and Update when this frame's tap
 * hit this very object; neither looks at the permission.
 */
#include "World/InvolveButton.h"

#include "Platform/SceneData/FieldVisitor.h"
#include "UI/UIController.h"
#include "World/WorldTap.h"

void InvolveButton::Visit(mg::FieldVisitor& v) {
    InvolveComponent::Visit(v);
    v("OnClick", OnClick);
}

void InvolveButton::Start() {
    uIController = UIController::InstanceRef();
}

void InvolveButton::Involve(bool, Callback) {
    OnClick.Invoke();
}

void InvolveButton::Update() {
    if (WorldTap::TappedThisFrame() == &gameObject()) OnMouseDown();
}
