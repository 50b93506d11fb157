#pragma once

#include "Enums/GameEnums.h"
#include "Platform/Core/Component.h"
#include "Platform/Core/Ref.h"

class InvolveComponent;

/// Uses its door once, the first time the player walks in.
class TriggerOpenDoor : public mg::Component {
    MG_COMPONENT(TriggerOpenDoor)
public:
    void Visit(mg::FieldVisitor& v) override;
    void OnTriggerEnter(mg::Collider& other) override;

    ::TrackName TrackName() const { return _trackName; }
    bool used() const { return _used; }

private:
    ::TrackName _trackName = ::TrackName::Player;
    mg::Ref<InvolveComponent> _involveComponent;
    bool _used = false;
};
