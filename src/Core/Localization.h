#pragma once

#include "Core/CrossSceneSingelton.h"
#include "Platform/Core/Event.h"

/// The language service: English or Russian, chosen once from the stored flag or the
/// system language, changed only by the player.
class Localization : public CrossSceneSingelton<Localization> {
    MG_COMPONENT(Localization)
public:
    static constexpr const char* kKey = "EnglishLocalization";
    static inline mg::Event<> OnChangeLocalization;

    void Visit(mg::FieldVisitor& v) override;
    void Awake() override;
    bool English() const { return _english; }
    void ChangeLanguage(bool english);

    /// English unless the device speaks Russian, Ukrainian or Belarusian.
    static bool EnglishForSystemLanguage();
    /// The stored choice when there is one ("Yes" is English, anything else Russian), else
    /// the system language.
    static bool EnglishFromProfile();
    /// The current language, also when the service is gone (shutdown): then from the profile.
    static bool IsEnglish();

private:
    bool _english = true;
};
