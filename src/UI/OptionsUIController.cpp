/*
 * Ties the settings controls to the stored settings. Awake subscribes the handlers, then Start
 * loads the stored values: those set with notification go through the same handlers as a tap, the
 * others only move their control. The handlers pass a value on to the class that owns the setting,
 * and six of them also keep a copy in a field of this class. BackButton reads those copies for the
 * analytics events. Shown and Hide switch the screen and, unless HideMainMenuBtn has been called,
 * the time scale as well.
 */
#include "UI/OptionsUIController.h"

#include <cmath>

#include "Analytics/AnalyticSaver.h"
#include "Core/AudioController.h"
#include "Core/BrightnessSingelton.h"
#include "Core/CaptionSetting.h"
#include "Core/DeathReasonSetting.h"
#include "Core/Localization.h"
#include "Core/SceneNameSaver.h"
#include "Core/SensitivityController.h"
#include "Core/TouchWarningSetting.h"
#include "Core/UIClickAudio.h"
#include "Core/VibrateController.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Time.h"
#include "Platform/SceneData/FieldVisitor.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Graphic.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/Slider.h"
#include "Platform/UI/Toggle.h"

void OptionsUIController::Visit(mg::FieldVisitor& v) {
    v("_screen", _screen);
    v("_backBtn", _backBtn);
    v("_backBtnFull", _backBtnFull);
    v("_mainMenuBtn", _mainMenuBtn);
    v("_musicVolume", _musicVolume);
    v("_effectsVolume", _effectsVolume);
    v("_vibrateEnable", _vibrateEnable);
    v("_deathReasonEnable", _deathReasonEnable);
    v("_captionsEnable", _captionsEnable);
    v("_touchWarningsEnable", _touchWarningsEnable);
    v("_touchWarningsLabel", _touchWarningsLabel);
    v("_brightnnesVolume", _brightnnesVolume);
    v("_sensitivityVolume", _sensitivityVolume);
    v("_languageVolume", _languageVolume);
    v("_optionsImage", _optionsImage);
    v("_optionsLocalizated", _optionsLocalizated);
    v("_mainMenuImage", _mainMenuImage);
    v("_mainMenuLocalizated", _mainMenuLocalizated);
    v("_vibrateImage", _vibrateImage);
    v("_vibrateLocalizated", _vibrateLocalizated);
    v("_musicImage", _musicImage);
    v("_musicLocalizated", _musicLocalizated);
    v("_effectsImage", _effectsImage);
    v("_effectsLocalizated", _effectsLocalizated);
    v("_brightnnesImage", _brightnnesImage);
    v("_brightnnesLocalizated", _brightnnesLocalizated);
    v("_sensitivityImage", _sensitivityImage);
    v("_sensitivityLocalizated", _sensitivityLocalizated);
    v("_languageImage", _languageImage);
    v("_languageLocalizated", _languageLocalizated);
    v("_buttonClick", _buttonClick);
}

