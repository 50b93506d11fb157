#pragma once

#include "Core/MonoHelper.h"
#include "Platform/Core/Component.h"
#include "Platform/Core/Event.h"
#include "UI/Item.h"

/// A collectable thing in the world. Taking it plays its sound and makes it vanish a
/// moment later; its item travels on.
class PickUpComponent : public mg::Component {
    MG_COMPONENT(PickUpComponent)
public:
    void Visit(mg::FieldVisitor& v) override;
    void Awake() override;

    /// Taken by the player: sound, collider off, gone after 0.4 s (collider back on, so a
    /// script that shows it again makes it collectable again).
    void Up();
    void AddItemDescriptionFiller(const LocalizatedText& filler);

    const Item& GetItem() const { return _item; }
    Item& GetItem() { return _item; }

    MonoHelper monoHelper;
    mg::Event<> OnPickuped;

private:
    Item _item;
};
