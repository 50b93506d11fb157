#pragma once

#include <functional>
#include <string>

#include "Platform/Audio/AudioClip.h"
#include "Platform/Core/Component.h"
#include "Platform/Core/Event.h"
#include "Platform/Core/Ref.h"
#include "Platform/Core/Routine.h"

namespace mg {
class Animator;
class Button;
class GameObject;
class Text;
}  // namespace mg

class InOutAnimatedObject;
class SpriteAnimationController;

/// The overlay while playing: joystick, look area, the context, lamp, task, options and
/// fear-ward buttons, the centre dot, the noise indicator, messages, hints and the help box.
/// Its buttons go to the hub; the hub's display calls land here.
class GameScreenUIController : public mg::Component {
    MG_COMPONENT(GameScreenUIController)
public:
    mg::Event<> OnInteractButtonClick;
    mg::Event<> OnLampButtonClick;
    mg::Event<> OnTaskMangeButtonClick;
    mg::Event<> OnOptionsButtonClick;

    static constexpr float kFearWardProtection = 5.f;
    static constexpr float kNoEnemyTextTime = 2.f;

    void Visit(mg::FieldVisitor& v) override;
    void Awake() override;

    void OpenQuestManager();
    void OpenOptions();
    void OnInteract();
    void OnLampButton();

    void Show();
    void Hide();
    void ShownInteractButton(const std::string& sprite);
    void ShownActionButton();
    void ShownPickUpButton();
    void ShownHideButton();
    void ShownUnHideButton();
    void HideInteractButton();
    void ShownLampButton();
    void HideLampButton();
    /// `enable`: the lamp is lit, so the button offers to switch it off.
    void ChangeLightButton(bool enable);
    void UIDotActivate();
    void UIDotDeactivate();
    void AnimateNoizeIndicator();
    void OnPlayerHide();
    void OnPlayerUnHide();
    /// Replaces a running message at once.
    void ShownMassage(const std::string& text, float preDelay);
    /// Null keeps the hint as it is.
    void ShownNecessary(SpriteAnimationController* anim);
    void EnableHelp(bool enable, const std::string& text);
    void ShowSaveIndecator(bool autoDeactivate, float time);
    void HideSaveIndecator();

    void ShowFearWard();
    void UpdateFearWardCount();
    void HideFearWard() {}
    void UseFearWard();
    /// Greys the fear-ward button while chapter one's first quest runs.
    void FearWardLock();
    void NoEnemyTextShow();

    mg::Button* InteractButton() const { return _interactButton.Get(); }
    mg::Button* FearWardButton() const { return fearWardButton.Get(); }
    mg::Button* LampButton() const { return _lampButton.Get(); }
    mg::Button* TaskButton() const { return _openTaskMangerButton.Get(); }
    mg::Button* OptionsButton() const { return _optionsButton.Get(); }
    mg::Text* MassageText() const { return _massageText.Get(); }
    mg::Text* PopupText() const { return _popupText.Get(); }
    mg::GameObject* HelpPopup() const { return _helpPopup.Get(); }

private:
    mg::Routine MassageRoutine(std::string text, float preDelay);
    mg::Routine NecessaryRoutine(bool play);
    mg::Routine HideSaveIndecatorRoutine(float time);
    mg::Routine FearWardProtection(float time);
    mg::Routine FearWardLockRoutine();
    mg::Routine NoEnemyTextRoutine();
    void SetFearWardAlpha(float alpha);
    void AttachLampHandler();
    void StopRoutineIfAny(mg::RoutineId& id);

    mg::Ref<mg::Button> _interactButton;
    mg::Ref<mg::Button> fearWardButton;
    mg::Ref<mg::Text> fearWardCount;
    mg::Ref<mg::Button> _lampButton;
    mg::Ref<mg::Button> _optionsButton;
    mg::Ref<mg::Animator> _noizeIndicator;
    mg::Ref<InOutAnimatedObject> _uiDot;
    mg::Ref<SpriteAnimationController> _necessary;
    mg::Ref<mg::Button> _openTaskMangerButton;
    mg::Ref<mg::GameObject> _moveControle;
    mg::Ref<mg::GameObject> _rotateControle;
    mg::Ref<mg::Text> _saveIndecator;
    mg::Ref<mg::Text> _saveGhostIndecator;
    mg::Ref<mg::GameObject> _helpPopup;
    mg::Ref<mg::Text> _popupText;
    std::string _lampEnableImg;
    std::string _lampDisableImg;
    std::string _pickUpBtnImg;
    std::string _actionBtnImg;
    std::string _hideBtnImg;
    std::string _unHideBtnImg;
    mg::Ref<mg::Text> _massageText;
    mg::Ref<mg::GameObject> _screen;
    mg::AudioClipHandle _buttonClick;
    mg::RoutineId _saveIndecatorRoutine = 0;
    // Scene data only: the window sits above this folder, so an empty purse opens it through
    // its service.
    mg::Ref<mg::GameObject> fearWardPopup;
    mg::Ref<mg::Text> noEnemyText;
    mg::RoutineId _massageRoutine = 0;
    mg::RoutineId _necessaryRoutine = 0;

    mg::Subscription _interactClick;
    mg::Subscription _taskClick;
    mg::Subscription _lampClick;
    mg::Subscription _optionsClick;
    mg::Subscription _fearWardClick;
};
