/*
 * Uses the linked component, with noise, the first time a collider tagged Player enters; after
 * that _used blocks further entries.
 */
#include "World/TriggerOpenDoor.h"

#include "Platform/Physics/Collider.h"
#include "Platform/SceneData/FieldVisitor.h"
#include "World/InvolveComponent.h"

void TriggerOpenDoor::Visit(mg::FieldVisitor& v) {
    v("_trackName", _trackName);
    v("_involveComponent", _involveComponent);
    v.State("_used", _used);
}

void TriggerOpenDoor::OnTriggerEnter(mg::Collider& other) {
    // An enemy-tracking trigger is placed in some scenes but does nothing.
    if (_trackName != ::TrackName::Player || _used) return;
    if (!other.gameObject().CompareTag(mg::EnumName(::TrackName::Player))) return;
    // Set before the use and whatever comes of it, so a missing component also spends the trigger.
    _used = true;
    if (auto* door = _involveComponent.Get()) door->Involve(true, nullptr);
}
