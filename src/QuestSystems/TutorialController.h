#pragma once

#include <vector>

#include "Core/ITutorialService.h"
#include "Platform/Core/Component.h"
#include "Platform/Core/Event.h"
#include "Platform/Core/Ref.h"

namespace mg {
class Button;
class GameObject;
class OnScreenJoystick;
class TouchDragArea;
}  // namespace mg
class PlayerController;
class PlayerInteraction;
class InventoryUIController;
class InvolveComponent;
class PickUpComponent;
class HideComponent;

/// The help panels of the game scene: the first steps once per profile (move, look, task list,
/// pick up, use, hide), and the one-off hints for the lamp and the first code part.
class TutorialController : public mg::Component, public ITutorialService {
    MG_COMPONENT(TutorialController)
public:
    static constexpr const char* kWatchTutorialKey = "WatchTutorial";
    static constexpr const char* kLampHelpDoneKey = "LampHelpDone";

    void Visit(mg::FieldVisitor& v) override;
    void Awake() override;
    void OnDestroy() override;

    /// Starts the steps, once per profile.
    void StartTutorial() override;
    /// Drops the step handlers; the task button's stays.
    void EndTutorial();
    /// Shows `object` for `seconds` of game time.
    void ShowItemTimed(float seconds, mg::GameObject* object);
    /// Turns the player to the table with the controls off meanwhile.
    void RotateToTable();

    bool lampHelpDone() const;
    void SetLampHelpDone(bool done);

    // Handlers of the player's, the controls' and the inventory's events.
    void OnLampFound();
    void OnCodePartFound();
    void OnJoystickDragged();
    void OnRotated();
    void OnTaskClicked();
    void OnHaveInteraction();
    void OnInteractionLost();
    void OnPickUp(PickUpComponent* pickUp);
    void OnInvolve(InvolveComponent* involve);
    void OnHide(HideComponent* hide);
    void OnShownDiscription();

private:
    static void Show(const mg::Ref<mg::GameObject>& object, bool show);
    void ShowLater(const mg::Ref<mg::GameObject>& object, float seconds);

    mg::Ref<PlayerController> _playerController;
    mg::Ref<PlayerInteraction> _playerInteraction;
    mg::Ref<InventoryUIController> _inventoryUiController;
    mg::Ref<InvolveComponent> _involveDoor;
    bool _codePartHelpDone = false;
    mg::Ref<mg::GameObject> _helpCodePart;
    mg::Ref<mg::GameObject> _helpLamp;
    mg::Ref<mg::GameObject> _table;
    bool _rotatedToTable = false;
    mg::Ref<mg::GameObject> _helpJoystik;
    bool _moved = false;
    mg::Ref<mg::GameObject> _helpRotate;
    bool _rotated = false;
    mg::Ref<mg::GameObject> _helpNoize;
    mg::Ref<mg::GameObject> _helpTask;
    mg::Ref<mg::GameObject> _helpInteract;
    bool _helpInteractDone = false;
    mg::Ref<mg::GameObject> _helpPickUp;
    bool _helpPickUpDone = false;
    mg::Ref<mg::GameObject> _helpHide;
    bool _helpHideDone = false;
    mg::Ref<mg::GameObject> _helpItem;
    mg::Ref<mg::GameObject> _helpOnHide;
    mg::Ref<mg::Button> _taskBtn;
    mg::Ref<mg::OnScreenJoystick> _moveBtn;
    mg::Ref<mg::TouchDragArea> _rotateBtn;

    mg::Subscription _lampFound;
    mg::Subscription _codePartFound;
    mg::Subscription _taskClick;
    mg::Subscription _joystick;
    mg::Subscription _rotate;
    mg::Subscription _haveInteraction;
    mg::Subscription _interactionLost;
    mg::Subscription _pickUp;
    mg::Subscription _hide;
    mg::Subscription _involve;
    mg::Subscription _description;
};
