/*
 * Switches a trigger's object off at Init and on at Activate, and passes on the entries and exits
 * of that one trigger.
 */
#include "QuestSystems/EventTriggerPart.h"

#include "Platform/Core/GameObject.h"
#include "Platform/SceneData/FieldVisitor.h"
#include "Player/EventTrigger.h"

void EventTriggerPart::Visit(mg::FieldVisitor& v) {
    v("Trigger", Trigger);
}

void EventTriggerPart::Init() {
    if (auto* t = Trigger.Get()) t->gameObject().SetActive(false);
}

void EventTriggerPart::Activate() {
    if (auto* t = Trigger.Get()) t->gameObject().SetActive(true);
}

void EventTriggerPart::OnEventTriggerEnter(EventTrigger* trigger, const Callback& callback) {
    // The first test matters: an unset Trigger is null as well, and a null argument would
    // otherwise match it.
    if (trigger && trigger == Trigger.Get() && callback) callback();
}

void EventTriggerPart::OnEventTriggerExit(EventTrigger* trigger, const Callback& callback) {
    if (trigger && trigger == Trigger.Get() && callback) callback();
}
