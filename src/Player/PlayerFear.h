#pragma once

#include "Enums/GameEnums.h"
#include "Platform/Core/Component.h"
#include "Platform/Core/Ref.h"

class PlayerController;
class PlayerAudioController;

/// Follows how frightened the player is from the enemy's distance and attention. The chapters
/// switch it on and off; nothing else changes its behaviour on the state yet.
class PlayerFear : public mg::Component {
    MG_COMPONENT(PlayerFear)
public:
    void Visit(mg::FieldVisitor& v) override;
    void Awake() override;
    void Update() override;

    /// Relaxed, then checked every frame.
    void StartCheckFear();
    void StopCheckFear();

    bool IsFearActivated() const { return _isFearActivated; }
    FearState State() const { return _fearState; }

private:
    void CheckFear();
    void ChangeState(FearState state);

    float _fearDistance = 6.f;
    mg::Ref<PlayerController> _player;
    mg::Ref<PlayerAudioController> _playerAudio;
    float _delayBefforRelax = 2.f;
    float _timer = 0.f;
    FearState _fearState = FearState::inRelax;
    bool _isFearActivated = false;
    float _detectTimer = 0.f;
    float _hideTimer = 0.f;
    bool _nearEnemy = false;
    bool _hided = false;
};
