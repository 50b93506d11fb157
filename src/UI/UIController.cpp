/*
 * Connects the interface windows with the rest of the game in both directions. Start subscribes to
 * button events from the windows, and their handlers reach the player, second sight, quests, saved
 * progress or scene loading. Game code calls the public methods, most of which pass straight on to
 * one window. Windows and services are looked up at the time of use, and a call whose target is
 * absent is skipped. Cutscenes, game over and language changes affect several windows at once.
 * Help messages run as delayed routines.
 */
#include "UI/UIController.h"

#include "Core/GameServices.h"
#include "Core/Localization.h"
#include "Platform/Core/Assert.h"
#include "Platform/Core/Engine.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Time.h"
#include "Platform/Preferences/Preferences.h"
#include "Platform/SceneData/FieldVisitor.h"
#include "Storage/SaveGameProgress.h"
#include "UI/Book.h"
#include "UI/BookReadUIController.h"
#include "UI/EffectUIController.h"
#include "UI/ExitPopup.h"
#include "UI/GameOverScreenUIController.h"
#include "UI/GameScreenUIController.h"
#include "UI/InventoryUIController.h"
#include "UI/Item.h"
#include "UI/NoteUIController.h"
#include "UI/OptionsUIController.h"
#include "UI/TaskUIController.h"
#include "UI/WinScreenUIController.h"

void UIController::Visit(mg::FieldVisitor& v) {
    v("_noteUIController", _noteUIController);
    v("_taskUIController", _taskUIController);
    v("_inventoryUIController", _inventoryUIController);
    v("_gameScreenUIController", _gameScreenUIController);
    v("_gameOverScreenUIController", _gameOverScreenUIController);
    v("_winScreenUIController", _winScreenUIController);
    v("_effectUIController", _effectUIController);
    v("_bookReadUIController", _bookReadUIController);
    v("_optionsUIController", _optionsUIController);
    v("_tutorialController", _tutorialController);
    v("_exitPopup", _exitPopup);
}

void UIController::Awake() {
    InitSingelton();
}

// Runs after Awake has set up the singleton. Each window is optional, and a missing one just
// leaves its buttons unconnected. The subscriptions are kept in members because they must last
// beyond this method.
void UIController::Start() {
    _localizationChanged = Localization::OnChangeLocalization.Subscribe([this] { LocalizationUpdate(); });
    if (GameScreenUIController* screen = gameScreen()) {
        _interactClick = screen->OnInteractButtonClick.Subscribe([this] { Iteracttion(); });
        _taskClick = screen->OnTaskMangeButtonClick.Subscribe([this] { ShownTaskManager(); });
        _lampClick = screen->OnLampButtonClick.Subscribe([this] { SwitchLampState(); });
        _optionsClick = screen->OnOptionsButtonClick.Subscribe([this] { ShownOptions(); });
    }
    if (GameOverScreenUIController* gameOver = gameOverWindow()) {
        _restartGameClick = gameOver->OnRestartGameButtonClick.Subscribe([this] { RestartGame(); });
        _restartChapterClick =
            gameOver->OnRestartChapterButtonClick.Subscribe([this] { RestartWhitSaveGame(); });
    }
    // This event belongs to the save progress rather than to a window, so it is subscribed whether
    // or not a game over window exists.
    _hideDeathPanel = SaveGameProgress::OnHideDeathPanel.Subscribe([this] { DisableDeathPanel(); });
    if (TaskUIController* tasks = taskList()) {
        _secondSightClick = tasks->OnSecondSightClick.Subscribe([this] { UseSecondSight(); });
        _taskBackClick = tasks->OnBackButtonClick.Subscribe([this] { HideTaskManager(); });
    }
    if (WinScreenUIController* win = winWindow())
        _winRestartClick = win->OnRestartButtonClick.Subscribe([this] { RestartGame(); });
    if (OptionsUIController* window = options()) {
        _optionsBackClick = window->OnBackButton.Subscribe([this] { HideOptions(); });
        _optionsMainMenuClick = window->OnMainMenuButton.Subscribe([this] { OpenMainMenu(); });
    }
    if (GameScreenUIController* screen = gameScreen()) screen->FearWardLock();
    // The loading screen's continue lets the game run.
    mg::Time::SetTimeScale(0.f);
}

void UIController::OnDestroy() {
    // The callback captures `this`, while the localization event does not belong to this object,
    // so the subscription must end before the controller goes away.
    _localizationChanged.Reset();
}

void UIController::ShowFearWard() {
    if (auto* s = gameScreen()) s->ShowFearWard();
}
void UIController::UpdateFearWardCount() {
    if (auto* s = gameScreen()) s->UpdateFearWardCount();
}
void UIController::HideFearWard() {
    if (auto* s = gameScreen()) s->HideFearWard();
}

void UIController::ShowNote(const std::string& text) {
    if (auto* n = note()) n->Open(text);
}

