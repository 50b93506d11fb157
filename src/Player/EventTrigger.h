#pragma once

#include <string>

#include "Core/MonoHelper.h"
#include "Enums/GameEnums.h"
#include "Platform/Core/Component.h"
#include "Platform/Core/Event.h"

/// A trigger volume that reports a place to the quests: the player's entries and exits reach
/// them through the player; an enemy-tracking trigger reports the enemy's entry itself.
class EventTrigger : public mg::Component {
    MG_COMPONENT(EventTrigger)
public:
    void Visit(mg::FieldVisitor& v) override;
    void Awake() override;
    void OnTriggerEnter(mg::Collider& other) override;

    TrackName GetTrackName() const { return _trackName; }

    /// The enemy walked into an enemy-tracking volume; the quests listen here (the trap).
    static mg::Event<EventTrigger*>& OnEnemyEnter();

private:
    TrackName _trackName = TrackName::Player;
    MonoHelper _monoHelper;
    std::string _triggerName;
};
