/*
 * Plays a short scare when an object tagged Player enters the trigger or when Play is called. The
 * player is turned towards the target while the SlamDoor routine runs the door, the sound and the
 * ghost scene on a timer.
 */
#include "Player/TriggerHide.h"

#include "Platform/Core/GameObject.h"
#include "Platform/Core/Transform.h"
#include "Platform/Physics/Collider.h"
#include "Platform/SceneData/FieldVisitor.h"
#include "Player/PlayerController.h"
#include "World/AnimatedObject.h"
#include "World/InvolveDoor.h"

void TriggerHide::Visit(mg::FieldVisitor& v) {
    v("_audioClip", _audioClip);
    v("_door", _door);
    v("_ghostScene", _ghostScene);
    v("_target", _target);
    v("_playOnce", _playOnce);
    v.State("_played", _played);
}

void TriggerHide::Awake() {
    _monoHelper.Init(gameObject());
}

void TriggerHide::OnTriggerEnter(mg::Collider& other) {
    if (other.gameObject().CompareTag("Player")) Play();
}

void TriggerHide::Play() {
    // _played is set on every run but blocks a repeat only together with _playOnce.
    if (_playOnce && _played) return;
    _played = true;
    if (auto* player = PlayerController::Instance(); player && _target)
        player->RotateTo(_target->transform().position(), [] {});
    StartRoutine(SlamDoor());
}

mg::Routine TriggerHide::SlamDoor() {
    // Counted from the start, the door and the sound come at 0.35 seconds, normal door speed at
    // 0.85 and the ghosts at 2.35. References are read again after each wait, since an object may
    // have gone meanwhile.
    co_await mg::Wait(0.35);
    if (auto* door = _door.Get()) {
        door->ChangeSpeed(3.f);
        // Quietly for the enemy: the scare is for the player only.
        door->Involve(false, nullptr);
    }
    _monoHelper.PlayAudio(_audioClip);
    co_await mg::Wait(0.5);
    if (auto* door = _door.Get()) door->ChangeSpeed(1.f);
    co_await mg::Wait(1.5);
    if (auto* scene = _ghostScene.Get()) {
        if (auto* ghosts = scene->GetComponent<AnimatedObject>()) ghosts->Play();
    }
}
