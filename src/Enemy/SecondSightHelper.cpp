/*
 * Drops an object's second-sight hint once the object is used, picked up or destroyed. Awake ties
 * both component events to UnOutline, which asks the sight to drop the object's outline and then
 * removes the pointer that AddPointer handed in. OnDestroy ends the subscriptions and removes a
 * pointer that is still there.
 */
#include "Enemy/SecondSightHelper.h"

#include "Core/GameServices.h"
#include "Enemy/SecondSight.h"
#include "Platform/Core/GameObject.h"
#include "UI/Pointer.h"
#include "UI/PointersController.h"
#include "World/InvolveComponent.h"
#include "World/PickUpComponent.h"

void SecondSightHelper::Awake() {
    _involve.Reset(GetComponent<InvolveComponent>());
    _pickUp.Reset(GetComponent<PickUpComponent>());
    if (auto* involve = _involve.Get()) _involved = involve->OnInvolved.Subscribe([this] { UnOutline(); });
    if (auto* pickUp = _pickUp.Get()) _pickuped = pickUp->OnPickuped.Subscribe([this] { UnOutline(); });
}

void SecondSightHelper::OnDestroy() {
    _involved.Reset();
    _pickuped.Reset();
    // A picked-up object goes away; its pointer must not stay behind on the screen.
    DestroyPointer();
}

void SecondSightHelper::AddPointer(Pointer* pointer) {
    _pointer.Reset(pointer);
}

// Emptying _pointer after the deletion makes a second call return early, as when a pickup runs
// UnOutline and OnDestroy follows.
void SecondSightHelper::DestroyPointer() {
    auto* pointer = _pointer.Get();
    if (!pointer) return;
    if (auto* pointers = PointersController::Instance()) pointers->DeletePointer(pointer);
    _pointer.Reset();
}

void SecondSightHelper::UnOutline() {
    // The code note's halves also leave chapter One's own hint list.
    const std::string& name = gameObject().name();
    if (name == "Note1Lock1" || name == "Note2Lock1")
        if (auto* quests = GameServices::Quests().Get()) quests->RemoveNote(&gameObject());
    if (auto* sight = SecondSight::Instance()) sight->UnOutline(&gameObject());
    DestroyPointer();
}
