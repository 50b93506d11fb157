/*
 * Locks a door to its key's item, then tells the chapter once when the key is taken and once when
 * the door is used. Init must find both halves before it locks the door and hides the key;
 * Activate brings the key out later. The two handlers receive events for other objects too and let
 * only their own through.
 */
#include "QuestSystems/DoorKey.h"

#include "Effects/SpriteAnimationController.h"
#include "Platform/Core/Log.h"
#include "Platform/SceneData/FieldVisitor.h"
#include "World/InvolveDoor.h"
#include "World/PickUpComponent.h"

void DoorKey::Visit(mg::FieldVisitor& v) {
    v("InvolveAudio", InvolveAudio);
    v("InvolveButtonSprite", InvolveButtonSprite);
    v("NecessarySprites", NecessarySprites);
    v("SceneInvolve", SceneInvolve);
    v("KeyObject", KeyObject);
    v.State("_involved", _involved);
    v.State("_pickUped", _pickUped);
}

PickUpComponent* DoorKey::Key() const {
    auto* go = KeyObject.Get();
    return go ? go->GetComponent<PickUpComponent>() : nullptr;
}

void DoorKey::Init() {
    auto* door = SceneInvolve.Get();
    auto* key = Key();
    if (!door || !key) {
        mg::Log::Error("Door key part has no door or no key");
        return;
    }
    door->Init(key->SharedItem(), NecessarySprites.Get(), InvolveButtonSprite, InvolveAudio);
    KeyObject->SetActive(false);
}

void DoorKey::Activate() {
    if (auto* go = KeyObject.Get()) go->SetActive(true);
    if (auto* door = SceneInvolve.Get(); door && door->IsOpened()) door->CloseDoor();
}

void DoorKey::OnPickUp(PickUpComponent* pickUp, const Callback& callback) {
    auto* key = Key();
    // Items are compared by address, so another pick-up sharing the key's item also counts.
    if (_pickUped || !pickUp || !key || &pickUp->GetItem() != &key->GetItem()) return;
    _pickUped = true;
    if (callback) callback();
}

void DoorKey::OnInvolve(InvolveComponent* involve, const Callback& callback) {
    if (_involved || !involve || involve != SceneInvolve.Get()) return;
    // Set before the callback, so a callback that leads back here finds the step already done.
    _involved = true;
    if (callback) callback();
}
