#pragma once

#include "Platform/Core/Component.h"
#include "Platform/Core/Ref.h"

class NumbericCodeGenerator;
class PickUpComponent;

/// Puts a part of the drawn code on a note fragment: in its item description and on its
/// own surface text.
class PickupCodeFetcher : public mg::Component {
    MG_COMPONENT(PickupCodeFetcher)
public:
    void Visit(mg::FieldVisitor& v) override;
    void Awake() override;
    void Start() override;

    mg::Ref<PickUpComponent> pickupToChange;
    mg::Ref<NumbericCodeGenerator> generator;
    int startCharacter = 0;
    int length = 0;
};
