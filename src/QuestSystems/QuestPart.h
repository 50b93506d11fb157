#pragma once

#include <functional>

class PickUpComponent;
class InvolveComponent;
class HideComponent;
class EventTrigger;

/// One scene object that matters to a chapter, and the moment the player has done what it
/// waits for. Plain data inside a chapter; the chapter forwards events with its reaction.
class QuestPart {
public:
    using Callback = std::function<void()>;

    virtual ~QuestPart() = default;

    virtual void Init() {}
    virtual void Activate() {}
    virtual void OnPickUp(PickUpComponent* /*pickUp*/, const Callback& /*callback*/) {}
    virtual void OnInvolve(InvolveComponent* /*involve*/, const Callback& /*callback*/) {}
    virtual void OnHide(HideComponent* /*hide*/, const Callback& /*callback*/) {}
    virtual void OnEventTriggerEnter(EventTrigger* /*trigger*/, const Callback& /*callback*/) {}
    virtual void OnEventTriggerExit(EventTrigger* /*trigger*/, const Callback& /*callback*/) {}
};