// Has to run before Start, whose SetIsOn and SetValue calls count on the subscriptions made here.
void OptionsUIController::Awake() {
    // The language slider gets the click sound, but the brightness and sensitivity sliders and the
    // main menu button are not attached here.
    UIClickAudio::Attach(_backBtn.Get(), _buttonClick);
    UIClickAudio::Attach(_backBtnFull.Get(), _buttonClick);
    UIClickAudio::Attach(_musicVolume.Get(), _buttonClick);
    UIClickAudio::Attach(_effectsVolume.Get(), _buttonClick);
    UIClickAudio::Attach(_languageVolume.Get(), _buttonClick);
    UIClickAudio::Attach(_vibrateEnable.Get(), _buttonClick);
    UIClickAudio::Attach(_deathReasonEnable.Get(), _buttonClick);
    UIClickAudio::Attach(_captionsEnable.Get(), _buttonClick);
    UIClickAudio::Attach(_touchWarningsEnable.Get(), _buttonClick);

    // The two back buttons are separate objects with one handler, so either may be missing from
    // the scene.
    if (_backBtn) _backClick = _backBtn->onClick.Subscribe([this] { BackButton(); });
    if (_backBtnFull) _backFullClick = _backBtnFull->onClick.Subscribe([this] { BackButton(); });
    if (_musicVolume)
        _musicChanged = _musicVolume->onValueChanged.Subscribe([this](bool on) { ChangeMusicEnable(on); });
    if (_effectsVolume)
        _effectsChanged =
            _effectsVolume->onValueChanged.Subscribe([this](bool on) { ChangeEffectEnable(on); });
    if (_brightnnesVolume)
        _brightnessChanged =
            _brightnnesVolume->onValueChanged.Subscribe([this](float value) { ChangeBrightnnes(value); });
    if (_languageVolume)
        _languageChanged =
            _languageVolume->onValueChanged.Subscribe([this](float value) { ChangeLanguage(value); });
    if (_sensitivityVolume)
        _sensitivityChanged =
            _sensitivityVolume->onValueChanged.Subscribe([this](float value) { ChangeSensitivity(value); });
    if (_mainMenuBtn) _mainMenuClick = _mainMenuBtn->onClick.Subscribe([this] { OpenMainMenu(); });
    if (_vibrateEnable)
        _vibrateChanged =
            _vibrateEnable->onValueChanged.Subscribe([this](bool on) { ChangeVibrateEnable(on); });
    if (_deathReasonEnable)
        _deathReasonChanged =
            _deathReasonEnable->onValueChanged.Subscribe([this](bool on) { ChangeDeathReasonEnable(on); });
    if (_captionsEnable)
        _captionsChanged =
            _captionsEnable->onValueChanged.Subscribe([this](bool on) { ChangeCaptionsEnable(on); });
    if (_touchWarningsEnable)
        _touchWarningsChanged = _touchWarningsEnable->onValueChanged.Subscribe(
            [this](bool on) { ChangeTouchWarningsEnable(on); });
    // The screen is switched off directly and not through Hide, which would take an active screen
    // for an open window and set the time scale to 1.
    if (_screen) _screen->SetActive(false);
}

void OptionsUIController::Start() {
    // The toggles start on in the scene data, so only a stored "OFF" runs a handler, and that
    // handler is what puts the switch on the mixer.
    _musicSaveValueSettings = AudioController::MusicEnable();
    // The field was filled first because a toggle that is already on runs no handler to fill it.
    // The effects and vibration lines below follow the same order.
    if (_musicVolume) _musicVolume->SetIsOn(_musicSaveValueSettings);
    _effectSaveValueSettings = AudioController::SoundsEnable();
    if (_effectsVolume) _effectsVolume->SetIsOn(_effectSaveValueSettings);
    _vibrateSaveValueSettings = VibrateController::VibrateEnable();
    if (_vibrateEnable) _vibrateEnable->SetIsOn(_vibrateSaveValueSettings);
    // Only shown: the switch stores nothing until the player flips it.
    if (_deathReasonEnable) _deathReasonEnable->SetIsOnWithoutNotify(DeathReasonSetting::Enabled());
    if (_captionsEnable) _captionsEnable->SetIsOnWithoutNotify(CaptionSetting::Enabled());
    if (_touchWarningsEnable) _touchWarningsEnable->SetIsOnWithoutNotify(TouchWarningSetting::Enabled());
    // Called directly, because the vibration handler that also does this stays silent when the
    // stored value is on, and the touch warnings switch was set without notifying.
    ShowTouchWarningsUsable();

    BrightnessSingelton* brightness = BrightnessSingelton::Instance();
    // Without a BrightnessSingelton the slider and the reported value both start from 0, and the
    // brightness itself is left alone further down.
    _brightnessSaveValueSettings = brightness ? brightness->BrightnessVolume() : 0.f;
    if (_brightnnesVolume) _brightnnesVolume->SetValue(_brightnessSaveValueSettings);
    _sensitivitySaveValueSettings = SensitivityController::SensitivityVolume();
    // This may notify ChangeSensitivity, which cuts the value to two decimals and writes the
    // result back to the slider, the setting and the field.
    if (_sensitivityVolume) _sensitivityVolume->SetValue(_sensitivitySaveValueSettings);

    // Without notifying: showing the language must not store a choice the player never made.
    const bool english = Localization::IsEnglish();
    if (_languageVolume) _languageVolume->SetValueWithoutNotify(english ? 0.f : 1.f);
    // ChangeLanguage normally fills this field, but it was not notified above, so the field is
    // filled by hand for BackButton to report.
    _languageSaveValueSetting = AnalyticSaver::LanguageText(english);

    // The value is read back from the slider and not from the field, so the screen gets the
    // brightness that the slider really shows.
    if (brightness && _brightnnesVolume) brightness->SetBrightness(_brightnnesVolume->value());
    LocalisationUpdate();
}

