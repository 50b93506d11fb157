/*
 * Shows help panels as the player first moves, looks around, picks up, uses things and hides.
 * StartTutorial subscribes to the controls, the interaction and the inventory, and a stored key
 * keeps it from doing so again; EndTutorial drops these subscriptions. The lamp and code-part
 * helps are subscribed in Awake and do not depend on either call. Flags keep a help from returning
 * once its lesson is learned, and routines show or hide panels after a delay. RotateToTable stands
 * apart: it turns the player while the controls are switched off.
 */
#include "QuestSystems/TutorialController.h"

#include <string>

#include "Core/GameServices.h"
#include "Core/MonoHelper.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Transform.h"
#include "Platform/Input/OnScreenJoystick.h"
#include "Platform/Input/TouchDragArea.h"
#include "Platform/Preferences/Preferences.h"
#include "Platform/SceneData/FieldVisitor.h"
#include "Platform/UI/Button.h"
#include "Player/HideComponent.h"
#include "Player/PlayerController.h"
#include "Player/PlayerInteraction.h"
#include "UI/InventoryUIController.h"
#include "World/InvolveComponent.h"

namespace {
// How long each help stays up. [s of game time]
constexpr float kLampHelpTime = 4.f;
constexpr float kCodePartHelpTime = 4.f;
constexpr float kRotateHelpTime = 1.f;
// Unlike its neighbours this is the wait before a help appears, not the time it stays up.
constexpr float kTaskHelpDelay = 0.5f;
constexpr float kItemHelpTime = 4.f;
constexpr float kNoizeHelpTime = 2.5f;
constexpr float kOnHideHelpTime = 3.5f;
}  // namespace

void TutorialController::Visit(mg::FieldVisitor& v) {
    v("_playerController", _playerController);
    v("_playerInteraction", _playerInteraction);
    v("_inventoryUiController", _inventoryUiController);
    v("_involveDoor", _involveDoor);
    v.State("_codePartHelpDone", _codePartHelpDone);
    v("_helpCodePart", _helpCodePart);
    v("_helpLamp", _helpLamp);
    v("_table", _table);
    v.State("_rotatedToTable", _rotatedToTable);
    v("_helpJoystik", _helpJoystik);
    v.State("_moved", _moved);
    v("_helpRotate", _helpRotate);
    v.State("_rotated", _rotated);
    v("_helpNoize", _helpNoize);
    v("_helpTask", _helpTask);
    v("_helpInteract", _helpInteract);
    v.State("_helpInteractDone", _helpInteractDone);
    v("_helpPickUp", _helpPickUp);
    v.State("_helpPickUpDone", _helpPickUpDone);
    v("_helpHide", _helpHide);
    v.State("_helpHideDone", _helpHideDone);
    v("_helpItem", _helpItem);
    v("_helpOnHide", _helpOnHide);
    v("_taskBtn", _taskBtn);
    v("_moveBtn", _moveBtn);
    v("_rotateBtn", _rotateBtn);
}

void TutorialController::Awake() {
    GameServices::Tutorial().Register(*this);
    if (auto* player = _playerController.Get()) {
        // The stored key outlasts the scene, so once the lamp help has been given there is nothing
        // left to listen for.
        if (!lampHelpDone()) _lampFound = player->OnLampFound.Subscribe([this] { OnLampFound(); });
        _codePartFound = player->OnCodePartFound.Subscribe([this] { OnCodePartFound(); });
    } else {
        mg::Log::Error("TutorialController on '" + gameObject().name() + "' has no player controller");
    }
}

void TutorialController::OnDestroy() {
    GameServices::Tutorial().Clear(*this);
    // Covers only the handles that EndTutorial resets; the task, lamp and code-part subscriptions
    // outlive the tutorial and are dropped separately below.
    EndTutorial();
    _taskClick = {};
    _lampFound = {};
    _codePartFound = {};
}

bool TutorialController::lampHelpDone() const {
    return mg::Preferences::HasKey(kLampHelpDoneKey);
}

