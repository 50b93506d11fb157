/*
 * Runs the main menu: it connects the buttons to their windows, shows and stores the chosen
 * difficulty, and leads into the game scene. Awake subscribes to buttons and services and sets the
 * first look, Start opens the difficulties and rebinds the fear-ward button, and OnDestroy lets
 * the subscriptions go. Difficulty presses and outside quality changes meet in
 * ChangeGameQualityTo, while the sprites pass through ActivateComplexityButtons and
 * LocalizationUpdate. StartGame chooses between the story, the resume window and loading the game
 * at once.
 */
#include "Menu/MainMenuUIController.h"

#include <memory>

#include "Analytics/AnalyticSaver.h"
#include "Core/AudioController.h"
#include "Core/ComplexityController.h"
#include "Core/GameData.h"
#include "Core/LoadingScreen.h"
#include "Core/Localization.h"
#include "Core/ScenesService.h"
#include "Core/UIClickAudio.h"
#include "FearWards/FearWardPopupController.h"
#include "Menu/PrivatePolicyPopup.h"
#include "Menu/Progress.h"
#include "Menu/QualitySelector.h"
#include "Menu/ShopMenuUIController.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Time.h"
#include "Platform/Device/Device.h"
#include "Platform/Preferences/Preferences.h"
#include "Platform/SceneData/FieldVisitor.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Image.h"
#include "QuestSystems/StoryController.h"
#include "Storage/PlayerData.h"
#include "Storage/SaveManagementHelper.h"
#include "UI/OptionsUIController.h"
#include "UI/ResumePopup.h"

void MainMenuUIController::Visit(mg::FieldVisitor& v) {
    v("_startButton", _startButton);
    v("_optionsButton", _optionsButton);
    v("_storyButton", _storyButton);
    v("_exitButton", _exitButton);
    v("_shopBtn", _shopBtn);
    v("_fearWardButton", _fearWardButton);
    v("_normalButton", _normalButton);
    v("_hardButton", _hardButton);
    v("_insaneButton", _insaneButton);
    v("_normalImage", _normalImage);
    v("_hardImage", _hardImage);
    v("_insaneImage", _insaneImage);
    v("_normalLocalizated", _normalLocalizated);
    v("_hardLocalizatedLocked", _hardLocalizatedLocked);
    v("_hardLocalizatedUnlocked", _hardLocalizatedUnlocked);
    // Visited as state, unlike its neighbours, because ActivateComplexityButtons works it out from
    // the locked and unlocked variants; the same holds for the insane one below.
    v.State("_hardLocalizated", _hardLocalizated);
    v("_insaneLocalizatedLocked", _insaneLocalizatedLocked);
    v("_insaneLocalizatedUnlocked", _insaneLocalizatedUnlocked);
    v.State("_insaneLocalizated", _insaneLocalizated);
    v("_selectedComplexityColor", _selectedComplexityColor);
    v("_unSelectedComplexityColor", _unSelectedComplexityColor);
    v("_buttonClick", _buttonClick);
    v("_menuMusic", _menuMusic);
    v("_resumePopup", _resumePopup);
    v("_optionsUiController", _optionsUiController);
    v("_storyController", _storyController);
    v("_shopMenuUiController", _shopMenuUiController);
    v("_progress", _progress);
    v("_quality", _quality);
    v("privatePolicyPopup", privatePolicyPopup);
    v("fearwardFirstPopup", fearwardFirstPopup);
    v("_fearWardPopupController", _fearWardPopupController);
}

void MainMenuUIController::Awake() {
    ActivateComplexityButtons();
    _languageChanged = Localization::OnChangeLocalization.Subscribe([this] { LocalizationUpdate(); });
    for (auto* button : {_startButton.Get(), _optionsButton.Get(), _storyButton.Get(), _normalButton.Get(),
                         _hardButton.Get(), _insaneButton.Get(), _exitButton.Get(), _fearWardButton.Get()})
        UIClickAudio::Attach(button, _buttonClick);

    // A button missing from the scene is skipped. The subscriptions are collected in _clicks so
    // that OnDestroy can drop them together, since each handler captures this menu.
    auto bind = [this](const mg::Ref<mg::Button>& button, void (MainMenuUIController::*action)()) {
        if (auto* b = button.Get())
            _clicks.push_back(b->onClick.Subscribe([this, action] { (this->*action)(); }));
    };
    bind(_startButton, &MainMenuUIController::PlayBtnClick);
    bind(_optionsButton, &MainMenuUIController::OpenOptions);
    bind(_storyButton, &MainMenuUIController::OpenStory);
    bind(_normalButton, &MainMenuUIController::ChangeGameQualityToNormal);
    bind(_hardButton, &MainMenuUIController::ChangeGameQualityToHard);
    bind(_insaneButton, &MainMenuUIController::ChangeGameQualityToInsane);
    bind(_exitButton, &MainMenuUIController::ExitGame);
    bind(_shopBtn, &MainMenuUIController::OpenShop);
    if (auto* options = _optionsUiController.Get()) {
        _optionsBack = options->OnBackButton.Subscribe([this] { HideOptions(); });
        options->HideMainMenuBtn();
    }

    // Phones leave through the system; the button stays in the layout for other hosts.
    if (auto* exit = _exitButton.Get()) exit->gameObject().SetActive(false);

    LocalizationUpdate();
    if (auto* quality = _quality.Get())
        _qualityChanged = quality->OnChangeQuality.Subscribe([this] { UpdateQualitys(); });
    if (auto* story = _storyController.Get()) story->StopStory();
    // This runs the same path as a difficulty press, so it tints the images and also reports a
    // difficulty button event as the menu opens.
    UpdateQualitys();
    // The time scale is global, so the menu sets it back to normal speed whatever it was before.
    mg::Time::SetTimeScale(1.f);

    PlayerData* profile = PlayerData::Instance();
    // A missing profile is treated like a policy not yet accepted: the policy window is shown and
    // the launch is reported as "First".
    if (profile && profile->PrivacyPolicyAccepted()) {
        AnalyticSaver::SetLaunchGameEvent("All");
    } else {
        if (auto* privacy = privatePolicyPopup.Get()) privacy->Show();
        AnalyticSaver::SetLaunchGameEvent("First");
    }
    CheckFearWardFirstPopup();

    // Start replaces this handler through BindFearWardButton; until then this one answers the
    // presses.
    if (auto* b = _fearWardButton.Get())
        _fearWardClick = b->onClick.Subscribe([this] { ShowFearWardPopup(); });
    // Sent as the menu opens, not on a press: the reports have always counted it this way.
    AnalyticSaver::SetClickOnMainMenuEvent("FearWardButton");
}