void OptionsUIController::Shown() {
    if (_screen) _screen->SetActive(true);
    if (!_mainMenuOptions) mg::Time::SetTimeScale(0.f);
}

// Closing a window that is not up hides nothing new and leaves the time scale as it is, so
// repeated calls do no more than the first.
void OptionsUIController::Hide() {
    // Cut scenes put the window away whether it is up or not; one that starts behind the loading
    // screen must not set the game running.
    const bool wasShown = IsShown();
    // This comes after IsShown was read, because IsShown gives false once the screen is inactive
    // and time would then stay stopped.
    if (_screen) _screen->SetActive(false);
    if (!_mainMenuOptions && wasShown) mg::Time::SetTimeScale(1.f);
}

// A screen that is active itself but sits under an inactive parent counts as not shown, so Hide
// does not touch the time scale for it.
bool OptionsUIController::IsShown() const {
    return _screen && _screen->activeInHierarchy();
}

// Call this before the first Shown or Hide in the menu, since both read _mainMenuOptions. Nothing
// in this class sets the flag back to false.
void OptionsUIController::HideMainMenuBtn() {
    _mainMenuOptions = true;
    if (_mainMenuBtn) _mainMenuBtn->gameObject().SetActive(false);
}

// Unlike BackButton, this saves no scene name and sends no settings events; it only tells the
// subscribers.
void OptionsUIController::OpenMainMenu() {
    OnMainMenuButton.Invoke();
}

// Does not hide the window itself; that is left to the subscribers of OnBackButton. The events
// sent afterwards use the copies in the fields, so they need neither the controls nor an open
// window. The death reason, captions and touch warnings settings are not among them.
void OptionsUIController::BackButton() {
    if (SceneNameSaver* saver = SceneNameSaver::Instance()) saver->SaveCurrentSceneName();
    OnBackButton.Invoke();
    AnalyticSaver::SetClickOnMainMenuEvent("OptionBackButton");
    AnalyticSaver::SetSettingsSetLanguageEvent(_languageSaveValueSetting);
    AnalyticSaver::SetSettingsSetMusicEvent(AnalyticSaver::OnOffText(_musicSaveValueSettings));
    AnalyticSaver::SetSettingsSetVibrationEvent(AnalyticSaver::OnOffText(_vibrateSaveValueSettings));
    AnalyticSaver::SetSettingsSetSoundEvent(AnalyticSaver::OnOffText(_effectSaveValueSettings));
    AnalyticSaver::SetSettingsSetBrightnessEvent(_brightnessSaveValueSettings);
    AnalyticSaver::SetSettingsSetSensitivityEvent(_sensitivitySaveValueSettings);
}

// Asks each LocalizatedSprite for its picture again, so it can be called after a language change
// as well as from Start. A new image and sprite pair has to be added to the list below as well as
// to Visit.
void OptionsUIController::LocalisationUpdate() {
    // Labels without their own picture keep their plate; the words come from their texts.
    auto apply = [](const mg::Ref<mg::Image>& image, const LocalizatedSprite& sprite) {
        if (!image) return;
        const std::string& picture = sprite.Sprite();
        if (!picture.empty()) image->sprite = picture;
    };
    apply(_optionsImage, _optionsLocalizated);
    apply(_mainMenuImage, _mainMenuLocalizated);
    apply(_vibrateImage, _vibrateLocalizated);
    apply(_musicImage, _musicLocalizated);
    apply(_effectsImage, _effectsLocalizated);
    apply(_brightnnesImage, _brightnnesLocalizated);
    apply(_sensitivityImage, _sensitivityLocalizated);
    apply(_languageImage, _languageLocalizated);
}

