/*
 * Writes the localized text into the Text component found in Awake: on enable, on a language
 * change while enabled, and on SetText when active. Each refresh ends by raising
 * OnInfoTextChangedByLocalization, even when there is no Text to write.
 */
#include "Menu/TextLocalizationUpdate.h"

#include "Core/Localization.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Log.h"
#include "Platform/SceneData/FieldVisitor.h"

void TextLocalizationUpdate::Visit(mg::FieldVisitor& v) {
    v("_text", _text);
}

void TextLocalizationUpdate::Awake() {
    _thisText.Reset(GetComponent<mg::Text>());
    if (!_thisText)
        mg::Log::Error("TextLocalizationUpdate on " + gameObject().name() + " has no Text to update");
}

void TextLocalizationUpdate::OnEnable() {
    UpdateText();
    _languageChanged = Localization::OnChangeLocalization.Subscribe([this] { UpdateText(); });
}

void TextLocalizationUpdate::OnDisable() {
    // The list outlives the service, so the handler always goes with the component.
    _languageChanged.Reset();
}

void TextLocalizationUpdate::SetText(const LocalizatedText& text) {
    _text = text;
    // While inactive the new text is only stored; OnEnable writes it later.
    if (isActiveAndEnabled()) UpdateText();
}

void TextLocalizationUpdate::UpdateText() {
    if (auto* t = _thisText.Get()) t->text = _text.ToString();
    OnInfoTextChangedByLocalization.Invoke();
}
