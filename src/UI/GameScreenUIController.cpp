/*
 * Runs the play screen's buttons, hints and timed messages. Most clicks are only passed on as
 * events, but the fear ward is handled here: it is taken from PlayerData, the enemy is stunned and
 * the button greyed for a while. Whatever disappears by itself is a routine. The message, the hint
 * and the save mark keep their routine's id in a field, 0 for none, so that a new call can stop
 * the old timer before it hides the new content.
 */
#include "UI/GameScreenUIController.h"

#include "Analytics/AnalyticSaver.h"
#include "Core/EnemyBehaviourController.h"
#include "Core/FadeImage.h"
#include "Core/GameServices.h"
#include "Core/InOutAnimatedObject.h"
#include "Core/UIClickAudio.h"
#include "Effects/SpriteAnimationController.h"
#include "Platform/Animation/Animator.h"
#include "Platform/Core/Engine.h"
#include "Platform/Core/GameObject.h"
#include "Platform/SceneData/FieldVisitor.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/Text.h"
#include "Storage/PlayerData.h"

namespace {
constexpr const char* kChapterOne = "ChapterOne";
constexpr float kGreyed = 0.5f;
constexpr float kMassageFade = 1.f;  // seconds of each fade
constexpr float kMassageShown = 2.f;
// Longer than the one-second fade, so the text is gone for half a second before its object is
// switched off.
constexpr float kMassageAfterFade = 1.5f;
constexpr float kNecessaryShown = 1.5f;

// False as well when there is no quest service, so wards then work as they do outside the first
// chapter.
bool InChapterOne() {
    auto* quests = GameServices::Quests().Get();
    return quests && quests->CurrentQuestId() == kChapterOne;
}

// Accepts null, so callers can pass a reference's Get() without a check.
void SetActive(mg::Component* c, bool active) {
    if (c) c->gameObject().SetActive(active);
}

}  // namespace

void GameScreenUIController::Visit(mg::FieldVisitor& v) {
    v("_interactButton", _interactButton);
    v("fearWardButton", fearWardButton);
    v("fearWardCount", fearWardCount);
    v("_lampButton", _lampButton);
    v("_optionsButton", _optionsButton);
    v("_noizeIndicator", _noizeIndicator);
    v("_uiDot", _uiDot);
    v("_necessary", _necessary);
    v("_openTaskMangerButton", _openTaskMangerButton);
    v("_moveControle", _moveControle);
    v("_rotateControle", _rotateControle);
    v("_saveIndecator", _saveIndecator);
    v("_saveGhostIndecator", _saveGhostIndecator);
    v("_helpPopup", _helpPopup);
    v("_popupText", _popupText);
    v("_lampEnableImg", _lampEnableImg);
    v("_lampDisableImg", _lampDisableImg);
    v("_pickUpBtnImg", _pickUpBtnImg);
    v("_actionBtnImg", _actionBtnImg);
    v("_hideBtnImg", _hideBtnImg);
    v("_unHideBtnImg", _unHideBtnImg);
    v("_massageText", _massageText);
    v("_screen", _screen);
    v("_buttonClick", _buttonClick);
    v("fearWardPopup", fearWardPopup);
    v("noEnemyText", noEnemyText);
}

void GameScreenUIController::Awake() {
    UIClickAudio::Attach(_optionsButton.Get(), _buttonClick);
    UIClickAudio::Attach(_openTaskMangerButton.Get(), _buttonClick);
    if (_interactButton) _interactClick = _interactButton->onClick.Subscribe([this] { OnInteract(); });
    if (_openTaskMangerButton)
        _taskClick = _openTaskMangerButton->onClick.Subscribe([this] {
            AnalyticSaver::SetClickOnMainMenuEvent("GameWindowTaskButton");
            OpenQuestManager();
        });
    AttachLampHandler();
    if (_optionsButton)
        _optionsClick = _optionsButton->onClick.Subscribe([this] {
            AnalyticSaver::SetClickOnMainMenuEvent("GameWindowOptionButton");
            OpenOptions();
        });
    if (fearWardButton)
        _fearWardClick = fearWardButton->onClick.Subscribe([this] {
            AnalyticSaver::SetClickOnMainMenuEvent("GameWindowFearWardButton");
            UseFearWard();
        });
    // From here on Awake puts the screen in its starting state: hint, interact button, message and
    // save marks hidden, ward count read from the player's data.
    SetActive(_necessary.Get(), false);
    HideInteractButton();
    SetActive(_massageText.Get(), false);
    UpdateFearWardCount();
    HideSaveIndecator();
}

