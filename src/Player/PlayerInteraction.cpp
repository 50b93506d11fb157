/*
 * Keeps the player's current target and acts on it when asked. Each frame Update casts a ray from
 * a new tap and then one along the camera's view; both write the same target references, and a
 * view that finds nothing usable clears them and raises OnInteractionLost. Interact settles on one
 * target by a fixed priority and raises the event that fits the outcome. The items it collects are
 * later tried against objects that ask for one.
 */
#include "Player/PlayerInteraction.h"

#include "Core/GameServices.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Transform.h"
#include "Platform/Input/InputSystem.h"
#include "Platform/Physics/Collider.h"
#include "Platform/Physics/Physics.h"
#include "Platform/Rendering/Camera.h"
#include "Platform/SceneData/FieldVisitor.h"
#include "Platform/UI/UISystem.h"
#include "Player/EventTrigger.h"
#include "Player/HideComponent.h"
#include "Player/PlayerController.h"
#include "World/InvolveComponent.h"
#include "World/PickUpComponent.h"

namespace {
// Leaving a hiding place with the enemy this close gets the player pulled out instead.
constexpr float kShelterKillDistance = 2.7f;
}  // namespace

void PlayerInteraction::Visit(mg::FieldVisitor& v) {
    v("_distanceForInteraction", _distanceForInteraction);
    v("_layerMask", _layerMask);
    v.State("_haveInteractObject", _haveInteractObject);
}

void PlayerInteraction::ClearTargets() {
    _pickUpComponent.Reset();
    _involveComponent.Reset();
    _hideComponent.Reset();
    _haveInteractObject = false;
}

// The order of these tests must match the branches in Interact, or callers would be told of a
// different target from the one acted on.
PlayerInteraction::TargetKind PlayerInteraction::CurrentTarget() const {
    if (_pickUpComponent) return TargetKind::PickUp;
    if (_involveComponent) return TargetKind::Usable;
    if (_hideComponent) return TargetKind::HidingPlace;
    return TargetKind::None;
}

// Does nothing without a target, so OnInteractionLost is not raised again for one that is already
// gone.
void PlayerInteraction::EndIteract() {
    if (!_haveInteractObject) return;
    ClearTargets();
    OnInteractionLost.Invoke();
}

void PlayerInteraction::Update() {
    // While the player is inside the hiding place no ray is cast. The reference to it therefore
    // survives, and the next Interact can use it to leave.
    if (auto* hide = _hideComponent.Get(); hide && hide->HidedSome()) return;
    TapRay();
    ViewRay();
}

void PlayerInteraction::TapRay() {
    auto* input = mg::InputSystem::Current();
    auto* camera = mg::Camera::main();
    auto* ui = mg::UISystem::Current();
    if (!input || !camera || !ui || !input->worldTouchBegan()) return;
    const mg::Ray ray = camera->ScreenPointToRay(input->worldTouchPosition(), ui->screenSize());
    if (!mg::Physics::Raycast(ray, _distanceForInteraction, _layerMask, _raycast)) return;
    auto* hit = _raycast.gameObject.Get();
    // Only the pick-up reference is replaced here; a usable object or hiding place from the last
    // view ray may still be set. The tapped item wins all the same, because Interact tries
    // pick-ups first.
    _pickUpComponent.Reset(hit ? hit->GetComponent<PickUpComponent>() : nullptr);
    if (!_pickUpComponent) return;
    _haveInteractObject = true;
    OnHaveIntaraction.Invoke();
    // A tapped item is taken at once, wherever the view points.
    if (auto* player = PlayerController::Instance())
        player->Interact();
    else
        Interact();
}

