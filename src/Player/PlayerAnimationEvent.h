/*
 * Turns animation events, which name their target by a string, into typed events that other code
 * can subscribe to.
 */
#pragma once

#include "Platform/Animation/AnimationEvent.h"
#include "Platform/Animation/AnimationEventReceiver.h"
#include "Platform/Core/Component.h"
#include "Platform/Core/Event.h"

/// Marked moments of the player's scripted animations, as events for the scripted actions.
class PlayerAnimationEvent : public mg::Component, public mg::AnimationEventReceiver {
    MG_COMPONENT(PlayerAnimationEvent)
public:
    void PlayerEndWayToTable() { OnPlayerEndWayToTable.Invoke(); }
    void HalfWayToTableInOffice() { OnHalfWayToTableInOffice.Invoke(); }
    void FallFromBalkonyEnd() { OnFallFromBalkonyEnd.Invoke(); }

    // The string must equal one of the three names exactly, letter case and the spelling "Balkony"
    // included. An unknown name raises nothing and returns false; a known one returns true after
    // its event has been invoked.
    bool OnAnimationEvent(const mg::AnimationEvent& event) override {
        if (event.function == "PlayerEndWayToTable")
            PlayerEndWayToTable();
        else if (event.function == "HalfWayToTableInOffice")
            HalfWayToTableInOffice();
        else if (event.function == "FallFromBalkonyEnd")
            FallFromBalkonyEnd();
        else
            return false;
        return true;
    }

    mg::Event<> OnPlayerEndWayToTable;
    mg::Event<> OnHalfWayToTableInOffice;
    mg::Event<> OnFallFromBalkonyEnd;
};
