#pragma once

#include <string>

#include "Core/LocalizatedSprite.h"
#include "Platform/Audio/AudioClip.h"
#include "Platform/Core/Component.h"
#include "Platform/Core/Event.h"
#include "Platform/Core/Ref.h"

namespace mg {
class Button;
class GameObject;
class Image;
class Slider;
class Toggle;
}  // namespace mg

/// The settings window: music and effects on/off, vibration, why-you-died, captions, warnings by
/// touch, brightness, look sensitivity and language. One lives in the main menu and one in the game scene;
/// whoever holds it hides it on OnBackButton. What the player chose is reported once, when the window is
/// left.
class OptionsUIController : public mg::Component {
    MG_COMPONENT(OptionsUIController)
public:
    mg::Event<> OnBackButton;
    mg::Event<> OnMainMenuButton;

    void Visit(mg::FieldVisitor& v) override;
    void Awake() override;
    /// The controls take the stored settings; a stored "OFF" reaches its mixer here.
    void Start() override;

    /// In the game scene the game stops while the window is up, and runs again when it goes.
    void Shown();
    void Hide();
    void BackButton();
    void OpenMainMenu();
    /// The menu's window: no way back to the menu, and time keeps running.
    void HideMainMenuBtn();
    void LocalisationUpdate();

    void ChangeMusicEnable(bool on);
    void ChangeEffectEnable(bool on);
    void ChangeVibrateEnable(bool on);
    void ChangeDeathReasonEnable(bool on);
    void ChangeCaptionsEnable(bool on);
    void ChangeTouchWarningsEnable(bool on);
    void ChangeBrightnnes(float value);
    /// Kept to two decimals, cut toward zero: 0.456 is stored as 0.45.
    void ChangeSensitivity(float value);
    /// 0 is English, anything from 1 up Russian.
    void ChangeLanguage(float value);

    bool IsShown() const;

private:
    static constexpr float kUnusableAlpha = 0.4f;
    void ShowTouchWarningsUsable();
    mg::Ref<mg::GameObject> _screen;
    mg::Ref<mg::Button> _backBtn;
    mg::Ref<mg::Button> _backBtnFull;
    mg::Ref<mg::Button> _mainMenuBtn;
    mg::Ref<mg::Toggle> _musicVolume;
    mg::Ref<mg::Toggle> _effectsVolume;
    mg::Ref<mg::Toggle> _vibrateEnable;
    mg::Ref<mg::Toggle> _deathReasonEnable;
    mg::Ref<mg::Toggle> _captionsEnable;
    mg::Ref<mg::Toggle> _touchWarningsEnable;
    /// Dimmed with its switch while the vibration is off.
    mg::Ref<mg::GameObject> _touchWarningsLabel;
    mg::Ref<mg::Slider> _brightnnesVolume;
    mg::Ref<mg::Slider> _sensitivityVolume;
    mg::Ref<mg::Slider> _languageVolume;
    mg::Ref<mg::Image> _optionsImage;
    LocalizatedSprite _optionsLocalizated;
    mg::Ref<mg::Image> _mainMenuImage;
    LocalizatedSprite _mainMenuLocalizated;
    mg::Ref<mg::Image> _vibrateImage;
    LocalizatedSprite _vibrateLocalizated;
    mg::Ref<mg::Image> _musicImage;
    LocalizatedSprite _musicLocalizated;
    mg::Ref<mg::Image> _effectsImage;
    LocalizatedSprite _effectsLocalizated;
    mg::Ref<mg::Image> _brightnnesImage;
    LocalizatedSprite _brightnnesLocalizated;
    mg::Ref<mg::Image> _sensitivityImage;
    LocalizatedSprite _sensitivityLocalizated;
    mg::Ref<mg::Image> _languageImage;
    LocalizatedSprite _languageLocalizated;
    mg::AudioClipHandle _buttonClick;

    std::string _languageSaveValueSetting = "English";
    bool _musicSaveValueSettings = true;
    bool _vibrateSaveValueSettings = true;
    bool _effectSaveValueSettings = true;
    float _brightnessSaveValueSettings = 0.f;
    float _sensitivitySaveValueSettings = 0.f;
    bool _mainMenuOptions = false;

    mg::Subscription _backClick;
    mg::Subscription _backFullClick;
    mg::Subscription _mainMenuClick;
    mg::Subscription _musicChanged;
    mg::Subscription _effectsChanged;
    mg::Subscription _vibrateChanged;
    mg::Subscription _deathReasonChanged;
    mg::Subscription _captionsChanged;
    mg::Subscription _touchWarningsChanged;
    mg::Subscription _brightnessChanged;
    mg::Subscription _sensitivityChanged;
    mg::Subscription _languageChanged;
};