void TutorialController::SetLampHelpDone(bool done) {
    mg::Preferences::SetString(kLampHelpDoneKey, done ? "True" : "False");
}

// An unset or vanished object is passed over, so neither the event handlers nor the delayed
// routines have to check first.
void TutorialController::Show(const mg::Ref<mg::GameObject>& object, bool show) {
    if (auto* g = object.Get()) g->SetActive(show);
}

void TutorialController::ShowLater(const mg::Ref<mg::GameObject>& object, float seconds) {
    // The lambda copies the reference, because the parameter may be gone by the time it runs, and
    // looks the object up only then.
    StartRoutine(MonoHelper::Delay([object] { Show(object, true); }, seconds));
}

void TutorialController::ShowItemTimed(float seconds, mg::GameObject* object) {
    if (!object) {
        mg::Log::Error("ERROR: Object is null.");
        return;
    }
    object->SetActive(true);
    // The panel may be destroyed before its time is up. A reference notices that where the raw
    // pointer would dangle, and Show then does nothing.
    mg::Ref<mg::GameObject> shown(object);
    StartRoutine(MonoHelper::Delay([shown] { Show(shown, false); }, seconds));
}

void TutorialController::OnLampFound() {
    // Marked and unsubscribed before the panel is checked, so a missing panel is reported once and
    // not at each further find.
    SetLampHelpDone(true);
    _lampFound = {};
    if (!_helpLamp) {
        mg::Log::Error("Lamp tutorial object is null. Error!");
        return;
    }
    ShowItemTimed(kLampHelpTime, _helpLamp.Get());
}

void TutorialController::OnCodePartFound() {
    // The first find shows the help and sets the flag; the next one only ends the subscription.
    if (_codePartHelpDone) {
        _codePartFound = {};
        return;
    }
    _codePartHelpDone = true;
    ShowItemTimed(kCodePartHelpTime, _helpCodePart.Get());
}

void TutorialController::StartTutorial() {
    if (mg::Preferences::HasKey(kWatchTutorialKey)) return;
    if (auto* task = _taskBtn.Get()) _taskClick = task->onClick.Subscribe([this] { OnTaskClicked(); });
    if (auto* stick = _moveBtn.Get()) _joystick = stick->onDragged.Subscribe([this] { OnJoystickDragged(); });
    if (auto* look = _rotateBtn.Get()) _rotate = look->onDragged.Subscribe([this] { OnRotated(); });
    if (auto* interaction = _playerInteraction.Get()) {
        _haveInteraction = interaction->OnHaveIntaraction.Subscribe([this] { OnHaveInteraction(); });
        _interactionLost = interaction->OnInteractionLost.Subscribe([this] { OnInteractionLost(); });
        _pickUp = interaction->OnPickUp.Subscribe([this](PickUpComponent* p) { OnPickUp(p); });
        _hide = interaction->OnHide.Subscribe([this](HideComponent* h) { OnHide(h); });
        _involve = interaction->OnInvolve.Subscribe([this](InvolveComponent* i) { OnInvolve(i); });
    }
    if (auto* inventory = _inventoryUiController.Get())
        _description = inventory->OnShownDiscription.Subscribe([this] { OnShownDiscription(); });
    // Written as the tutorial starts, not when it ends, so one that is broken off does not start
    // again.
    mg::Preferences::SetFloat(kWatchTutorialKey, 1.f);
    Show(_helpJoystik, true);
}

// Leaves the task button's subscription alone, so a click can still dismiss the task help after
// the tutorial has ended.
void TutorialController::EndTutorial() {
    _joystick = {};
    _rotate = {};
    _haveInteraction = {};
    _interactionLost = {};
    _pickUp = {};
    _hide = {};
    _involve = {};
    _description = {};
}

void TutorialController::OnJoystickDragged() {
    _moved = true;
    Show(_helpJoystik, false);
    // Drags keep arriving while the stick is in use; the flag stops them from bringing the rotate
    // help back once the player has looked around.
    if (!_rotated) Show(_helpRotate, true);
}

