#include "World/PickUpComponent.h"

#include "Platform/SceneData/FieldVisitor.h"
#include "World/IdFactory.h"

void PickUpComponent::Visit(mg::FieldVisitor& v) {
    v("_item", _item);
}

void PickUpComponent::Awake() {
    monoHelper.Init(gameObject());
    _item.Init(IdFactory::RandomString(), &gameObject());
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
    _item.AddDescriptionFiller(filler);
}
