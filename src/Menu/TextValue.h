#pragma once

#include "Platform/Core/Component.h"
#include "Platform/Core/Ref.h"
#include "Platform/UI/Text.h"

/// Shows the player's fear-ward count in the text on its object, refreshed every frame.
class TextValue : public mg::Component {
    MG_COMPONENT(TextValue)
public:
    void Visit(mg::FieldVisitor& v) override;
    void Start() override;
    void LateUpdate() override;

private:
    mg::Ref<mg::Text> _text;
};
