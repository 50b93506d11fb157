/*
 * Grades the player's fear of the enemy with a small state machine that runs once a frame while
 * switched on. CheckFear weighs distance, detection and floor, then moves the state through
 * ChangeState. Fear sets in within one call, while calming down has to outlast a delay. Starting
 * and stopping the check both put the state back to relaxed.
 */
#include "Player/PlayerFear.h"

#include <string>

#include "Core/GameServices.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Math.h"
#include "Platform/Core/Time.h"
#include "Platform/Core/Transform.h"
#include "Platform/SceneData/FieldVisitor.h"
#include "Player/PlayerAudioController.h"
#include "Player/PlayerController.h"

void PlayerFear::Visit(mg::FieldVisitor& v) {
    v("_fearDistance", _fearDistance);
    v("_delayBefforRelax", _delayBefforRelax);
    v.State("_timer", _timer);
    v.State("_fearState", _fearState);
    v.State("_isFearActivated", _isFearActivated);
    v.State("_detectTimer", _detectTimer);
    v.State("_hideTimer", _hideTimer);
    v.State("_nearEnemy", _nearEnemy);
    v.State("_hided", _hided);
}

void PlayerFear::Awake() {
    _player.Reset(GetComponent<PlayerController>());
    _playerAudio.Reset(GetComponent<PlayerAudioController>());
}

void PlayerFear::StartCheckFear() {
    ChangeState(FearState::inRelax);
    _isFearActivated = true;
}

void PlayerFear::StopCheckFear() {
    _isFearActivated = false;
    ChangeState(FearState::inRelax);
}

void PlayerFear::Update() {
    if (_isFearActivated) CheckFear();
}

void PlayerFear::CheckFear() {
    auto* player = _player.Get();
    // The enemy may join the scene after the player; whichever one is there now counts.
    auto* enemy = GameServices::Enemy().Get();
    if (!player || !enemy) return;

    const float distance = mg::Math::Distance(player->transform().position(), enemy->Position());
    const bool detected = enemy->IsDetectPlayer();
    const bool sameFloor = player->InFloorCount() == enemy->InFloorCount();
    // fear and relax are not opposites: an enemy that detects the player from another floor sets
    // neither, so the state holds. With the default distance of 6, an unaware enemy on the same
    // floor gives fear at 5 and relax at 7.
    const bool fear = (distance < _fearDistance || detected) && sameFloor;
    const bool relax = !detected && (distance > _fearDistance || !sameFloor);

    if (fear && _fearState == FearState::inRelax) {
        ChangeState(FearState::TransitionToFear);
    } else if (relax && _fearState == FearState::InFear) {
        _timer = 0.f;
        ChangeState(FearState::TransitionToRelax);
    }

    // This runs after the choice above, so TransitionToFear becomes InFear in the same call.
    if (_fearState == FearState::TransitionToFear) {
        ChangeState(FearState::InFear);
    } else if (_fearState == FearState::TransitionToRelax) {
        _timer += mg::Time::deltaTime();
        // The elapsed delay is not enough by itself: relax must also hold on the frame that ends
        // it.
        if (_timer >= _delayBefforRelax && relax) ChangeState(FearState::inRelax);
    }
}

void PlayerFear::ChangeState(FearState state) {
    if (_fearState == state) return;
    _fearState = state;
    mg::Log::Info("Change state to: " + std::string(mg::EnumName(state)));
}
