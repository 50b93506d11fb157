#pragma once

#include "Platform/Core/Ref.h"
#include "QuestSystems/QuestPart.h"

namespace mg {
class FieldVisitor;
}

/// A trigger volume the chapter switches on when it matters; reports every entry and exit,
/// so the chapter guards repeats itself.
class EventTriggerPart : public QuestPart {
public:
    void Visit(mg::FieldVisitor& v);

    void Init() override;
    void Activate() override;
    void OnEventTriggerEnter(EventTrigger* trigger, const Callback& callback) override;
    void OnEventTriggerExit(EventTrigger* trigger, const Callback& callback) override;

    mg::Ref<EventTrigger> Trigger;
};
