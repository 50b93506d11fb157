/*
 * Decides between English and Russian from the stored preference or, without one, the device
 * language. Awake fixes the result in _english, and IsEnglish() falls back to the same profile
 * lookup when no instance exists.
 */
#include "Core/Localization.h"

#include <cctype>
#include <string>

#include "Platform/Device/Device.h"
#include "Platform/Preferences/Preferences.h"
#include "Platform/SceneData/FieldVisitor.h"

void Localization::Visit(mg::FieldVisitor& v) {
    v.State("English", _english);
}

bool Localization::EnglishForSystemLanguage() {
    // Only the language part counts: "ru", "RU" and "ru_RU" are all Russian.
    std::string lang;
    for (char c : mg::Device::SystemLanguage()) {
        // Stops at the first non-letter, so "ru_RU" gives "ru"; the unsigned char casts keep
        // negative char values valid for the ctype calls.
        if (!std::isalpha(static_cast<unsigned char>(c))) break;
        lang += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return !(lang == "ru" || lang == "uk" || lang == "be");
}

bool Localization::EnglishFromProfile() {
    if (mg::Preferences::HasKey(kKey)) return mg::Preferences::GetString(kKey) == "Yes";
    return EnglishForSystemLanguage();
}

void Localization::Awake() {
    _english = EnglishFromProfile();
}

void Localization::ChangeLanguage(bool english) {
    mg::Preferences::SetString(kKey, english ? "Yes" : "No");
    _english = english;
    // Raised last, so listeners that call IsEnglish() already get the new language.
    OnChangeLocalization.Invoke();
}

bool Localization::IsEnglish() {
    if (auto* l = Instance()) return l->English();
    return EnglishFromProfile();
}
