#pragma once

#include "Core/MonoHelper.h"
#include "Platform/Core/Component.h"
#include "Platform/Core/Event.h"
#include "Platform/Core/Ref.h"
#include "Player/AudioVoices.h"

class DemonController;

/// The dark around a demon statue: standing in it without the lamp shakes the screen, plays the
/// zone's sounds and runs a death timer; when the timer ends the player dies of fear.
class FearZone : public mg::Component {
    MG_COMPONENT(FearZone)
public:
    void Visit(mg::FieldVisitor& v) override;
    void Start() override;
    void OnDestroy() override;
    void OnTriggerEnter(mg::Collider& other) override;
    void OnTriggerExit(mg::Collider& other) override;

    /// Does nothing while the player's lamp is lit; otherwise restarts the death timer from zero.
    void StartFear();
    void StopFear();
    /// `state`: the lamp is lit. Only heard while the player stands in the zone.
    void FearStateChange(bool state);

    bool PlayerBeenInZone() const { return _playerBeenInZone; }
    bool PlayerInZone() const { return _playerInZone; }
    bool DeathTimerRunning() const { return _deathTimer != 0 && IsRoutineRunning(_deathTimer); }

private:
    mg::Routine DeathTimer();

    float _timeToDeath = 3.f;
    mg::RoutineId _deathTimer = 0;
    bool _playerInZone = false;
    bool _playerBeenInZone = false;
    AudioVoices _playerVoices;
    mg::Ref<DemonController> _demon;
    MonoHelper _monoHelper;

    mg::Subscription _lampSubscription;
};
