/*
 * Keeps the strip of inventory icons in step with the items carried. Adding copies a randomly
 * chosen template, sets it up as an InventoryItem and stores it with its click subscription;
 * lookups, removal and the duplicate check all go through Item::SameAs. A tapped icon's OnClick
 * leads to ShownItemDescription, which opens the description window, and the window's
 * OnCancelBtnClick leads back to HideItemDescription.
 */
#include "UI/InventoryUIController.h"

#include "Analytics/AnalyticSaver.h"
#include "Platform/Core/Engine.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Random.h"
#include "Platform/Core/Transform.h"
#include "Platform/SceneData/FieldVisitor.h"
#include "Platform/UI/RectTransform.h"
#include "UI/InventoryItem.h"
#include "UI/Item.h"
#include "UI/ItemDescriptionUIController.h"
#include "UI/UIObjectCopier.h"

void InventoryUIController::Visit(mg::FieldVisitor& v) {
    v("_inventoryItemTemplates", _inventoryItemTemplates);
    v("_inventoryItemsParent", _inventoryItemsParent);
    v("_notification", _notification);
    v("_itemDescriptionUIController", _itemDescriptionUIController);
    v("_screen", _screen);
}

void InventoryUIController::Awake() {
    if (_itemDescriptionUIController)
        _descriptionCancel =
            _itemDescriptionUIController->OnCancelBtnClick.Subscribe([this] { HideItemDescription(); });
}

void InventoryUIController::AddToInventory(std::shared_ptr<const Item> shared) {
    if (!shared || shared->IsEmpty()) {
        mg::Log::Error("adding empty item");
        return;
    }
    const Item& item = *shared;
    if (!item.GO()) {
        mg::Log::Error("Item has no scene object to add to the inventory!");
        return;
    }
    // Identifiers stay unique in the strip: a second item with the identifier of one already shown
    // is logged and dropped, even if it is another object. DeleteFromInventory relies on this when
    // it stops at the first match.
    if (HasItemInInventory(item)) {
        mg::Log::Error("Contains inventory item!");
        return;
    }
    if (_inventoryItemTemplates.empty()) {
        mg::Log::Error("InventoryUIController: no icon templates");
        return;
    }
    auto& chosen = _inventoryItemTemplates[static_cast<std::size_t>(
        mg::Random::Range(0, static_cast<int>(_inventoryItemTemplates.size())))];
    if (!chosen) return;
    mg::GameObject* copy =
        UIObjectCopier::Copy(*chosen, _inventoryItemsParent ? &_inventoryItemsParent->transform() : nullptr);
    if (!copy) return;
    copy->transform().SetLocalScale(mg::Vector3(1.f));
    copy->transform().SetLocalPosition(mg::Vector3(0.f));
    copy->transform().SetLocalRotation(mg::Quaternion(1.f, 0.f, 0.f, 0.f));
    copy->SetActive(true);
    InventoryItem* icon = copy->GetComponent<InventoryItem>();
    if (!icon) icon = copy->AddComponent<InventoryItem>();
    // Init copies the badge, so the template must be handed over first; an icon that brought its
    // own keeps it.
    icon->SetNotificationTemplate(_notification.Get());
    icon->Init(std::move(shared), copy->transform());
    // The subscription lives in the entry beside its icon, so erasing the entry gives up both
    // together.
    Entry entry;
    entry.icon.Reset(icon);
    entry.click = icon->OnClick.Subscribe([this](const Item& clicked) { ShownItemDescription(clicked); });
    _inventoryItems.push_back(std::move(entry));
}

void InventoryUIController::DeleteFromInventory(const Item& item) {
    if (item.IsEmpty()) return;
    for (auto it = _inventoryItems.begin(); it != _inventoryItems.end(); ++it) {
        if (it->icon && it->icon->GetItem().SameAs(item)) {
            // Taken before the erase, which destroys the entry and invalidates the iterator; the
            // pointer is still needed for Destroy.
            InventoryItem* icon = it->icon.Get();
            _inventoryItems.erase(it);
            mg::Destroy(&icon->gameObject());
            return;
        }
    }
    mg::Log::Error("Not found inventory item to delete!");
}

bool InventoryUIController::HasItemInInventory(const Item& item) const {
    return GetInventoryItem(item) != nullptr;
}

InventoryItem* InventoryUIController::GetInventoryItem(const Item& item) const {
    for (const auto& e : _inventoryItems)
        if (e.icon && e.icon->GetItem().SameAs(item)) return e.icon.Get();
    return nullptr;
}

void InventoryUIController::Show() {
    if (_screen) _screen->SetActive(true);
}

void InventoryUIController::Hide() {
    if (_screen) _screen->SetActive(false);
}

void InventoryUIController::ShownItemDescription(const Item& item) {
    AnalyticSaver::SetClickOnGameIconEvent(item.Name());
    if (_itemDescriptionUIController) {
        // Switched on before Shown: the window's Awake hides the cancel button, so an Awake that
        // ran after Shown would take the button away again.
        _itemDescriptionUIController->gameObject().SetActive(true);
        _itemDescriptionUIController->Shown(item);
    }
    OnShownDiscription.Invoke();
}

void InventoryUIController::HideItemDescription() {
    // Turns the window object off and no more; restoring the time scale and destroying the model
    // copy belong to Cancel, which gets here through OnCancelBtnClick.
    if (_itemDescriptionUIController) _itemDescriptionUIController->gameObject().SetActive(false);
}

std::vector<InventoryItem*> InventoryUIController::Items() const {
    std::vector<InventoryItem*> out;
    for (const auto& e : _inventoryItems)
        if (e.icon) out.push_back(e.icon.Get());
    return out;
}
