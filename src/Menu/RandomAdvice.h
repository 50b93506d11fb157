#pragma once

#include <vector>

#include "Core/LocalizatedText.h"
#include "Platform/Core/Component.h"
#include "Platform/Core/Ref.h"
#include "Platform/UI/Text.h"

/// Shows one tip drawn at random from its list, in the language of that moment.
class RandomAdvice : public mg::Component {
    MG_COMPONENT(RandomAdvice)
public:
    void Visit(mg::FieldVisitor& v) override;
    void Awake() override;

private:
    std::vector<LocalizatedText> _texts;
    mg::Ref<mg::Text> _text;
};
