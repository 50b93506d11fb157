/*
 * Takes the items of the listed pick-ups out of the inventory when a scene event calls Remove.
 * Without a UI controller nothing happens, and references that lead to no pick-up are skipped.
 */
#include "World/ItemRemover.h"

#include "Platform/SceneData/FieldVisitor.h"
#include "UI/UIController.h"
#include "World/PickUpComponent.h"

void ItemRemover::Visit(mg::FieldVisitor& v) {
    v("itemsToRemove", itemsToRemove);
}

void ItemRemover::Remove() {
    auto* ui = UIController::Instance();
    if (!ui) return;
    for (auto& ref : itemsToRemove)
        if (auto* pickUp = ref.Get()) ui->DellInventoryItem(pickUp->GetItem());
}

bool ItemRemover::ReceiveSceneCall(std::string_view method, const std::string&) {
    if (method != "Remove") return false;
    Remove();
    return true;
}
