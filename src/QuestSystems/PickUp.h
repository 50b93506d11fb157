#pragma once

#include "Platform/Core/GameObject.h"
#include "Platform/Core/Ref.h"
#include "QuestSystems/QuestPart.h"

namespace mg {
class FieldVisitor;
}
class Item;

/// An item to find: hidden until the chapter places it, done when its very item is picked up.
class PickUp : public QuestPart {
public:
    void Visit(mg::FieldVisitor& v);

    void Init() override;
    void Activate() override;
    void OnPickUp(PickUpComponent* pickUp, const Callback& callback) override;

    bool PickUped() const { return _pickUped; }
    /// The pick-up on `SceneObject`; null when the object has none.
    PickUpComponent* Component() const;
    /// Its item; null without a pick-up.
    Item* GetItem() const;

    mg::Ref<mg::GameObject> SceneObject;

private:
    bool _pickUped = false;
};
