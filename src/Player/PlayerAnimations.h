#pragma once

#include <functional>

#include "Platform/Core/Component.h"
#include "Platform/Core/Event.h"
#include "Platform/Core/Ref.h"

namespace mg {
class Animator;
class GameObject;
}  // namespace mg

/// The player's hands (lamp on the left, reaching on the right) and the death camera.
class PlayerAnimations : public mg::Component {
    MG_COMPONENT(PlayerAnimations)
public:
    void Visit(mg::FieldVisitor& v) override;
    void Awake() override;

    void SwitchLampState();
    void ActivateLamp();
    void DeactivateLamp();
    /// Reaches with the right hand; `animCallBack` runs when the hand is down again (1 s).
    void PickUp(std::function<void()> animCallBack);
    /// Fires the camera's "Death" after `delay` seconds.
    void Death(float delay);

    mg::GameObject* Lamp() const { return _lamp.Get(); }
    bool LampActive() const { return _lampActive; }

    mg::Event<bool> OnLampStateChanged;

private:
    mg::Routine HideLampLater();
    mg::Routine EndPickUp(std::function<void()> animCallBack);
    mg::Routine DeathLater(float delay);
    void ShowHand(mg::Animator* hand, bool show);

    mg::Ref<mg::GameObject> _lamp;
    mg::Ref<mg::Animator> _leftHand;
    mg::Ref<mg::Animator> _rightHand;
    mg::Ref<mg::Animator> _cameraAnimation;
    bool _lampActive = false;
    mg::RoutineId _lampRoutine = 0;
    mg::RoutineId _pickUpRoutine = 0;
};