// Kept apart from Awake because OnPlayerHide drops this subscription and OnPlayerUnHide has to
// make it again.
void GameScreenUIController::AttachLampHandler() {
    if (_lampButton) _lampClick = _lampButton->onClick.Subscribe([this] { OnLampButton(); });
}

// The id is cleared as well as stopped, so a finished or stopped routine is not stopped again
// later.
void GameScreenUIController::StopRoutineIfAny(mg::RoutineId& id) {
    if (id) StopRoutine(id);
    id = 0;
}

void GameScreenUIController::OpenQuestManager() {
    OnTaskMangeButtonClick.Invoke();
}
void GameScreenUIController::OpenOptions() {
    OnOptionsButtonClick.Invoke();
}
void GameScreenUIController::OnInteract() {
    OnInteractButtonClick.Invoke();
}
void GameScreenUIController::OnLampButton() {
    OnLampButtonClick.Invoke();
}

void GameScreenUIController::Show() {
    if (_screen) _screen->SetActive(true);
}

void GameScreenUIController::Hide() {
    if (_screen) _screen->SetActive(false);
}

void GameScreenUIController::ShownInteractButton(const std::string& sprite) {
    if (!_interactButton) return;
    _interactButton->gameObject().SetActive(true);
    // The picture is an Image on the button's own object; without one the button still appears,
    // with its look unchanged.
    if (auto* image = _interactButton->GetComponent<mg::Image>()) image->sprite = sprite;
}

void GameScreenUIController::ShownActionButton() {
    ShownInteractButton(_actionBtnImg);
}
void GameScreenUIController::ShownPickUpButton() {
    ShownInteractButton(_pickUpBtnImg);
}
void GameScreenUIController::ShownHideButton() {
    ShownInteractButton(_hideBtnImg);
}
void GameScreenUIController::ShownUnHideButton() {
    ShownInteractButton(_unHideBtnImg);
}
void GameScreenUIController::HideInteractButton() {
    SetActive(_interactButton.Get(), false);
}
void GameScreenUIController::ShownLampButton() {
    SetActive(_lampButton.Get(), true);
}
void GameScreenUIController::HideLampButton() {
    SetActive(_lampButton.Get(), false);
}

// The pictures run opposite to the flag: true puts up _lampDisableImg, false _lampEnableImg.
void GameScreenUIController::ChangeLightButton(bool enable) {
    if (!_lampButton) return;
    if (auto* image = _lampButton->GetComponent<mg::Image>())
        image->sprite = enable ? _lampDisableImg : _lampEnableImg;
}

void GameScreenUIController::UIDotActivate() {
    if (_uiDot) _uiDot->SendOpeningTrigger("Increasing");
}

void GameScreenUIController::UIDotDeactivate() {
    if (_uiDot) _uiDot->SendFinishingTrigger("Decreasing");
}

void GameScreenUIController::AnimateNoizeIndicator() {
    if (_noizeIndicator) _noizeIndicator->SetTrigger("Noize");
}

void GameScreenUIController::OnPlayerHide() {
    // The lamp button stays in view but must not light the lamp inside a hiding place.
    _lampClick.Reset();
    if (_moveControle) _moveControle->SetActive(false);
    SetActive(_noizeIndicator.Get(), false);
}

