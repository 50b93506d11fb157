/*
 * Settles in Awake which ghost scene it serves, then calls Play on it when a collider with the
 * player's tag enters. It keeps no memory of earlier entries, so each one calls Play again.
 */
#include "Enemy/ActivationGhostTrigger.h"

#include "Enemy/GhostSceneController.h"
#include "Enums/GameEnums.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Physics/Collider.h"
#include "Platform/SceneData/FieldVisitor.h"

void ActivationGhostTrigger::Visit(mg::FieldVisitor& v) {
    AnimatedObject::Visit(v);
    v("_ghostSceneController", _ghostSceneController);
}

void ActivationGhostTrigger::Awake() {
    AnimatedObject::Awake();
    // A trigger built inside its scene needs no path to it.
    if (!_ghostSceneController)
        _ghostSceneController.Reset(gameObject().GetComponentInParent<GhostSceneController>());
}

void ActivationGhostTrigger::OnTriggerEnter(mg::Collider& other) {
    // The tag must match the enum's name for Player; other colliders are ignored.
    if (!other.gameObject().CompareTag(mg::EnumName(TrackName::Player))) return;
    // With neither a named scene nor one among the parents, entering does nothing.
    if (auto* scene = _ghostSceneController.Get()) scene->Play();
}
