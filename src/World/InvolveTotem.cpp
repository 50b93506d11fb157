/*
 * Hides the figure on waking and shows it when the totem is used with permission, together with an
 * animation and a sound. The collider goes off only after the callback has run.
 */
#include "World/InvolveTotem.h"

#include "Platform/SceneData/FieldVisitor.h"

void InvolveTotem::Visit(mg::FieldVisitor& v) {
    InvolveComponent::Visit(v);
    v("_totem", _totem);
    v("_animationTrigger", _animationTrigger);
    v("_destroyDelay", _destroyDelay);
}

void InvolveTotem::Awake() {
    InvolveComponent::Awake();
    if (auto* figure = _totem.Get()) figure->SetActive(false);
}

void InvolveTotem::Involve(bool, Callback callback) {
    if (!HaveInvolvePermission()) return;
    monoHelper.PlayAnimation(_animationTrigger);
    monoHelper.PlayAudio();
    if (auto* figure = _totem.Get()) figure->SetActive(true);
    if (callback) callback();
    monoHelper.ColliderEnable(false);
    OnInvoledEvent();
}
