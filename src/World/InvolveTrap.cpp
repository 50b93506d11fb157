/*
 * Plays the closing animation and sound with no permission check; the collider is already off when
 * the callback runs.
 */
#include "World/InvolveTrap.h"

#include "Platform/SceneData/FieldVisitor.h"

void InvolveTrap::Visit(mg::FieldVisitor& v) {
    InvolveComponent::Visit(v);
    v("_animationTrigger", _animationTrigger);
}

void InvolveTrap::Involve(bool, Callback callback) {
    monoHelper.PlayAnimation(_animationTrigger);
    monoHelper.PlayAudio();
    monoHelper.ColliderEnable(false);
    if (callback) callback();
    OnInvoledEvent();
}