void MainMenuUIController::Start() {
    // Every difficulty is open to the player from the first launch.
    ComplexityController::UnlockAllComplexity();
    BindFearWardButton();
    // Awake already ran this, but before the unlock above; without a second pass the buttons could
    // keep their locked sprites and stay unpressable.
    ActivateComplexityButtons();
}

void MainMenuUIController::OnEnable() {
    if (auto* audio = AudioController::Instance()) audio->PlayMusic(_menuMusic, true, kMusicVolume);
}

void MainMenuUIController::OnDisable() {
    // The quitting check comes before Instance, so the audio service is not asked for at all
    // during shutdown.
    if (!AudioController::ApplicationIsQuitting())
        if (auto* audio = AudioController::Instance()) audio->StopMusic();
    // The language list outlives the service, so the handler goes with the menu in any case.
    _languageChanged.Reset();
}

// The handlers capture this menu, so their subscriptions must not outlive it: a later click or
// quality change would call into a destroyed object.
void MainMenuUIController::OnDestroy() {
    _clicks.clear();
    _fearWardClick = {};
    _optionsBack = {};
    _qualityChanged = {};
    _languageChanged = {};
}

// Leaves the fear-ward button with exactly one click action and one sound, whatever was attached
// before. Called from Start, after Awake has attached its own.
void MainMenuUIController::BindFearWardButton() {
    mg::Button* button = _fearWardButton.Get();
    if (!button) return;
    _fearWardClick = {};
    // This removes handlers added by others as well, so anything that must react to this button
    // has to subscribe after Start.
    button->onClick.Clear();
    _fearWardClick = button->onClick.Subscribe([this] { ShowFearWardPopup(); });
    // Its click sound went with the rest: a new one takes the old one's place.
    mg::GameObject& go = button->gameObject();
    if (auto* old = go.GetComponent<UIClickAudio>()) mg::Destroy(old);
    go.AddComponent<UIClickAudio>()->AddClip(_buttonClick);
}

// Chooses the locked or unlocked sprite set for Hard and Insane and makes each button pressable to
// match. Normal has no lock and is left out.
void MainMenuUIController::ActivateComplexityButtons() {
    const bool hard = ComplexityController::HardUnlocked();
    _hardLocalizated = hard ? _hardLocalizatedUnlocked : _hardLocalizatedLocked;
    if (auto* b = _hardButton.Get()) b->interactable = hard;
    const bool insane = ComplexityController::InsaneUnlocked();
    _insaneLocalizated = insane ? _insaneLocalizatedUnlocked : _insaneLocalizatedLocked;
    if (auto* b = _insaneButton.Get()) b->interactable = insane;
    // The images still show the previous choice until this copies the new sprites into them.
    LocalizationUpdate();
}

// Also the handler for language changes: each Sprite call is made afresh, and the options window
// is told to refresh its own texts.
void MainMenuUIController::LocalizationUpdate() {
    if (auto* image = _normalImage.Get()) image->sprite = _normalLocalizated.Sprite();
    if (auto* image = _hardImage.Get()) image->sprite = _hardLocalizated.Sprite();
    if (auto* image = _insaneImage.Get()) image->sprite = _insaneLocalizated.Sprite();
    if (auto* options = _optionsUiController.Get()) options->LocalisationUpdate();
}

// Brings the menu in line with the stored difficulty, both at opening and when the quality
// selector reports a change.
void MainMenuUIController::UpdateQualitys() {
    switch (ComplexityController::Complexity()) {
        case GameQuality::Normal:
            ChangeGameQualityToNormal();
            break;
        case GameQuality::Hard:
            ChangeGameQualityToHard();
            break;
        case GameQuality::Insane:
            ChangeGameQualityToInsane();
            break;
    }
}

