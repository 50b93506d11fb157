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
    Item& item = GetItem();
    // A sharer that wakes first draws for the group; the owner always draws, as every
    // holder keeps the object itself and reads the identifier when it compares.
    if (!_itemOf || item.IsEmpty()) item.Init(IdFactory::RandomString(), &gameObject());
}

const std::shared_ptr<Item>& PickUpComponent::SharedItem() const {
    if (!_itemResolved) ResolveItem();
    return _item;
}

void PickUpComponent::ResolveItem() const {
    _itemResolved = true;
    std::vector<const PickUpComponent*> seen{this};
    const PickUpComponent* source = this;
    while (const PickUpComponent* next = source->_itemOf.Get()) {
        if (std::find(seen.begin(), seen.end(), next) != seen.end()) {
            mg::Log::Error("Pick-up " + gameObject().name() +
                           ": '_itemOf' leads round in a loop; it keeps its own item");
            return;
        }
        source = next;
        // One already looked up holds its final item.
        if (next->_itemResolved) break;
        seen.push_back(next);
    }
    if (source != this) _item = source->_item;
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
