#include "World/PickUpComponent.h"

#include <algorithm>
#include <vector>

#include "Platform/Core/Log.h"
#include "Platform/SceneData/FieldVisitor.h"
#include "World/IdFactory.h"

void PickUpComponent::Visit(mg::FieldVisitor& v) {
    v("_item", *_item);
    v("_itemOf", _itemOf);
}

void PickUpComponent::Awake() {
    monoHelper.Init(gameObject());
    const std::shared_ptr<Item>& item = SharedItem();
    // Drawn once per item: one that another of its pick-ups already holds keeps what that one
    // drew; a fresh item, or a copied object's, gets its own.
    if (item->IsEmpty() || item.use_count() == 1) {
        // The owner's object: the description window's copy of it gets an item of its own,
        // where a copy of a sharer would share this one.
        PickUpComponent* owner = _itemOwner.Get();
        item->Init(IdFactory::RandomString(), owner ? &owner->gameObject() : &gameObject());
    }
}

const std::shared_ptr<Item>& PickUpComponent::SharedItem() const {
    if (!_itemResolved) ResolveItem();
    return _item;
}

void PickUpComponent::ResolveItem() const {
    _itemResolved = true;
    std::vector<const PickUpComponent*> seen{this};
    const PickUpComponent* source = this;
    PickUpComponent* owner = nullptr;
    while (PickUpComponent* next = source->_itemOf.Get()) {
        if (std::find(seen.begin(), seen.end(), next) != seen.end()) {
            mg::Log::Error("Pick-up " + gameObject().name() +
                           ": '_itemOf' leads round in a loop; it keeps its own item");
            return;
        }
        source = owner = next;
        seen.push_back(next);
    }
    if (!owner) return;
    _item = owner->_item;
    _itemOwner.Reset(owner->_itemOwner.Get() ? owner->_itemOwner.Get() : owner);
}

void PickUpComponent::Up() {
    monoHelper.PlayAudio();
    monoHelper.ColliderEnable(false);
    StopAllRoutines();
    mg::Ref<mg::GameObject> self(&gameObject());
    MonoHelper* helper = &monoHelper;
    StartRoutine(MonoHelper::Delay(
        [self, helper] {
            if (auto* g = self.Get()) {
                g->SetActive(false);
                helper->ColliderEnable(true);
            }
        },
        0.4f));
    OnPickuped.Invoke();
}

void PickUpComponent::AddItemDescriptionFiller(const LocalizatedText& filler) {
    GetItem().AddDescriptionFiller(filler);
}
