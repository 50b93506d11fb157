#pragma once

#include <vector>

#include "Core/LocalizatedSprite.h"
#include "Enums/GameEnums.h"
#include "Platform/Audio/AudioClip.h"
#include "Platform/Core/Color.h"
#include "Platform/Core/Component.h"
#include "Platform/Core/Event.h"
#include "Platform/Core/Ref.h"

namespace mg {
class Button;
class GameObject;
class Image;
}  // namespace mg
class OptionsUIController;
class PrivatePolicyPopup;
class Progress;
class QualitySelector;
class ShopMenuUIController;
class ResumePopup;
class StoryController;

/// The main menu's screen: its buttons, the difficulty choice, the menu music and the windows
/// the menu opens (chapters, options, story, shop, fear wards, privacy).
class MainMenuUIController : public mg::Component {
    MG_COMPONENT(MainMenuUIController)
public:
    /// The menu music's volume on the music channel. [0..1]
    static constexpr float kMusicVolume = 0.3f;

    void Visit(mg::FieldVisitor& v) override;
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    void PlayBtnClick();
    void OpenShop();
    void OpenOptions();
    void HideOptions();
    void OpenStory();
    void ExitGame();
    void ChangeGameQualityToNormal();
    void ChangeGameQualityToHard();
    void ChangeGameQualityToInsane();
    void ChangeGameQuality(GameQuality quality);
    /// Hard and Insane take their locked or unlocked looks and are usable only when unlocked.
    void ActivateComplexityButtons();
    void LocalizationUpdate();
    void ShowFearWardPopup();
    /// The note on fear wards, until one has been used, once the privacy notice is accepted.
    void CheckFearWardFirstPopup();
    /// A start without the chapter window: the story first when never shown, the resume window
    /// when a run is in progress, else the game.
    void StartGame();

private:
    void UpdateQualitys();
    void ChangeGameQualityTo(GameQuality quality, const char* buttonName);
    void LoadGameScene();
    /// Drops every listener of the fear-ward button and binds it to the fear-ward window and its
    /// click sound afresh.
    void BindFearWardButton();

    mg::Ref<mg::Button> _startButton;
    mg::Ref<mg::Button> _optionsButton;
    mg::Ref<mg::Button> _storyButton;
    mg::Ref<mg::Button> _exitButton;
    mg::Ref<mg::Button> _shopBtn;
    mg::Ref<mg::Button> _fearWardButton;
    mg::Ref<mg::Button> _normalButton;
    mg::Ref<mg::Button> _hardButton;
    mg::Ref<mg::Button> _insaneButton;
    mg::Ref<mg::Image> _normalImage;
    mg::Ref<mg::Image> _hardImage;
    mg::Ref<mg::Image> _insaneImage;

    LocalizatedSprite _normalLocalizated;
    LocalizatedSprite _hardLocalizatedLocked;
    LocalizatedSprite _hardLocalizatedUnlocked;
    LocalizatedSprite _hardLocalizated;
    LocalizatedSprite _insaneLocalizatedLocked;
    LocalizatedSprite _insaneLocalizatedUnlocked;
    LocalizatedSprite _insaneLocalizated;

    mg::Color _selectedComplexityColor = mg::Color::White();
    mg::Color _unSelectedComplexityColor = mg::Color::White();

    mg::AudioClipHandle _buttonClick;
    mg::AudioClipHandle _menuMusic;

    mg::Ref<ResumePopup> _resumePopup;
    mg::Ref<OptionsUIController> _optionsUiController;
    mg::Ref<StoryController> _storyController;
    /// The shop and the fear-ward windows (may be empty: their buttons then open nothing).
    mg::Ref<ShopMenuUIController> _shopMenuUiController;
    mg::Ref<Progress> _progress;
    mg::Ref<QualitySelector> _quality;
    mg::Ref<PrivatePolicyPopup> privatePolicyPopup;
    mg::Ref<mg::GameObject> fearwardFirstPopup;
    mg::Ref<mg::GameObject> _fearWardPopupController;

    std::vector<mg::Subscription> _clicks;
    mg::Subscription _fearWardClick;
    mg::Subscription _optionsBack;
    mg::Subscription _languageChanged;
    mg::Subscription _qualityChanged;
};
