/*
 * Ties a scene object to the item of a required pick-up and reports the object's first use. Init
 * hands the item over and hides the pick-up, and Activate shows it again. Taking the pick-up is
 * not reported by this part.
 */
#include "QuestSystems/Involve.h"

#include "Effects/SpriteAnimationController.h"
#include "Platform/Core/Log.h"
#include "Platform/SceneData/FieldVisitor.h"
#include "World/InvolveComponent.h"
#include "World/PickUpComponent.h"

void Involve::Visit(mg::FieldVisitor& v) {
    v("InvolveButtonSprite", InvolveButtonSprite);
    v("NecessarySprites", NecessarySprites);
    v("SceneInvolve", SceneInvolve);
    v("RequiredObject", RequiredObject);
    v.State("_involved", _involved);
}

PickUpComponent* Involve::Required() const {
    auto* go = RequiredObject.Get();
    return go ? go->GetComponent<PickUpComponent>() : nullptr;
}

void Involve::Init() {
    auto* involve = SceneInvolve.Get();
    auto* required = Required();
    // With either half missing nothing is set up, and an existing pick-up stays as visible as it
    // was.
    if (!involve || !required) {
        mg::Log::Error("Quest part has no object to use or no required pick-up");
        return;
    }
    involve->Init(required->SharedItem(), NecessarySprites.Get(), InvolveButtonSprite);
    RequiredObject->SetActive(false);
}

void Involve::Activate() {
    if (auto* go = RequiredObject.Get()) go->SetActive(true);
}

void Involve::OnInvolve(InvolveComponent* involve, const Callback& callback) {
    // The null test keeps a null argument from matching an unset SceneInvolve.
    if (_involved || !involve || involve != SceneInvolve.Get()) return;
    _involved = true;
    if (callback) callback();
}