void GameScreenUIController::OnPlayerUnHide() {
    SetActive(_noizeIndicator.Get(), true);
    // Undoes the Reset in OnPlayerHide; without it the lamp button would stay dead after the first
    // hiding place.
    AttachLampHandler();
    if (_moveControle) _moveControle->SetActive(true);
}

void GameScreenUIController::ShownMassage(const std::string& text, float preDelay) {
    // A new message cuts off the one in progress, whose remaining steps would otherwise fade and
    // hide the new text.
    StopRoutineIfAny(_massageRoutine);
    _massageRoutine = StartRoutine(MassageRoutine(text, preDelay));
}

// The text is taken by value: the routine lives on after ShownMassage returns, when a reference to
// the caller's string could dangle.
mg::Routine GameScreenUIController::MassageRoutine(std::string text, float preDelay) {
    // Game time: a title that comes while the loading screen or the task window holds the
    // game waits for the player instead of playing out unseen behind it.
    co_await mg::Wait(preDelay);
    mg::Text* line = _massageText.Get();
    if (!line) co_return;
    line->gameObject().SetActive(true);
    line->text = text;
    FadeImage* fade = line->GetComponent<FadeImage>();
    if (fade) fade->In(1.f / kMassageFade, nullptr);
    // Counted from the start of the fade-in, so the text is at full strength for about one second.
    // With a preDelay of 1 it appears at 1 second, starts to fade at 3 and is switched off at 4.5.
    co_await mg::Wait(kMassageShown);
    if (fade) fade->Out(1.f / kMassageFade, nullptr);
    co_await mg::Wait(kMassageAfterFade);
    if (_massageText) _massageText->gameObject().SetActive(false);
    _massageRoutine = 0;
}

void GameScreenUIController::ShownNecessary(SpriteAnimationController* anim) {
    StopRoutineIfAny(_necessaryRoutine);
    if (!anim || !_necessary) return;
    SpriteAnimationController& hint = *_necessary;
    // The hint plays a copy of the given frames on its own object; the controller passed in is
    // only read.
    hint.Animations = anim->Animations;
    // The first frame is set by hand, so the hint does not open on a picture left from the last
    // one. Both lists are checked because front() on an empty one is undefined.
    if (!hint.Animations.empty() && !hint.Animations.front().Frames.empty())
        if (auto* image = hint.GetComponent<mg::Image>())
            image->sprite = hint.Animations.front().Frames.front();
    // A hint with PlayOnAwake starts when its object is switched on, so Play is asked for only
    // when that flag is off.
    _necessaryRoutine = StartRoutine(NecessaryRoutine(!hint.PlayOnAwake));
}

mg::Routine GameScreenUIController::NecessaryRoutine(bool play) {
    if (_necessary) {
        _necessary->gameObject().SetActive(true);
        if (play) _necessary->Play();
    }
    co_await mg::Wait(kNecessaryShown);
    SetActive(_necessary.Get(), false);
    _necessaryRoutine = 0;
}

void GameScreenUIController::EnableHelp(bool enable, const std::string& text) {
    if (_helpPopup) _helpPopup->SetActive(enable);
    // Written whatever `enable` says, so closing the popup also replaces its text.
    if (_popupText) _popupText->text = text;
}

void GameScreenUIController::ShowSaveIndecator(bool autoDeactivate, float time) {
    // The mark depends on the enemy's mode at this moment, one for Ghost and one for the rest.
    if (EnemyBehaviourController::CurrentMode() == MaulgrimBehaviourEnum::Ghost)
        SetActive(_saveGhostIndecator.Get(), true);
    else
        SetActive(_saveIndecator.Get(), true);
    if (!autoDeactivate) return;
    // A second save restarts the time: with 2 seconds each and a second call after 1, the mark
    // goes at 3 seconds, not at 2.
    StopRoutineIfAny(_saveIndecatorRoutine);
    _saveIndecatorRoutine = StartRoutine(HideSaveIndecatorRoutine(time));
}