void TutorialController::OnRotated() {
    _rotated = true;
    // Only the first look matters, so the subscription ends with it.
    _rotate = {};
    // Before the first move no rotate help is on screen, so there is none to time out.
    if (!_moved) return;
    // The rotate help stays for 1 s more and the task help appears after 0.5 s, so both are up
    // together for about half a second.
    ShowItemTimed(kRotateHelpTime, _helpRotate.Get());
    ShowLater(_helpTask, kTaskHelpDelay);
}

void TutorialController::OnTaskClicked() {
    Show(_helpTask, false);
}

// Each of the three calls below either shows or hides its panel, so at most one is up afterwards.
// With a pick-up in view whose help is not done yet, they get true, false and false.
void TutorialController::OnHaveInteraction() {
    auto* interaction = _playerInteraction.Get();
    if (!interaction) return;
    const PlayerInteraction::TargetKind target = interaction->CurrentTarget();
    // The view can pass from one target to the next without losing sight of both in between, so
    // the help of the previous kind goes here too.
    Show(_helpPickUp, target == PlayerInteraction::TargetKind::PickUp && !_helpPickUpDone);
    Show(_helpInteract, target == PlayerInteraction::TargetKind::Usable && !_helpInteractDone);
    Show(_helpHide, target == PlayerInteraction::TargetKind::HidingPlace && !_helpHideDone);
}

void TutorialController::OnInteractionLost() {
    Show(_helpInteract, false);
    Show(_helpPickUp, false);
    Show(_helpHide, false);
}

void TutorialController::OnPickUp(PickUpComponent*) {
    if (_helpPickUpDone) return;
    _helpPickUpDone = true;
    Show(_helpPickUp, false);
    // Stays for 4 s, unless opening an item description or using `_involveDoor` hides it sooner;
    // the routine hiding it once more changes nothing.
    ShowItemTimed(kItemHelpTime, _helpItem.Get());
}

void TutorialController::OnInvolve(InvolveComponent* involve) {
    // The null test comes first, since a null argument would otherwise equal an unset
    // `_involveDoor` and end the tutorial.
    if (involve && involve == _involveDoor.Get()) {
        Show(_helpItem, false);
        EndTutorial();
    }
    // Reached also when the door has just ended the tutorial, so a door that is the first thing
    // used still brings up `_helpNoize`.
    if (_helpInteractDone) return;
    _helpInteractDone = true;
    Show(_helpInteract, false);
    ShowItemTimed(kNoizeHelpTime, _helpNoize.Get());
}

void TutorialController::OnHide(HideComponent* hide) {
    // The same event tells of leaving the hiding place; only getting in counts.
    if (_helpHideDone || !hide || !hide->HidedSome()) return;
    _helpHideDone = true;
    Show(_helpHide, false);
    ShowItemTimed(kOnHideHelpTime, _helpOnHide.Get());
}

void TutorialController::OnShownDiscription() {
    Show(_helpItem, false);
}

void TutorialController::RotateToTable() {
    auto* player = _playerController.Get();
    auto* table = _table.Get();
    if (!player || !table) {
        mg::Log::Error("TutorialController on '" + gameObject().name() + "' cannot turn to the table");
        return;
    }
    _rotatedToTable = true;
    // Both controls stay off until the callback given to RotateTo switches them on again. The
    // player and the table are checked before this point, so a failed call leaves the controls as
    // they were.
    if (auto* stick = _moveBtn.Get()) stick->SetEnabled(false);
    if (auto* look = _rotateBtn.Get()) look->SetEnabled(false);
    // The turn may outlive this scene's objects, so the callback holds references, not pointers.
    mg::Ref<mg::OnScreenJoystick> stick(_moveBtn);
    mg::Ref<mg::TouchDragArea> look(_rotateBtn);
    player->RotateTo(table->transform().position(), [stick, look] {
        if (auto* s = stick.Get()) s->SetEnabled(true);
        if (auto* l = look.Get()) l->SetEnabled(true);
    });
}