// The callback is moved on to the book window. With no book window it is dropped without being
// called.
void UIController::ShownBook(const Book& book, std::function<void()> callback) {
    if (auto* b = bookWindow()) b->Shown(book, std::move(callback));
}

void UIController::HideBook() {
    if (auto* b = bookWindow()) b->Hide();
}

void UIController::ShownSaveIndecator(bool autoDeactivate, float time) {
    if (auto* s = gameScreen()) s->ShowSaveIndecator(autoDeactivate, time);
}
void UIController::HideSaveIndecator() {
    if (auto* s = gameScreen()) s->HideSaveIndecator();
}

// Reached from the hint button: the task window raises OnSecondSightClick, and the subscription
// made in Start leads here.
void UIController::UseSecondSight() {
    if (auto* sight = GameServices::SecondSight().Get()) sight->Outline();
}

void UIController::ShownOptions() {
    if (auto* o = options()) o->Shown();
}
void UIController::HideOptions() {
    if (auto* o = options()) o->Hide();
}

void UIController::EyeAnimation(bool sleep, float speed, float delay) {
    if (auto* e = effects()) e->EyeAnim(sleep, speed, delay);
}
void UIController::StartFearEffect() {
    if (auto* e = effects()) e->StartFearEffect();
}
void UIController::StopFearEffect() {
    if (auto* e = effects()) e->StopFearEffect();
}
// The component is looked up on every call. Null means that either the reference is empty or the
// object has no such component, and the effect methods above check for it.
EffectUIController* UIController::effects() const {
    return _effectUIController ? _effectUIController->GetComponent<EffectUIController>() : nullptr;
}

void UIController::SwitchLampState() {
    if (auto* p = GameServices::Player().Get()) p->SwitchLampState();
}

void UIController::ShownMassage(const std::string& text, float preDelay) {
    if (auto* s = gameScreen()) s->ShownMassage(text, preDelay);
}

void UIController::AddTaskText(const LocalizatedText* text) {
    if (auto* t = taskList()) t->AddQuestText(text);
}
void UIController::DeleteTaskText(const LocalizatedText* text) {
    if (auto* t = taskList()) t->DeleteQuestText(text);
}
void UIController::DeleteTaskTexts() {
    if (auto* t = taskList()) t->DeleteTaskTexts();
}

void UIController::ChangeLightButton(bool enable) {
    if (auto* s = gameScreen()) s->ChangeLightButton(enable);
}

// Ownership is shared: the pointer is moved into the inventory's call, and the item itself stays
// const.
void UIController::AddInventoryItem(std::shared_ptr<const Item> item) {
    if (auto* i = inventory()) i->AddToInventory(std::move(item));
}
void UIController::DellInventoryItem(const Item& item) {
    if (auto* i = inventory()) i->DeleteFromInventory(item);
}
void UIController::HideInventory() {
    if (auto* i = inventory()) i->Hide();
}
void UIController::ShownInventory() {
    if (auto* i = inventory()) i->Show();
}

void UIController::AnimateNoizeIndecator() {
    if (auto* s = gameScreen()) s->AnimateNoizeIndicator();
}

void UIController::DisableDeathPanel() {
    if (auto* g = gameOverWindow()) g->Hide();
}

void UIController::ShownGameWin() {
    if (auto* w = winWindow()) w->Show();
}

// The death window opens first, then the play screen is hidden, and last the progress is told. The
// last two steps happen even when there is no game over window.
void UIController::GameOver(const DeathCause& cause) {
    if (auto* g = gameOverWindow()) g->ShowWithBlood(cause);
    HideGamePlay();
    if (auto* progress = SaveGameProgress::Instance()) progress->OnGameOver();
}

void UIController::HideGamePlay() {
    if (auto* s = gameScreen()) s->Hide();
}
void UIController::ShownGamePlay() {
    if (auto* s = gameScreen()) s->Show();
}
void UIController::ShownTaskManager() {
    if (auto* t = taskList()) t->Show();
}
void UIController::HideTaskManager() {
    if (auto* t = taskList()) t->Hide();
}
void UIController::OnPlayerHide() {
    if (auto* s = gameScreen()) s->OnPlayerHide();
}
void UIController::OnPlayerUnHide() {
    if (auto* s = gameScreen()) s->OnPlayerUnHide();
}

void UIController::Iteracttion() {
    if (auto* p = GameServices::Player().Get()) p->Interact();
}

