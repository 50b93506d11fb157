/*
 * Cuts a slice out of the generated code and puts it both into the item description of the pick-up
 * on this object and into a text widget below it. Without a generator or a pick-up it does
 * nothing.
 */
#include "World/PickupCodeFetcher.h"

#include "Platform/Core/Log.h"
#include "Platform/Core/Transform.h"
#include "Platform/SceneData/FieldVisitor.h"
#include "Platform/UI/Text.h"
#include "World/CodePart.h"
#include "World/NumbericCodeGenerator.h"
#include "World/PickUpComponent.h"

void PickupCodeFetcher::Visit(mg::FieldVisitor& v) {
    v("generator", generator);
    v("startCharacter", startCharacter);
    v("length", length);
}

void PickupCodeFetcher::Awake() {
    pickupToChange.Reset(gameObject().GetComponent<PickUpComponent>());
}

void PickupCodeFetcher::Start() {
    auto* gen = generator.Get();
    auto* pickUp = pickupToChange.Get();
    if (!gen || !pickUp) return;
    std::string part = CodePart::Cut(gen->GeneratedCode(), startCharacter, length);
    // Digits read the same in both languages. The filler goes to the item itself, so pick-ups that
    // share the item share the filler too.
    pickUp->AddItemDescriptionFiller(LocalizatedText(part, part));
    // Children are tried in order and only the first label found is written; the warning is
    // reached when no child has one.
    for (auto* t : gameObject().transform().children())
        if (auto* label = t->gameObject().GetComponentInChildren<mg::Text>(true)) {
            label->text = part;
            return;
        }
    mg::Log::Warning("PickupCodeFetcher found no text widget on " + gameObject().name());
}