// Without an AudioController the choice reaches no mixer from here, but the field still takes it
// and BackButton reports it.
void OptionsUIController::ChangeMusicEnable(bool on) {
    if (AudioController* audio = AudioController::Instance()) audio->SetMusicEnable(on);
    _musicSaveValueSettings = on;
}

void OptionsUIController::ChangeEffectEnable(bool on) {
    if (AudioController* audio = AudioController::Instance()) audio->SetSoundsEnable(on);
    _effectSaveValueSettings = on;
}

// Works for calls from code as well as from the toggle: the toggle is brought into step without
// notifying, which would otherwise lead back into this handler.
void OptionsUIController::ChangeVibrateEnable(bool on) {
    if (_vibrateEnable) _vibrateEnable->SetIsOnWithoutNotify(on);
    // Has to come before ShowTouchWarningsUsable, which reads the setting back from
    // VibrateController and does not take it as an argument.
    VibrateController::SetVibrateEnable(on);
    ShowTouchWarningsUsable();
    _vibrateSaveValueSettings = on;
}

// No copy is kept in a field, because BackButton does not report this setting. The captions and
// touch warnings handlers below work the same way.
void OptionsUIController::ChangeDeathReasonEnable(bool on) {
    DeathReasonSetting::SetEnabled(on);
}

void OptionsUIController::ChangeCaptionsEnable(bool on) {
    CaptionSetting::SetEnabled(on);
}

void OptionsUIController::ChangeTouchWarningsEnable(bool on) {
    TouchWarningSetting::SetEnabled(on);
}

void OptionsUIController::ShowTouchWarningsUsable() {
    // The warnings buzz through the vibration: without it their switch has nothing to say, and
    // looks it.
    const bool usable = VibrateController::VibrateEnable();
    auto* toggle = _touchWarningsEnable.Get();
    // Only the use of the switch is blocked. Its on or off state and the stored setting stay as
    // they were, so the player's choice is still there when vibration comes back.
    if (toggle) toggle->interactable = usable;
    // Graphics at alpha 0 are skipped, so parts hidden that way, such as the mark of a
    // switched-off toggle, do not appear. The others get a fixed alpha and not a multiplied one,
    // so repeated calls do not dim further: 1 becomes 0.4, stays 0.4 on a second call and returns
    // to 1. A graphic that began at 0.7 also ends at 0.4 or 1.
    for (mg::GameObject* part : {toggle ? &toggle->gameObject() : nullptr, _touchWarningsLabel.Get()})
        if (part)
            for (auto* graphic : part->GetComponentsInChildren<mg::Graphic>(true))
                if (graphic->color.a > 0.f) graphic->SetAlpha(usable ? 1.f : kUnusableAlpha);
}

// The slider is moved without notifying, so a call from code keeps it in step and a call from the
// slider does not come back here.
void OptionsUIController::ChangeBrightnnes(float value) {
    if (_brightnnesVolume) _brightnnesVolume->SetValueWithoutNotify(value);
    if (BrightnessSingelton* brightness = BrightnessSingelton::Instance()) brightness->SetBrightness(value);
    _brightnessSaveValueSettings = value;
}

// The nudge follows the sign, so both sides are cut toward zero alike. For 0.789 the steps are
// 78.9, 78.901, 78 and 0.78; for -0.789 they are -78.9, -78.901, -78 and -0.78. The nudge is a
// thousandth of a step, too small to lift an ordinary value to the next one.
void OptionsUIController::ChangeSensitivity(float value) {
    // A stored 0.29 reads back as 0.28999999: the nudge keeps it 0.29 rather than 0.28.
    const float cut = std::trunc(value * 100.f + (value < 0.f ? -1e-3f : 1e-3f)) / 100.f;
    // The cut value goes back to the slider, so the handle, the stored setting and the reported
    // number agree.
    if (_sensitivityVolume) _sensitivityVolume->SetValueWithoutNotify(cut);
    SensitivityController::SetSensitivity(cut);
    _sensitivitySaveValueSettings = cut;
}

// Does not redraw the window's pictures itself; that is the work of LocalisationUpdate.
void OptionsUIController::ChangeLanguage(float value) {
    if (Localization* language = Localization::Instance())
        language->ChangeLanguage(static_cast<int>(value) == 0);
    _languageSaveValueSetting = value == 0.f ? "English" : "Russian";
}
