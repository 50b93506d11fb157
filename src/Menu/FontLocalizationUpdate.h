#pragma once

#include <string>

#include "Platform/Core/Component.h"
#include "Platform/Core/Event.h"
#include "Platform/Core/Ref.h"
#include "Platform/UI/Text.h"

/// Gives the text on its object the font of the current language while enabled.
class FontLocalizationUpdate : public mg::Component {
    MG_COMPONENT(FontLocalizationUpdate)
public:
    void Visit(mg::FieldVisitor& v) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void UpdateFont();

    mg::Ref<mg::Text> _thisText;
    std::string _fontEn;
    std::string _fontRu;
    mg::Subscription _languageChanged;
};
