/*
 * Passes a trigger to the animator only when the direction changes. Sending one direction sets its
 * own flag and clears the other, which makes the opposite trigger available again.
 */
#include "Core/InOutAnimatedObject.h"

#include "Platform/Core/GameObject.h"
#include "Platform/Core/Log.h"
#include "Platform/SceneData/FieldVisitor.h"

void InOutAnimatedObject::Visit(mg::FieldVisitor& v) {
    v.State("isAlreadyStarted", isAlreadyStarted);
    v.State("isAlreadyFinishing", isAlreadyFinishing);
}

void InOutAnimatedObject::Start() {
    objectAnimation.Reset(GetComponent<mg::Animator>());
    // Only logged: later sends still flip the flags but trigger nothing.
    if (!objectAnimation) mg::Log::Error("InOutAnimatedObject could not find animator");
}

void InOutAnimatedObject::SendOpeningTrigger(const std::string& triggerName) {
    // Both flags begin false, so either direction may come first; a repeat is dropped even under
    // another trigger name.
    if (isAlreadyStarted) return;
    if (auto* a = objectAnimation.Get()) a->SetTrigger(triggerName);
    isAlreadyStarted = true;
    isAlreadyFinishing = false;
}

void InOutAnimatedObject::SendFinishingTrigger(const std::string& triggerName) {
    if (isAlreadyFinishing) return;
    if (auto* a = objectAnimation.Get()) a->SetTrigger(triggerName);
    isAlreadyFinishing = true;
    isAlreadyStarted = false;
}
