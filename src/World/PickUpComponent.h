#pragma once

#include <memory>

#include "Core/MonoHelper.h"
#include "Platform/Core/Component.h"
#include "Platform/Core/Event.h"
#include "Platform/Core/Ref.h"
#include "UI/Item.h"

/// A collectable thing in the world. Taking it plays its sound and makes it vanish a
/// moment later; its item travels on.
class PickUpComponent : public mg::Component {
    MG_COMPONENT(PickUpComponent)
public:
    void Visit(mg::FieldVisitor& v) override;
    /// Draws the item's identifier; a shared item keeps the one drawn by the first of its
    /// pick-ups to wake. Its `GO` is the object of the pick-up that owns it.
    void Awake() override;

    /// Taken by the player: sound, collider off, gone after 0.4 s (collider back on, so a
    /// script that shows it again makes it collectable again).
    void Up();
    void AddItemDescriptionFiller(const LocalizatedText& filler);

    /// The item this pick-up carries: the very object every holder refers to.
    const Item& GetItem() const { return *SharedItem(); }
    Item& GetItem() { return *SharedItem(); }
    /// The item for holders that keep it (found items, inventory icons, locks). Never null.
    const std::shared_ptr<Item>& SharedItem() const;

    MonoHelper monoHelper;
    mg::Event<> OnPickuped;

private:
    /// Follows `_itemOf` to the pick-up that names none; every pick-up on a loop keeps its own.
    void ResolveItem() const;

    // Mutable: the shared item is looked up on first use, which may come before this
    // object wakes (a hidden pick-up is read by its quest part at the start).
    mutable std::shared_ptr<Item> _item = std::make_shared<Item>();
    mutable bool _itemResolved = false;
    /// The pick-up whose `_item` this one carries; empty when it carries its own.
    mutable mg::Ref<PickUpComponent> _itemOwner;
    /// Scene data: another pick-up (object path) whose item this one carries, leaving its own
    /// `_item` unused: two places for one thing. Chains lead to the pick-up that names none.
    mg::Ref<PickUpComponent> _itemOf;
};
