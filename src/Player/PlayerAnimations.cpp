/*
 * Drives the two hand animators, the lamp object and the camera's death trigger, using routines
 * for the steps that come after a delay. _lampActive is the logical state and changes at once,
 * while the lamp object disappears 0.6 seconds after it is switched off. _lampRoutine and
 * _pickUpRoutine hold the pending delayed step so that a newer call can replace it.
 */
#include "Player/PlayerAnimations.h"

#include "Platform/Animation/Animator.h"
#include "Platform/Core/GameObject.h"
#include "Platform/SceneData/FieldVisitor.h"

void PlayerAnimations::Visit(mg::FieldVisitor& v) {
    v("_lamp", _lamp);
    v("_leftHand", _leftHand);
    v("_rightHand", _rightHand);
    v("_cameraAnimation", _cameraAnimation);
    v.State("_lampActive", _lampActive);
}

void PlayerAnimations::ShowHand(mg::Animator* hand, bool show) {
    if (hand) hand->gameObject().SetActive(show);
}

void PlayerAnimations::Awake() {
    if (auto* lamp = _lamp.Get()) lamp->SetActive(false);
    ShowHand(_leftHand.Get(), false);
    ShowHand(_rightHand.Get(), false);
    _lampActive = false;
}

void PlayerAnimations::SwitchLampState() {
    // Decide on the state before the flip: DeactivateLamp and ActivateLamp set it themselves.
    if (_lampActive)
        DeactivateLamp();
    else
        ActivateLamp();
}

void PlayerAnimations::ActivateLamp() {
    // Cancels a pending HideLampLater. Switched off at 0 s and on again at 0.3 s, the lamp would
    // otherwise vanish at 0.6 s while _lampActive is true.
    StopRoutine(_lampRoutine);
    _lampActive = true;
    ShowHand(_leftHand.Get(), true);
    if (auto* lamp = _lamp.Get()) lamp->SetActive(true);
    if (auto* hand = _leftHand.Get()) hand->SetBool("Activate", true);
    OnLampStateChanged.Invoke(true);
}

void PlayerAnimations::DeactivateLamp() {
    StopRoutine(_lampRoutine);
    _lampActive = false;
    if (auto* hand = _leftHand.Get()) hand->SetBool("Activate", false);
    _lampRoutine = StartRoutine(HideLampLater());
    OnLampStateChanged.Invoke(false);
}

mg::Routine PlayerAnimations::HideLampLater() {
    // Let the hand lower the lamp before it goes.
    co_await mg::Wait(0.6);
    ShowHand(_leftHand.Get(), false);
    if (auto* lamp = _lamp.Get()) lamp->SetActive(false);
}

void PlayerAnimations::PickUp(std::function<void()> animCallBack) {
    // A second pick-up within the second replaces the first routine, so the hand stays up for a
    // full second from the latest call and the earlier callback does not run.
    StopRoutine(_pickUpRoutine);
    ShowHand(_rightHand.Get(), true);
    if (auto* hand = _rightHand.Get()) hand->SetTrigger("PickUp");
    _pickUpRoutine = StartRoutine(EndPickUp(std::move(animCallBack)));
}

mg::Routine PlayerAnimations::EndPickUp(std::function<void()> animCallBack) {
    co_await mg::Wait(1.0);
    ShowHand(_rightHand.Get(), false);
    if (animCallBack) animCallBack();
}

void PlayerAnimations::Death(float delay) {
    StartRoutine(DeathLater(delay));
}

mg::Routine PlayerAnimations::DeathLater(float delay) {
    co_await mg::Wait(delay);
    if (auto* camera = _cameraAnimation.Get()) camera->SetTrigger("Death");
}
