#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "Core/DeathCause.h"
#include "Core/INoiseService.h"
#include "Core/IPlayerService.h"
#include "Core/SceneSingelton.h"
#include "Enums/GameEnums.h"
#include "Platform/Core/Event.h"
#include "Platform/Core/Math.h"
#include "Platform/Core/Ref.h"
#include "Platform/Core/Routine.h"

namespace mg {
class Transform;
class CharacterController;
class Animator;
}  // namespace mg

class Item;
class PickUpComponent;
class InvolveComponent;
class HideComponent;
class EventTrigger;
class SpriteAnimationController;
class AudioVoices;
class FirstPersonController;
class PlayerRotate;
class PlayerInteraction;
class PlayerAnimations;
class PlayerAudioController;
class PlayerFear;

/// The player's hub: everything outside the player meets it here. It wires the mover, the look,
/// the interaction, the hands and the voices together and re-raises their events.
class PlayerController : public SceneSingelton<PlayerController>,
                         public INoiseService,
                         public IPlayerService {
    MG_COMPONENT(PlayerController)
public:
    void Visit(mg::FieldVisitor& v) override;
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Events; pointer arguments are null where the game passes "nothing" (OnHide when leaving).
    mg::Event<InvolveComponent*> OnInvolve;
    mg::Event<PickUpComponent*> OnPickUp;
    mg::Event<HideComponent*> OnHide;
    mg::Event<bool> OnLampStateChanged;
    mg::Event<> OnLampFound;
    mg::Event<> OnCodePartFound;
    mg::Event<EventTrigger*> OnEventTriggerEnter;
    mg::Event<EventTrigger*> OnEventTriggerExit;

    /// `clue` is how the Maulgrim found the player, for the game-over window.
    void Death(DeathType deathType, HuntClue clue = HuntClue::None);

    void FindLamp();
    void LoseLamp();
    void SwitchLampState() override;
    /// `necessary` may be null: the stored hint is kept then.
    void LampGassState(bool isEmpty, SpriteAnimationController* necessary);
    void LampStateChanged(bool state);
    void CodePartFound();

    // Handlers of PlayerInteraction's events.
    void NeedRequired(SpriteAnimationController* animationController);
    void Involve(InvolveComponent* involve);
    void PickUp(PickUpComponent* pickUp);
    void Hiden(HideComponent* hide);
    void EventTriggerEnter(EventTrigger* trigger);
    void EventTriggerExit(EventTrigger* trigger);
    void HaveInteraction();
    void LostInteraction();

    /// The interaction button, and a tap on a pick-up.
    void Interact() override;

    void AddFound(std::shared_ptr<const Item> item);
    void DellItem(const Item& item);

    void EnableControls();
    void DisableControls();
    void TeleportToPoint(mg::Transform& point);
    /// A scripted scene moved the camera: the body follows it on the ground plane, the camera
    /// returns to its rest point, and the capsule drops onto the floor below (as far as the
    /// camera had sunk, plus a margin).
    void TakeOverCameraPose();
    void RotateTo(const mg::Vector3& point, std::function<void()> callback);
    void RotateVerticalTo(const mg::Vector3& point, std::function<void()> callback);

    void Hide(HideComponent& hideObject);
    void UnHide();

    void ChangeSpeed(float speed);
    void ChangeInteractionDistance(float dist);
    /// This frame's noise for the enemy; `vibrate` also shakes the phone.
    void MakeNoize(bool vibrate);
    /// A noise made by something the player set off; it shakes the phone.
    void MakeNoize() override { MakeNoize(true); }
    void MakeVoice(AudioVoices& voices);
    /// Look speed = value × 10.
    void OnSensitivityChanged(float value);
    /// The look speed, brightness and levels the profile holds, applied as the scene starts.
    void ApplyStoredSettings();

    bool LampFound() const { return _lampFound; }
    void SetLampFound(bool found) { _lampFound = found; }
    bool LampActivated() const;
    HideComponent* HidenObject() const { return _hidenObject.Get(); }
    PlayerAudioController* AudioController() const { return _playerAudioController.Get(); }
    void ChangeGameMusic(const std::shared_ptr<const mg::AudioClip>& music) override;
    void ResetGameMusic() override;
    void GlobalThemeChange(const std::shared_ptr<const mg::AudioClip>& music) override;
    ::PlayerFear* PlayerFear() const { return _playerFear.Get(); }
    /// 0 below 1.0, 1 from 1.0 to 4.5, 2 above.
    int InFloorCount() const;

    FirstPersonController* Mover() const { return _firstPersonController.Get(); }
    PlayerInteraction* Interaction() const { return _playerInteraction.Get(); }
    PlayerRotate* Rotate() const { return _playerRotate.Get(); }
    PlayerAnimations* Animations() const { return _playerAnimations.Get(); }
    bool IsBreath() const { return _isBreath; }

private:
    void InitFromConfig();
    mg::Routine BreathRequest();
    mg::Routine ShowUnHideLater();

    mg::Ref<mg::GameObject> _camera;
    mg::Vector3 _cameraStartPoint{0.f};
    mg::Ref<PlayerInteraction> _playerInteraction;
    mg::Ref<PlayerRotate> _playerRotate;
    bool _isBreath = false;
    mg::Ref<HideComponent> _hidenObject;
    mg::Ref<FirstPersonController> _firstPersonController;
    mg::Ref<mg::CharacterController> _characterController;
    mg::Ref<PlayerAnimations> _playerAnimations;
    mg::Ref<PlayerAudioController> _playerAudioController;
    mg::Ref<::PlayerFear> _playerFear;
    bool _lampGassEmpty = false;
    mg::Ref<SpriteAnimationController> _lampNecessary;
    bool _lampFound = false;
    bool _isDead = false;

    std::vector<mg::Subscription> _subscriptions;
    mg::Subscription _sensitivitySubscription;
};