void PlayerInteraction::ViewRay() {
    auto* camera = mg::Camera::main();
    if (!camera) return;
    const mg::Transform& view = camera->transform();
    if (mg::Physics::Raycast(view.position(), view.forward(), _distanceForInteraction, _layerMask,
                             _raycast)) {
        auto* hit = _raycast.gameObject.Get();
        if (!hit) return;
        _pickUpComponent.Reset(hit->GetComponent<PickUpComponent>());
        // Unlike the other two kinds, a usable object is also looked for among the parents, so a
        // ray that meets a child's collider still finds it.
        _involveComponent.Reset(hit->GetComponentInParent<InvolveComponent>());
        _hideComponent.Reset(hit->GetComponent<HideComponent>());
        if (_pickUpComponent || _involveComponent || _hideComponent) {
            _haveInteractObject = true;
            OnHaveIntaraction.Invoke();
        } else if (_haveInteractObject) {
            // References are cleared before the event, so a listener that asks for the current
            // target already gets none.
            ClearTargets();
            OnInteractionLost.Invoke();
        }
    } else if (_haveInteractObject) {
        ClearTargets();
        OnInteractionLost.Invoke();
    }
}

void PlayerInteraction::Interact() {
    if (auto* pickUp = _pickUpComponent.Get()) {
        pickUp->Up();
        // The lamp stays out of the found items. Any other item is stored before OnPickUp is
        // raised, so its listeners already find it in the list.
        if (pickUp->GetItem().GetItemType() != ItemType::Lamp) _foundItems.push_back(pickUp->SharedItem());
        OnPickUp.Invoke(pickUp);
        mg::Log::Info("Pick up: " + pickUp->gameObject().name());
    } else if (auto* involve = _involveComponent.Get()) {
        // Offers the found items one by one until the object accepts one. The permission is asked
        // for separately afterwards, so an object can also grant it with an empty list.
        for (const auto& item : _foundItems)
            if (involve->GetInvolvePermission(*item)) break;
        if (involve->HaveInvolvePermission()) {
            mg::Log::Info("Involve: " + involve->gameObject().name());
            involve->Involve(true, [] {});
            OnInvolve.Invoke(involve);
        } else {
            OnNeedRequired.Invoke(involve->NecessarySpriteAnimation());
        }
    } else if (auto* hide = _hideComponent.Get()) {
        if (hide->HidedSome()) {
            mg::Log::Info("Inhiding DEBUG:");
            // Leaving a hiding place with the enemy close by is a chance to be pulled out.
            auto* enemy = GameServices::Enemy().Get();
            if (enemy && enemy->IsInDistanceTo(transform(), kShelterKillDistance))
                enemy->MaulgrimKillOnShelter();
            else
                hide->UnHide();
            // Clearing the targets here is what makes OnHide below carry null when the player
            // leaves. On entering, they are kept and it carries the hiding place.
            if (_haveInteractObject) {
                ClearTargets();
                OnInteractionLost.Invoke();
            }
        } else {
            hide->Hide(transform());
        }
        OnHide.Invoke(_hideComponent.Get());
        // Returns before the common clean-up, which would drop the hiding place the player has
        // just entered.
        return;
    } else {
        return;
    }
    // Also reached when a required item was missing; the next view ray finds the object again if
    // the player still looks at it.
    if (_haveInteractObject) {
        ClearTargets();
        OnInteractionLost.Invoke();
    }
}

void PlayerInteraction::AddFoundItem(std::shared_ptr<const Item> item) {
    // Null must not enter the list, because Interact dereferences each entry it tries.
    if (!item) {
        mg::Log::Error("PlayerInteraction: no item to add to the found items");
        return;
    }
    for (std::size_t i = 0; i < _foundItems.size(); ++i)
        mg::Log::Info(item->Description());
    _foundItems.push_back(std::move(item));
}

void PlayerInteraction::OnTriggerEnter(mg::Collider& other) {
    auto* trigger = other.gameObject().GetComponent<EventTrigger>();
    // A trigger counts only if the name of its track value equals this object's tag; others are
    // ignored without a log entry.
    if (!trigger || !gameObject().CompareTag(mg::EnumName(trigger->GetTrackName()))) return;
    OnEventTriggerEnter.Invoke(trigger);
    mg::Log::Info("OnEventTriggerEnter " + other.gameObject().name());
}

void PlayerInteraction::OnTriggerExit(mg::Collider& other) {
    auto* trigger = other.gameObject().GetComponent<EventTrigger>();
    if (!trigger || !gameObject().CompareTag(mg::EnumName(trigger->GetTrackName()))) return;
    OnEventTriggerExit.Invoke(trigger);
    mg::Log::Info("OnEventTriggerExit " + other.gameObject().name());
}
