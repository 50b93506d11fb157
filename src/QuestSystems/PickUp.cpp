/*
 * Hides a scene object until the part is activated, then reports the first pick-up of its item.
 * The component and item are looked up anew on each call, so a missing object shows up as null.
 */
#include "QuestSystems/PickUp.h"

#include "Platform/SceneData/FieldVisitor.h"
#include "World/PickUpComponent.h"

void PickUp::Visit(mg::FieldVisitor& v) {
    v("SceneObject", SceneObject);
    v.State("_pickUped", _pickUped);
}

void PickUp::Init() {
    if (auto* go = SceneObject.Get()) go->SetActive(false);
}

void PickUp::Activate() {
    if (auto* go = SceneObject.Get()) go->SetActive(true);
}

PickUpComponent* PickUp::Component() const {
    auto* go = SceneObject.Get();
    return go ? go->GetComponent<PickUpComponent>() : nullptr;
}

Item* PickUp::GetItem() const {
    auto* own = Component();
    return own ? &own->GetItem() : nullptr;
}

void PickUp::OnPickUp(PickUpComponent* pickUp, const Callback& callback) {
    // The very same item object: another pick-up that shares it counts, a look-alike does not.
    Item* mine = GetItem();
    // A part without an item never completes, whatever is picked up.
    if (_pickUped || !pickUp || !mine || &pickUp->GetItem() != mine) return;
    _pickUped = true;
    if (callback) callback();
}
