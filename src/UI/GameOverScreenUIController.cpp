/*
 * Runs the end of a life: blood, then a window with the reason and three buttons. ShowWithBlood
 * keeps the cause and starts a routine that waits, plays the blood, waits again, fills the texts
 * and opens the window. The restart buttons record a click and raise an event for others to act
 * on, while the menu button loads its scene directly. _showRoutine is the id of the pending show,
 * 0 when there is none.
 */
#include "UI/GameOverScreenUIController.h"

#include "Analytics/AnalyticSaver.h"
#include "Core/DeathReasonSetting.h"
#include "Core/GameData.h"
#include "Core/UIClickAudio.h"
#include "Effects/SpriteAnimationController.h"
#include "Platform/Core/Assert.h"
#include "Platform/Core/Engine.h"
#include "Platform/Core/GameObject.h"
#include "Platform/SceneData/FieldVisitor.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/Text.h"
#include "UI/DeathReason.h"

void GameOverScreenUIController::Visit(mg::FieldVisitor& v) {
    v("_restartGameButton", _restartGameButton);
    v("_restartChapterButtonStump", _restartChapterButtonStump);
    v("_backToMenuButton", _backToMenuButton);
    v("_screen", _screen);
    v("_dieImg", _dieImg);
    v("_die", _die);
    v("_bloodAnim", _bloodAnim);
    v("_reason", _reason);
    v("_reasonLine", _reasonLine);
    v("_reasonTip", _reasonTip);
    v("_buttonClick", _buttonClick);
}

void GameOverScreenUIController::Awake() {
    UIClickAudio::Attach(_restartGameButton.Get(), _buttonClick);
    if (_restartGameButton)
        _restartGameClick = _restartGameButton->onClick.Subscribe([this] { RestartGame(); });
    if (_restartChapterButtonStump)
        _restartChapterClick = _restartChapterButtonStump->onClick.Subscribe([this] { RestartChapter(); });
    if (_backToMenuButton) _backToMenuClick = _backToMenuButton->onClick.Subscribe([this] { BackToMenu(); });
    Hide();
    // The hub refreshes the picture on language changes only; the first show needs it right too.
    LocalizationUpdate();
}

void GameOverScreenUIController::Hide() {
    if (_bloodAnim) _bloodAnim->gameObject().SetActive(false);
    if (_screen) _screen->SetActive(false);
}

void GameOverScreenUIController::ShowWithBlood(std::optional<DeathCause> cause) {
    // Replaced even by an empty cause, so the reason of an earlier death is not told for this one.
    _cause = cause;
    // A second death call must not show the window twice over.
    if (_showRoutine) StopRoutine(_showRoutine);
    _showRoutine = StartRoutine(ShowWithBloodRoutine());
}

mg::Routine GameOverScreenUIController::ShowWithBloodRoutine() {
    // Counted from the death call, the blood comes at 1 second and the window at 2.
    co_await mg::Wait(kBloodDelay);
    if (SpriteAnimationController* blood = _bloodAnim.Get()) {
        blood->gameObject().SetActive(true);
        // Enabling it already starts the animation; a second start would run two at once.
        if (blood->State() == ::AnimationState::Wait) blood->Play();
    }
    co_await mg::Wait(kScreenDelay);
    // Read now, so a setting changed while the blood runs still counts.
    if (_reason) _reason->SetActive(_cause && DeathReasonSetting::Enabled());
    // Filled while the window is still closed, so it opens with the right texts.
    LocalizationUpdate();
    if (_screen) _screen->SetActive(true);
    // The show is over; a later death finds no routine to stop.
    _showRoutine = 0;
}

void GameOverScreenUIController::RestartGame() {
    // Recorded before the event, whose handlers may go on to change the scene.
    AnalyticSaver::SetClickOnMainMenuEvent("GameOverWindowRestartGameButton");
    OnRestartGameButtonClick.Invoke();
}

void GameOverScreenUIController::RestartChapter() {
    AnalyticSaver::SetClickOnMainMenuEvent("GameOverWindowRestartChapterButton");
    OnRestartChapterButtonClick.Invoke();
}

void GameOverScreenUIController::BackToMenu() {
    AnalyticSaver::SetClickOnMainMenuEvent("GameOverWindowBackButton");
    // A button only reaches us from a running engine.
    mg::Engine* engine = mg::Engine::Current();
    // The assert also yields its condition, so without an engine the method returns here instead
    // of using a null pointer.
    if (!MG_ASSERT(engine, "GameOverScreenUIController: no engine to load the menu with")) return;
    engine->scenes().LoadScene(GameData::SceneNaming::MAIN_MENU_SCENE);
}

void GameOverScreenUIController::LocalizationUpdate() {
    // Set before the cause is checked, because the picture depends on the language alone.
    if (_dieImg) _dieImg->sprite = _die.Sprite();
    // With no cause the old texts stay in place; the show routine has the reason block switched
    // off in that case.
    if (!_cause) return;
    if (_reasonLine) _reasonLine->text = DeathReason::Line(*_cause).ToString();
    if (_reasonTip) _reasonTip->text = DeathReason::Tip(*_cause).ToString();
}
