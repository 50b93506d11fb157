#pragma once

#include "Core/MonoHelper.h"
#include "Enums/GameEnums.h"
#include "Platform/Core/Component.h"
#include "Platform/Core/Ref.h"

namespace mg {
class Animator;
class Collider;
class GameObject;
class Transform;
}  // namespace mg

/// A bed, locker, table or shelf the player can hide in. While occupied its collider is a
/// trigger, so the player's capsule can stand inside it.
class HideComponent : public mg::Component {
    MG_COMPONENT(HideComponent)
public:
    void Visit(mg::FieldVisitor& v) override;
    void Start() override;

    /// `hide` is the player's transform. Ignored while somebody hides here.
    void Hide(mg::Transform& hide);
    void UnHide();
    /// Nothing happens without an animation controller on the object.
    void DoorAnim(bool close, float speed);
    /// Lifts the bed; beds only.
    void BadAnim(float speed);

    mg::Transform* HideInPoint() const;
    mg::Transform* HideOutPoint() const;
    bool HidedSome() const { return _hidedSome; }
    HidenObjectName HidenName() const { return _hidenName; }

private:
    mg::Ref<mg::GameObject> _hideInPoint;
    mg::Ref<mg::GameObject> _HideOutPoint;
    mg::Ref<mg::GameObject> _hidedTransform;
    bool _hidedSome = false;
    mg::Ref<mg::Collider> _collider;
    MonoHelper _monoHelper;
    mg::Ref<mg::Animator> _bad;
    HidenObjectName _hidenName = HidenObjectName::Bad;
};
