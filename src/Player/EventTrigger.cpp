/*
 * Reports an enemy entering the volume through an event shared by all triggers, then plays this
 * object's own animation and sound where it has them. Awake must set up the helper before those
 * effects can run.
 */
#include "Player/EventTrigger.h"

#include "Platform/Core/GameObject.h"
#include "Platform/Physics/Collider.h"
#include "Platform/SceneData/FieldVisitor.h"

void EventTrigger::Visit(mg::FieldVisitor& v) {
    v("_trackName", _trackName);
    v("_triggerName", _triggerName);
}

mg::Event<EventTrigger*>& EventTrigger::OnEnemyEnter() {
    static mg::Event<EventTrigger*> event;
    return event;
}

void EventTrigger::Awake() {
    _monoHelper.Init(gameObject());
}

void EventTrigger::OnTriggerEnter(mg::Collider& other) {
    // The player's side is handled by PlayerInteraction; only the enemy is reported from here.
    if (_trackName != TrackName::Enemy || !other.gameObject().CompareTag("Enemy")) return;
    // Listeners are told first, whether or not any effect is configured.
    OnEnemyEnter().Invoke(this);
    if (!_triggerName.empty() && _monoHelper.animationController()) _monoHelper.PlayAnimation(_triggerName);
    if (_monoHelper.audioSource()) _monoHelper.PlayAudio();
}
