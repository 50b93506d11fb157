/*
 * Turns three difficulty buttons into restart requests. A click stores the chosen level in
 * ComplexityController and then fires OnRestartButtonClick, leaving the restart itself to the
 * subscribers. Start connects the clicks, hides the window and sets the localized pictures. Each
 * Show works out the button states again from the current level and unlocks.
 */
#include "UI/WinScreenUIController.h"

#include "Core/ComplexityController.h"
#include "Core/UIClickAudio.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Transform.h"
#include "Platform/SceneData/FieldVisitor.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Image.h"

namespace {
void SetLook(mg::Button* button, const LocalizatedSprite& look) {
    if (!button) return;
    if (auto* image = button->GetComponent<mg::Image>()) image->sprite = look.Sprite();
}

// The marker is optional: a button without a first child still gets its enabled state.
void SetState(mg::Button* button, bool enabled, bool marked) {
    if (!button) return;
    button->interactable = enabled;
    if (mg::Transform* marker = button->transform().GetChild(0)) marker->gameObject().SetActive(marked);
}
}  // namespace

void WinScreenUIController::Visit(mg::FieldVisitor& v) {
    v("_restartNormalButton", _restartNormalButton);
    v("_restartHardButton", _restartHardButton);
    v("_restartInsaneButton", _restartInsaneButton);
    v("_restartNormal", _restartNormal);
    v("_restartHard", _restartHard);
    v("_restartInsane", _restartInsane);
    v("_restartInsaneLocked", _restartInsaneLocked);
    v("_winImg", _winImg);
    v("_win", _win);
    v("_buttonClick", _buttonClick);
    v("_screen", _screen);
}

void WinScreenUIController::Start() {
    if (_restartNormalButton)
        _normalClick = _restartNormalButton->onClick.Subscribe([this] { RestartNormal(); });
    if (_restartHardButton) _hardClick = _restartHardButton->onClick.Subscribe([this] { RestartHard(); });
    if (_restartInsaneButton)
        _insaneClick = _restartInsaneButton->onClick.Subscribe([this] { RestartInsame(); });
    for (auto* button : {_restartNormalButton.Get(), _restartHardButton.Get(), _restartInsaneButton.Get()})
        UIClickAudio::Attach(button, _buttonClick);
    Hide();
    // The hub refreshes the pictures on language changes only; the first show needs them right too.
    LocalizationUpdate();
}

// The states are computed here and not in Start, since the level or the unlocks may have changed
// since the window was last open.
void WinScreenUIController::Show() {
    if (_screen) _screen->SetActive(true);
    ChangeRestateButtonsStates();
}

void WinScreenUIController::Hide() {
    if (_screen) _screen->SetActive(false);
}

void WinScreenUIController::RestartNormal() {
    Restart(GameQuality::Normal);
}
void WinScreenUIController::RestartHard() {
    Restart(GameQuality::Hard);
}
void WinScreenUIController::RestartInsame() {
    Restart(GameQuality::Insane);
}

// The level is stored before the event fires, so a subscriber that starts the game at once already
// reads the new difficulty.
void WinScreenUIController::Restart(GameQuality level) {
    ChangeGameQuality(level);
    OnRestartButtonClick.Invoke();
}

void WinScreenUIController::ChangeGameQuality(GameQuality level) {
    ComplexityController::SetComplexity(level);
}

void WinScreenUIController::ChangeRestateButtonsStates() {
    const GameQuality selected = ComplexityController::Complexity();
    const bool hard = ComplexityController::HardUnlocked();
    const bool insane = ComplexityController::InsaneUnlocked();
    mg::Button* normalButton = _restartNormalButton.Get();
    mg::Button* hardButton = _restartHardButton.Get();
    mg::Button* insaneButton = _restartInsaneButton.Get();
    // With Normal selected, Hard unlocked and Insane still locked, Normal carries the marker, Hard
    // can be clicked, and Insane is disabled under its locked picture.
    if (selected == GameQuality::Normal && hard && !insane) {
        SetState(normalButton, true, true);
        SetState(hardButton, true, false);
        SetState(insaneButton, false, false);
        SetLook(insaneButton, _restartInsaneLocked);
        return;
    }
    if (selected == GameQuality::Hard && insane) {
        SetState(normalButton, true, false);
        SetState(hardButton, true, true);
        SetState(insaneButton, true, false);
        // The normal picture is set explicitly because an earlier call may have left the locked
        // one on the button.
        SetLook(insaneButton, _restartInsane);
        return;
    }
    SetState(normalButton, true, false);
    SetState(hardButton, true, false);
    SetState(insaneButton, true, selected == GameQuality::Insane);
    SetLook(insaneButton, _restartInsane);
}

// The Insane button is left out: which of its two pictures applies depends on the unlocks, so
// ChangeRestateButtonsStates sets it.
void WinScreenUIController::LocalizationUpdate() {
    if (_winImg) _winImg->sprite = _win.Sprite();
    SetLook(_restartNormalButton.Get(), _restartNormal);
    SetLook(_restartHardButton.Get(), _restartHard);
}
