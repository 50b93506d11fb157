/*
 * Moves one hiding spot between free and occupied and passes the change on to the door animator,
 * the collider and the PlayerController that came in. Hide and UnHide form a pair held together by
 * _hidedSome: a second Hide, or an UnHide with nobody inside, returns at once. HideInPoint and
 * HideOutPoint give null when no point is set, and PlayerController then leaves the body where it
 * is.
 */
#include "Player/HideComponent.h"

#include "Platform/Animation/Animator.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Transform.h"
#include "Platform/Physics/Collider.h"
#include "Platform/SceneData/FieldVisitor.h"
#include "Player/PlayerController.h"

void HideComponent::Visit(mg::FieldVisitor& v) {
    v("_hideInPoint", _hideInPoint);
    v("_HideOutPoint", _HideOutPoint);
    v("_bad", _bad);
    v("_hidenName", _hidenName);
    v.State("_hidedSome", _hidedSome);
}

void HideComponent::Start() {
    _collider.Reset(gameObject().GetComponent<mg::Collider>());
    _monoHelper.Init(gameObject());
}

mg::Transform* HideComponent::HideInPoint() const {
    auto* point = _hideInPoint.Get();
    return point ? &point->transform() : nullptr;
}

mg::Transform* HideComponent::HideOutPoint() const {
    auto* point = _HideOutPoint.Get();
    return point ? &point->transform() : nullptr;
}

void HideComponent::Hide(mg::Transform& hide) {
    if (_hidedSome) return;
    _hidedTransform.Reset(&hide.gameObject());
    DoorAnim(true, 1.f);
    // The collider stops being solid before PlayerController::Hide places the body at the in
    // point.
    if (auto* collider = _collider.Get()) collider->SetIsTrigger(true);
    if (auto* player = hide.gameObject().GetComponent<PlayerController>())
        player->Hide(*this);
    else
        mg::Log::Error("Hide: " + hide.gameObject().name() + " has no PlayerController");
    _hidedSome = true;
}

void HideComponent::UnHide() {
    if (!_hidedSome) return;
    DoorAnim(false, 1.f);
    if (auto* hidden = _hidedTransform.Get())
        if (auto* player = hidden->GetComponent<PlayerController>()) player->UnHide();
    _hidedSome = false;
    _hidedTransform.Reset();
    // Solid again only after PlayerController::UnHide has had its chance to move the body to the
    // out point.
    if (auto* collider = _collider.Get()) collider->SetIsTrigger(false);
}

void HideComponent::DoorAnim(bool close, float speed) {
    auto* animator = _monoHelper.animationController();
    if (!animator) return;
    animator->speed = speed;
    animator->SetBool("Hide", close);
}

void HideComponent::BadAnim(float speed) {
    auto* bed = _bad.Get();
    if (!bed) return;
    bed->speed = speed;
    bed->SetTrigger("Up");
}