void MainMenuUIController::ChangeGameQualityToNormal() {
    ChangeGameQualityTo(GameQuality::Normal, "DifficultyNormalButton");
}

void MainMenuUIController::ChangeGameQualityToHard() {
    ChangeGameQualityTo(GameQuality::Hard, "DifficultyHardButton");
}

void MainMenuUIController::ChangeGameQualityToInsane() {
    ChangeGameQualityTo(GameQuality::Insane, "DifficultyInsaneButton");
}

// The one route for a difficulty change: it reports the button, tints the three images and stores
// the choice. With Hard chosen, the Hard image gets the selected colour and the other two get the
// unselected one.
void MainMenuUIController::ChangeGameQualityTo(GameQuality quality, const char* buttonName) {
    AnalyticSaver::SetClickOnMainMenuEvent(buttonName);
    const std::pair<GameQuality, mg::Image*> images[] = {{GameQuality::Normal, _normalImage.Get()},
                                                         {GameQuality::Hard, _hardImage.Get()},
                                                         {GameQuality::Insane, _insaneImage.Get()}};
    for (auto& [q, image] : images)
        if (image) image->color = q == quality ? _selectedComplexityColor : _unSelectedComplexityColor;
    ChangeGameQuality(quality);
}

void MainMenuUIController::ChangeGameQuality(GameQuality quality) {
    ComplexityController::SetComplexity(quality);
}

void MainMenuUIController::PlayBtnClick() {
    AnalyticSaver::SetClickOnMainMenuEvent("PlayButton");
    // Play only opens the progress window; it does not call StartGame itself.
    if (auto* progress = _progress.Get()) progress->Show();
}

void MainMenuUIController::OpenShop() {
    AnalyticSaver::SetClickOnMainMenuEvent("ShopButton");
    if (auto* shop = _shopMenuUiController.Get()) shop->Show();
}

void MainMenuUIController::OpenOptions() {
    AnalyticSaver::SetClickOnMainMenuEvent("OptionButton");
    if (auto* options = _optionsUiController.Get()) options->Shown();
}

void MainMenuUIController::HideOptions() {
    if (auto* options = _optionsUiController.Get()) options->Hide();
}

void MainMenuUIController::OpenStory() {
    AnalyticSaver::SetClickOnMainMenuEvent("StoryButton");
    // Opened from the menu, the story gets no callback, so nothing is loaded when it ends, unlike
    // in StartGame.
    if (auto* story = _storyController.Get()) story->PlayStory(nullptr);
}

void MainMenuUIController::ExitGame() {
    AnalyticSaver::SetClickOnMainMenuEvent("ExitButton");
    mg::Device::Quit();
}

void MainMenuUIController::ShowFearWardPopup() {
    mg::GameObject* window = _fearWardPopupController.Get();
    if (!window) return;
    // The window is activated before its controller is asked to show; an object without that
    // controller is still made visible.
    window->SetActive(true);
    if (auto* rewards = window->GetComponent<FearWardPopupController>()) rewards->Show();
}

void MainMenuUIController::CheckFearWardFirstPopup() {
    PlayerData* profile = PlayerData::Instance();
    // The note waits until the policy is accepted, so it does not appear together with the policy
    // window, and it stops once a fear ward has been used.
    if (!profile || profile->FearWardUsed() || !profile->PrivacyPolicyAccepted()) return;
    if (auto* note = fearwardFirstPopup.Get()) note->SetActive(true);
}

// With no story-watched key the story plays first and loading follows from its callback. With that
// key and an entry under the first chapter key, the resume window takes over. In the remaining
// cases, or when the needed window is missing from the scene, the game scene loads directly.
void MainMenuUIController::StartGame() {
    if (!mg::Preferences::HasKey(StoryController::kStoryWatchedKey)) {
        if (auto* story = _storyController.Get()) {
            // The menu may be gone by the time the story ends, so the callback holds a Ref and
            // checks it instead of capturing this.
            story->PlayStory([ref = mg::Ref<MainMenuUIController>(this)] {
                if (auto* self = ref.Get()) self->LoadGameScene();
            });
            return;
        }
    } else if (mg::Preferences::HasKey(SaveManagementHelper::kChapterKeys[0])) {
        if (auto* resume = _resumePopup.Get()) {
            // From here the resume window decides what happens next, so returning keeps the game
            // scene from loading behind it.
            resume->Show();
            return;
        }
    }
    LoadGameScene();
}

void MainMenuUIController::LoadGameScene() {
    // As the resume window does it: the game scene behind a new loading screen, the menu goes.
    ScenesService::LoadScene(GameData::SceneNaming::GAME_SCENE, std::make_shared<LoadingScreen>(), nullptr);
    // Requested after the load, so the new scene and its loading screen are already asked for when
    // the menu scene is told to go.
    ScenesService::UnLoadScene(GameData::SceneNaming::MAIN_MENU_SCENE, nullptr, nullptr);
}
