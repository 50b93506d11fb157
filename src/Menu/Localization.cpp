/*
 * Holds the language choice, restores it from preferences and announces changes to subscribers.
 */
#include "Menu/Localization.h"

#include "Platform/Device/Device.h"
#include "Platform/Preferences/Preferences.h"
#include "Platform/SceneData/FieldVisitor.h"

void Localization::Visit(mg::FieldVisitor& v) { v.State("English", _english); }

bool Localization::EnglishForSystemLanguage() {
    std::string lang = mg::Device::SystemLanguage();
    // Russian, Ukrainian and Belarusian devices get the non-English side; all other languages get
    // English.
    return !(lang == "ru" || lang == "uk" || lang == "be");
}

void Localization::Awake() {
    // A stored choice wins over the device language, and any text but "Yes" means not English.
    if (mg::Preferences::HasKey(kKey))
        _english = mg::Preferences::GetString(kKey) == "Yes";
    else
        _english = EnglishForSystemLanguage();
}

void Localization::ChangeLanguage(bool english) {
    mg::Preferences::SetString(kKey, english ? "Yes" : "No");
    // Set before the event, because listeners ask for the language while handling it.
    _english = english;
    OnChangeLocalization.Invoke();
}

bool Localization::IsEnglish() {
    if (auto* l = Instance()) return l->English();
    return EnglishForSystemLanguage();
}
