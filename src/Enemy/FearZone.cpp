/*
 * Runs a countdown to death while the player stands in the trigger with the lamp out. Trigger
 * entry and exit set the presence flag, and lamp changes reach the same StartFear and StopFear
 * pair through a subscription made in Start and dropped in OnDestroy. Both keep the screen effect,
 * the zone's sounds and the timer in step. If the countdown runs out, the enemy is halted before
 * the player dies and the demon is created.
 */
#include "Enemy/FearZone.h"

#include "Enemy/DemonController.h"
#include "Enemy/EnemyController.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Physics/Collider.h"
#include "Platform/SceneData/FieldVisitor.h"
#include "Player/PlayerController.h"
#include "UI/UIController.h"

namespace {
bool IsPlayer(mg::Collider& other) {
    return other.gameObject().CompareTag("Player");
}
}  // namespace

void FearZone::Visit(mg::FieldVisitor& v) {
    v("_timeToDeath", _timeToDeath);
    v("_playerVoices", _playerVoices);
    v.State("_playerInZone", _playerInZone);
    v.State("_playerBeenInZone", _playerBeenInZone);
}

void FearZone::Start() {
    _demon.Reset(GetComponent<DemonController>());
    _monoHelper.Init(gameObject());
    // With no player instance at this moment there is no subscription, and only entering or
    // leaving the zone changes the fear.
    if (auto* player = PlayerController::Instance())
        _lampSubscription = player->OnLampStateChanged.Subscribe([this](bool lit) { FearStateChange(lit); });
}

void FearZone::OnDestroy() {
    _lampSubscription.Reset();
}

void FearZone::OnTriggerEnter(mg::Collider& other) {
    if (!IsPlayer(other)) return;
    _playerBeenInZone = true;
    _playerInZone = true;
    StartFear();
}

void FearZone::OnTriggerExit(mg::Collider& other) {
    if (!IsPlayer(other)) return;
    _playerInZone = false;
    StopFear();
}

// StartFear asks LampActivated again, so the player has to update that state before raising the
// event with false.
void FearZone::FearStateChange(bool state) {
    if (!_playerInZone) return;
    if (state)
        StopFear();
    else
        StartFear();
}

void FearZone::StartFear() {
    auto* player = PlayerController::Instance();
    if (player && player->LampActivated()) return;
    if (auto* ui = UIController::Instance()) ui->StartFearEffect();
    // One timer at most: a second start replaces the first, so with 3 s set and 2 s gone the
    // player gets the full 3 s again.
    if (_deathTimer) StopRoutine(_deathTimer);
    _deathTimer = StartRoutine(DeathTimer());
    _monoHelper.PlayAudios();
    // A zone may be silent for the player; an empty voice set is not worth an error each time.
    if (player && !_playerVoices.Voices().empty()) player->MakeVoice(_playerVoices);
}

void FearZone::StopFear() {
    if (_deathTimer) StopRoutine(_deathTimer);
    _deathTimer = 0;
    if (auto* ui = UIController::Instance()) ui->StopFearEffect();
    _monoHelper.StopAudios();
}

mg::Routine FearZone::DeathTimer() {
    co_await mg::Wait(_timeToDeath);
    // The enemy freezes where it stands: the statue has the kill.
    if (auto* enemy = EnemyController::Instance()) enemy->Deactivate();
    if (auto* player = PlayerController::Instance()) player->Death(DeathType::FearStatue);
    if (auto* demon = _demon.Get()) demon->CreateDemon();
}
