#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "Platform/Core/Component.h"
#include "Platform/Core/Event.h"
#include "Platform/Core/Ref.h"
#include "Platform/Physics/RaycastHit.h"
#include "UI/Item.h"

namespace mg {
class Transform;
}

class PickUpComponent;
class InvolveComponent;
class HideComponent;
class EventTrigger;
class SpriteAnimationController;

/// Finds what the player looks at (or taps) and carries out the interaction with it; keeps
/// the items found in this scene, on which every required-item check rests.
class PlayerInteraction : public mg::Component {
    MG_COMPONENT(PlayerInteraction)
public:
    /// Kinds of target, in the order Interact tries them.
    enum class TargetKind { None, PickUp, Usable, HidingPlace };

    void Visit(mg::FieldVisitor& v) override;
    void Update() override;
    void OnTriggerEnter(mg::Collider& other) override;
    void OnTriggerExit(mg::Collider& other) override;

    mg::Event<InvolveComponent*> OnInvolve;
    mg::Event<PickUpComponent*> OnPickUp;
    /// Null when leaving the hiding place.
    mg::Event<HideComponent*> OnHide;
    mg::Event<EventTrigger*> OnEventTriggerEnter;
    mg::Event<EventTrigger*> OnEventTriggerExit;
    mg::Event<SpriteAnimationController*> OnNeedRequired;
    /// Every frame while the view rests on something usable.
    mg::Event<> OnHaveIntaraction;
    mg::Event<> OnInteractionLost;

    void Interact();
    void EndIteract();
    void ChangeInteractionDistance(float dist) { _distanceForInteraction = dist; }
    /// Keeps the item itself (a pick-up's), as the found list does for every pick-up.
    void AddFoundItem(std::shared_ptr<const Item> item);

    PickUpComponent* GetPickUpComponent() const { return _pickUpComponent.Get(); }
    InvolveComponent* GetInvolveComponent() const { return _involveComponent.Get(); }
    HideComponent* GetHideComponent() const { return _hideComponent.Get(); }
    const std::vector<std::shared_ptr<const Item>>& FoundItems() const { return _foundItems; }
    float DistanceForInteraction() const { return _distanceForInteraction; }
    bool HaveInteractObject() const { return _haveInteractObject; }
    /// What Interact would act on now.
    TargetKind CurrentTarget() const;

private:
    void ClearTargets();
    void TapRay();
    void ViewRay();

    float _distanceForInteraction = 5.f;
    int _layerMask = -1;
    mg::RaycastHit _raycast;
    mg::Ref<PickUpComponent> _pickUpComponent;
    mg::Ref<InvolveComponent> _involveComponent;
    mg::Ref<HideComponent> _hideComponent;
    bool _haveInteractObject = false;
    std::vector<std::shared_ptr<const Item>> _foundItems;
};