void UIController::ShownNecessary(SpriteAnimationController* animationController) {
    if (auto* s = gameScreen()) s->ShownNecessary(animationController);
}
void UIController::ShownInteractButton(const std::string& interactionButton) {
    if (auto* s = gameScreen()) s->ShownInteractButton(interactionButton);
}
void UIController::ShownActionButton() {
    if (auto* s = gameScreen()) s->ShownActionButton();
}
void UIController::ShownPickUpButton() {
    if (auto* s = gameScreen()) s->ShownPickUpButton();
}
void UIController::ShownHideButton() {
    if (auto* s = gameScreen()) s->ShownHideButton();
}
void UIController::ShownUnHideButton() {
    if (auto* s = gameScreen()) s->ShownUnHideButton();
}
void UIController::HideInteractButton() {
    if (auto* s = gameScreen()) s->HideInteractButton();
}
void UIController::ShownLampButton() {
    if (auto* s = gameScreen()) s->ShownLampButton();
}
void UIController::HideLampButton() {
    if (auto* s = gameScreen()) s->HideLampButton();
}
void UIController::IncreaseUIDot() {
    if (auto* s = gameScreen()) s->UIDotActivate();
}
void UIController::DecreaseUIDot() {
    if (auto* s = gameScreen()) s->UIDotDeactivate();
}

// Runs on each language change reported through the subscription from Start. Only these four
// windows are told from here.
void UIController::LocalizationUpdate() {
    if (auto* t = taskList()) t->LocalisationUpdate();
    if (auto* o = options()) o->LocalisationUpdate();
    if (auto* g = gameOverWindow()) g->LocalizationUpdate();
    if (auto* w = winWindow()) w->LocalizationUpdate();
}

// Closes the task and options windows too, so neither stays open over the cutscene.
void UIController::OnCatSceneStart() {
    HideGamePlay();
    HideInventory();
    HideTaskManager();
    HideOptions();
}

// Brings back only the play screen and the inventory. A task or options window that was open
// before the cutscene stays closed. The tutorial is started after both are shown.
void UIController::OnCatSceneEnd() {
    ShownGamePlay();
    ShownInventory();
    if (auto* tutorial = GameServices::Tutorial().Get()) tutorial->StartTutorial();
}

void UIController::EnableHelp(bool enable, float delay, float duration, const std::string& text) {
    // Turning help off happens at once, and delay and duration are ignored.
    if (!enable) {
        if (auto* s = gameScreen()) s->EnableHelp(false, text);
        return;
    }
    StartRoutine(HelpRoutine(delay, duration, text));
}

// The text is taken by value because the routine suspends before using it, and by then the
// caller's string may be gone. With delay 2 and duration 5, help appears at 2 seconds and goes at
// 7.
mg::Routine UIController::HelpRoutine(float delay, float duration, std::string text) {
    co_await mg::WaitRealtime(delay);
    // The latest help wins: an earlier one still waiting (or about to hide) is dropped.
    StopAllRoutines();
    if (auto* s = gameScreen()) s->EnableHelp(true, text);
    // Must come after StopAllRoutines, which would drop this routine as well. With a duration of
    // zero or less, no hiding is scheduled and the help stays until something else turns it off.
    if (duration > 0.f) StartRoutine(HideHelpRoutine(duration));
}

mg::Routine UIController::HideHelpRoutine(float duration) {
    co_await mg::WaitRealtime(duration);
    if (auto* s = gameScreen()) s->EnableHelp(false, "");
}

void UIController::RestartGame() {
    // Without this key the restart happens straight away. With it, the player must confirm in the
    // exit window first.
    if (!mg::Preferences::HasKey("ChapterOne")) {
        Restart();
        return;
    }
    ExitPopup* popup = exitPopup();
    // With nothing to ask through, the restart is abandoned rather than done unconfirmed.
    if (!popup) {
        mg::Log::Warning("UIController: no exit window to ask before restarting; the game goes on");
        return;
    }
    // The answer can come after this controller is destroyed, so the callback holds a Ref and
    // tests it instead of capturing `this`.
    mg::Ref<UIController> self(this);
    popup->Show([self](bool yes) {
        if (yes && self) self->Restart();
    });
}

// Quest progress is reset before the load is requested, so the loading scene starts with it
// already cleared. If there is no quest service, the scene is still loaded.
void UIController::Restart() {
    if (auto* quests = GameServices::Quests().Get()) quests->ResetQuestsProgress();
    if (mg::Engine* engine = mg::Engine::Current()) engine->scenes().LoadScene("SC_Loading");
}

// Unlike Restart, this leaves quest progress alone and lets the saved progress decide how to
// resume.
void UIController::RestartWhitSaveGame() {
    if (auto* progress = SaveGameProgress::Instance()) progress->ResumeGame();
}

void UIController::OpenMainMenu() {
    mg::Engine* engine = mg::Engine::Current();
    // The assert's result is also the condition, so a missing engine ends the method here instead
    // of being dereferenced below.
    if (!MG_ASSERT(engine, "UIController: no engine to open the main menu with")) return;
    // The handle is kept in a member so that the load can still be reached after this method
    // returns. It can be null, hence the test on the next line.
    _sceneLoading = engine->scenes().LoadSceneAsync("SC_MainMenu", mg::LoadSceneMode::Single);
    if (_sceneLoading) _sceneLoading->SetCompleted(nullptr);
}
