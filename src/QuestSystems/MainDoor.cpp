/*
 * Follows the main door and its item through nested parts and identifier comparisons, and can also
 * work the door directly through RemoveLock.
 */
#include "QuestSystems/MainDoor.h"

#include "Platform/Core/Log.h"
#include "Platform/SceneData/FieldVisitor.h"
#include "UI/Item.h"
#include "World/InvolveMainDoor.h"
#include "World/PickUpComponent.h"

void MainDoor::Visit(mg::FieldVisitor& v) {
    v("PickUp", PickUp);
    v("_mainDoor", _mainDoor);
    v.State("_involved", _involved);
    v.State("_pickUped", _pickUped);
}

void MainDoor::Init() {
    PickUp.Init();
}

void MainDoor::Activate() {
    PickUp.Activate();
}

void MainDoor::OnPickUp(PickUpComponent* pickUp, const Callback& callback) {
    Item* needed = PickUp.GetItem();
    // An empty item is refused first, so two empty items can never count as a match. The nested
    // PickUp only supplies the item; its own done flag is not touched here.
    if (_pickUped || !pickUp || !needed || needed->IsEmpty()) return;
    if (pickUp->GetItem().Identificator() != needed->Identificator()) return;
    _pickUped = true;
    if (callback) callback();
}

void MainDoor::OnInvolve(InvolveComponent* involve, const Callback& callback) {
    auto* door = _mainDoor.Get();
    if (_involved || !involve || !door || involve->Identificator() != door->Identificator()) return;
    _involved = true;
    if (callback) callback();
}

void MainDoor::RemoveLock(const Item& item) {
    auto* door = _mainDoor.Get();
    if (!door) {
        mg::Log::Error("Main door part has no main door");
        return;
    }
    // The item is offered before the door is used, so Involve runs with the permission already
    // requested.
    door->GetInvolvePermission(item);
    door->Involve(true, nullptr);
}
