#pragma once

#include <string>

#include "Core/LocalizatedText.h"
#include "Platform/Core/Component.h"
#include "Platform/Core/Event.h"
#include "Platform/Core/Ref.h"
#include "Platform/UI/Text.h"

/// Keeps the text on its object in the current language while enabled.
class TextLocalizationUpdate : public mg::Component {
    MG_COMPONENT(TextLocalizationUpdate)
public:
    mg::Event<> OnInfoTextChangedByLocalization;

    void Visit(mg::FieldVisitor& v) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    /// The text in the current language.
    std::string CurrentLocalizatedText() const { return _text.ToString(); }
    const LocalizatedText& Text() const { return _text; }
    /// Replaces the pair and shows it at once when enabled.
    void SetText(const LocalizatedText& text);

private:
    void UpdateText();

    LocalizatedText _text;
    mg::Ref<mg::Text> _thisText;
    mg::Subscription _languageChanged;
};