mg::Routine GameScreenUIController::HideSaveIndecatorRoutine(float time) {
    co_await mg::Wait(time);
    // Cleared first, because HideSaveIndecator stops the routine with this id and that would be
    // the one now running.
    _saveIndecatorRoutine = 0;
    HideSaveIndecator();
}

void GameScreenUIController::HideSaveIndecator() {
    StopRoutineIfAny(_saveIndecatorRoutine);
    // Both marks are hidden, since the mode may have changed since one was shown.
    SetActive(_saveIndecator.Get(), false);
    SetActive(_saveGhostIndecator.Get(), false);
}

void GameScreenUIController::ShowFearWard() {
    SetActive(fearWardButton.Get(), true);
    UpdateFearWardCount();
}

void GameScreenUIController::UpdateFearWardCount() {
    PlayerData* data = PlayerData::Instance();
    // Leaves the label as it is when there is no player data.
    if (fearWardCount && data) fearWardCount->text = std::to_string(data->FearWardCount());
}

void GameScreenUIController::UseFearWard() {
    PlayerData* data = PlayerData::Instance();
    if (!data) return;
    // Set on the first press, even if that press goes on to spend nothing.
    if (!data->FearWardUsed()) data->SetFearWardUsed(true);
    int count = data->FearWardCount();
    // In the first chapter a ward in hand is not spent; the player gets the no-enemy text instead.
    // With none left, the press goes on to the popup below, as in other chapters.
    if (InChapterOne() && count > 0) {
        NoEnemyTextShow();
        return;
    }
    if (count <= 0) {
        if (auto* window = GameServices::FearWard().Get()) window->ShowFearWardPopup();
        return;
    }
    AnalyticSaver::SetSpendingFearWardsEvent();
    // Stored before the label is refreshed, because UpdateFearWardCount reads it back: from 3
    // wards, 2 are kept and "2" is shown.
    data->SetFearWardCount(count - 1);
    UpdateFearWardCount();
    StartRoutine(FearWardProtection(kFearWardProtection));
}

mg::Routine GameScreenUIController::FearWardProtection(float time) {
    mg::Image* image = fearWardButton ? fearWardButton->GetComponent<mg::Image>() : nullptr;
    if (image) image->SetAlpha(kGreyed);
    // Blocks another press while the ward works; with two running, the first to end would release
    // the enemy while the second still counted.
    if (fearWardButton) fearWardButton->interactable = false;
    // A ward spent in a scene without an enemy only counts.
    if (auto* enemy = GameServices::Enemy().Get()) enemy->Stun();
    co_await mg::Wait(time);
    // Looked up again after the wait, because the enemy seen before it may be gone by now.
    if (auto* enemy = GameServices::Enemy().Get()) enemy->UnStun();
    SetFearWardAlpha(1.f);
    if (fearWardButton) fearWardButton->interactable = true;
}

void GameScreenUIController::SetFearWardAlpha(float alpha) {
    if (!fearWardButton) return;
    if (auto* image = fearWardButton->GetComponent<mg::Image>()) image->SetAlpha(alpha);
}

void GameScreenUIController::FearWardLock() {
    StartRoutine(FearWardLockRoutine());
}

mg::Routine GameScreenUIController::FearWardLockRoutine() {
    // Only the look changes: the button still takes presses, and UseFearWard decides what they do.
    SetFearWardAlpha(kGreyed);
    // Waits for the quest to leave the first chapter; a missing quest service ends the wait too.
    co_await mg::Until([] { return !InChapterOne(); });
    SetFearWardAlpha(1.f);
}

// Costs the player nothing, as UseFearWard returns right after calling it.
void GameScreenUIController::NoEnemyTextShow() {
    StartRoutine(NoEnemyTextRoutine());
}

mg::Routine GameScreenUIController::NoEnemyTextRoutine() {
    SetActive(noEnemyText.Get(), true);
    co_await mg::Wait(kNoEnemyTextTime);
    SetActive(noEnemyText.Get(), false);
}
