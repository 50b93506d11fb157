#pragma once

#include <functional>
#include <memory>
#include <string>

#include "Core/DeathCause.h"
#include "Core/SceneSingelton.h"
#include "Enums/GameEnums.h"
#include "Platform/Core/AsyncOperation.h"
#include "Platform/Core/Event.h"
#include "Platform/Core/Ref.h"
#include "Platform/Core/Routine.h"

class Book;
class BookReadUIController;
class EffectUIController;
class ExitPopup;
class GameOverScreenUIController;
class GameScreenUIController;
class InventoryUIController;
class Item;
class NoteUIController;
class OptionsUIController;
class SpriteAnimationController;
class TaskUIController;
class WinScreenUIController;
class LocalizatedText;

/// The one door from the game logic to the game scene's interface: every display request
/// goes through here to the right window, and the windows' buttons come back through here.
class UIController : public SceneSingelton<UIController> {
    MG_COMPONENT(UIController)
public:
    void Visit(mg::FieldVisitor& v) override;
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Play screen: fear wards.
    void ShowFearWard();
    void UpdateFearWardCount();
    void HideFearWard();

    // Reading windows.
    void ShowNote(const std::string& text);
    /// The callback runs when the book window closes (the book becomes usable again).
    void ShownBook(const Book& book, std::function<void()> callback);
    void HideBook();

    // Save indicator.
    void ShownSaveIndecator(bool autoDeactivate, float time);
    void HideSaveIndecator();

    void UseSecondSight();
    void DisableDeathPanel();
    void SwitchLampState();
    void ShownMassage(const std::string& text, float preDelay);

    void ShownOptions();
    void HideOptions();

    // Task list. Lines are identified by the text object itself, so it must outlive its line.
    void AddTaskText(const LocalizatedText* text);
    void DeleteTaskText(const LocalizatedText* text);
    void DeleteTaskTexts();

    void ChangeLightButton(bool enable);

    // Inventory strip.
    void AddInventoryItem(std::shared_ptr<const Item> item);
    void DellInventoryItem(const Item& item);
    void HideInventory();
    void ShownInventory();

    void AnimateNoizeIndecator();
    /// The game-over window, telling `cause` when the setting asks for it.
    void GameOver(const DeathCause& cause);

    // Screen effects.
    void EyeAnimation(bool sleep, float speed, float delay);
    void StartFearEffect();
    void StopFearEffect();

    void HideGamePlay();
    void ShownGamePlay();
    void ShownTaskManager();
    void HideTaskManager();
    void OnPlayerHide();
    void OnPlayerUnHide();
    void Iteracttion();

    // Context button, lamp button, centre dot.
    void ShownNecessary(SpriteAnimationController* animationController);
    void ShownInteractButton(const std::string& interactionButton);
    void ShownActionButton();
    void ShownPickUpButton();
    void ShownHideButton();
    void ShownUnHideButton();
    void HideInteractButton();
    void ShownLampButton();
    void HideLampButton();
    void IncreaseUIDot();
    void DecreaseUIDot();

    void ShownGameWin();
    void LocalizationUpdate();
    void OnCatSceneStart();
    void OnCatSceneEnd();

    /// Waits `delay` real seconds (pausing does not stop it), shows the help box with `text`,
    /// and hides it after `duration` real seconds when `duration` > 0. A new request cancels
    /// the pending one. Without `enable` the box goes away at once.
    void EnableHelp(bool enable, float delay, float duration, const std::string& text);
    /// Asks first when there is progress to lose.
    void RestartGame();
    void Restart();
    void RestartWhitSaveGame();
    void OpenMainMenu();

    GameScreenUIController* gameScreen() const { return _gameScreenUIController.Get(); }
    InventoryUIController* inventory() const { return _inventoryUIController.Get(); }
    TaskUIController* taskList() const { return _taskUIController.Get(); }
    NoteUIController* note() const { return _noteUIController.Get(); }
    BookReadUIController* bookWindow() const { return _bookReadUIController.Get(); }
    EffectUIController* effects() const;
    GameOverScreenUIController* gameOverWindow() const { return _gameOverScreenUIController.Get(); }
    WinScreenUIController* winWindow() const { return _winScreenUIController.Get(); }
    OptionsUIController* options() const { return _optionsUIController.Get(); }
    ExitPopup* exitPopup() const { return _exitPopup.Get(); }

private:
    mg::Routine HelpRoutine(float delay, float duration, std::string text);
    mg::Routine HideHelpRoutine(float duration);

    mg::Ref<NoteUIController> _noteUIController;
    mg::Ref<TaskUIController> _taskUIController;
    mg::Ref<InventoryUIController> _inventoryUIController;
    mg::Ref<GameScreenUIController> _gameScreenUIController;
    mg::Ref<GameOverScreenUIController> _gameOverScreenUIController;
    mg::Ref<WinScreenUIController> _winScreenUIController;
    mg::Ref<mg::GameObject> _effectUIController;
    mg::Ref<BookReadUIController> _bookReadUIController;
    mg::Ref<OptionsUIController> _optionsUIController;
    mg::Ref<mg::GameObject> _tutorialController;
    mg::Ref<ExitPopup> _exitPopup;
    std::shared_ptr<mg::AsyncOperation> _sceneLoading;
    std::shared_ptr<mg::AsyncOperation> _sceneUnLoading;

    mg::Subscription _localizationChanged;
    mg::Subscription _interactClick;
    mg::Subscription _taskClick;
    mg::Subscription _lampClick;
    mg::Subscription _optionsClick;
    mg::Subscription _secondSightClick;
    mg::Subscription _taskBackClick;
    mg::Subscription _restartGameClick;
    mg::Subscription _restartChapterClick;
    mg::Subscription _winRestartClick;
    mg::Subscription _optionsBackClick;
    mg::Subscription _optionsMainMenuClick;
    mg::Subscription _hideDeathPanel;
};
