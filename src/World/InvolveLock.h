/*
 * Models a padlock whose Start takes the item held by the pick-up and withdraws the permission
 * that Awake gave. A matching offer through the base class restores it, and Involve can then raise
 * OnInvolve and play the clip.
 */
#pragma once

#include <string>

#include "World/InvolveComponent.h"
#include "World/SceneEvent.h"
#include "World/SceneEventReceiver.h"

class PickUpComponent;

/// A padlock: opens with the item of its pick-up, then takes itself off the object.
class InvolveLock : public InvolveComponent, public SceneEventReceiver {
    MG_COMPONENT(InvolveLock)
public:
    void Visit(mg::FieldVisitor& v) override;
    void Awake() override;
    void Start() override;
    void Involve(bool makeNoize, Callback callback) override;
    bool ReceiveSceneCall(std::string_view method, const std::string& argument) override;

    const std::string& AnimationTriger() const { return _animationTrigger; }
    void SetAnimationTriger(std::string trigger) { _animationTrigger = std::move(trigger); }

    SceneEvent OnInvolve;
    // Destroys this component one second after opening, not the game object that carries it.
    bool removeOnOpen = true;
    // When empty, Start leaves an item and permission set through Init untouched.
    mg::Ref<PickUpComponent> requiredItem;

private:
    std::string _animationTrigger = "Destroy";
};
