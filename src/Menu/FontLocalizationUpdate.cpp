/*
 * Swaps the font of a sibling text component between two scene-supplied names. Awake finds the
 * text, and enabling subscribes to language changes until the object is disabled.
 */
#include "Menu/FontLocalizationUpdate.h"

#include "Core/Localization.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Log.h"
#include "Platform/SceneData/FieldVisitor.h"

void FontLocalizationUpdate::Visit(mg::FieldVisitor& v) {
    v("_fontEn", _fontEn);
    v("_fontRu", _fontRu);
}

void FontLocalizationUpdate::Awake() {
    _thisText.Reset(GetComponent<mg::Text>());
    if (!_thisText)
        mg::Log::Error("FontLocalizationUpdate on " + gameObject().name() + " has no Text to update");
}

void FontLocalizationUpdate::OnEnable() {
    _languageChanged = Localization::OnChangeLocalization.Subscribe([this] { UpdateFont(); });
    // The language may have changed while nothing was subscribed, so the font is set once right
    // away.
    UpdateFont();
}

void FontLocalizationUpdate::OnDisable() {
    _languageChanged.Reset();
}

void FontLocalizationUpdate::UpdateFont() {
    if (auto* t = _thisText.Get()) t->font = Localization::IsEnglish() ? _fontEn : _fontRu;
}
