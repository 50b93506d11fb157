#pragma once

#include <memory>
#include <vector>

#include "Platform/Core/Component.h"
#include "Platform/Core/Event.h"
#include "Platform/Core/Ref.h"

namespace mg {
class GameObject;
}

class InventoryItem;
class ItemDescriptionUIController;
class Item;

/// The strip of icons of the items the player carries; a tap opens the item's description.
class InventoryUIController : public mg::Component {
    MG_COMPONENT(InventoryUIController)
public:
    mg::Event<> OnShownDiscription;

    void Visit(mg::FieldVisitor& v) override;
    void Awake() override;

    /// The icon holds `item` itself; a null or unidentified item is refused.
    void AddToInventory(std::shared_ptr<const Item> item);
    /// Icons are found by the item's identifier.
    void DeleteFromInventory(const Item& item);
    bool HasItemInInventory(const Item& item) const;
    InventoryItem* GetInventoryItem(const Item& item) const;
    void Show();
    void Hide();
    void ShownItemDescription(const Item& item);
    void HideItemDescription();

    /// The icons in the order added.
    std::vector<InventoryItem*> Items() const;
    ItemDescriptionUIController* Description() const { return _itemDescriptionUIController.Get(); }

private:
    struct Entry {
        mg::Ref<InventoryItem> icon;
        mg::Subscription click;
    };

    std::vector<mg::Ref<mg::GameObject>> _inventoryItemTemplates;
    mg::Ref<mg::GameObject> _inventoryItemsParent;
    mg::Ref<mg::GameObject> _notification;
    mg::Ref<ItemDescriptionUIController> _itemDescriptionUIController;
    std::vector<Entry> _inventoryItems;
    mg::Ref<mg::GameObject> _screen;
    mg::Subscription _descriptionCancel;
};
