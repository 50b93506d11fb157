#pragma once

namespace mg {
class ComponentRegistry;
}

/// Registers the quest sequencer and the scripted actions.
void RegisterQuestComponents(mg::ComponentRegistry& r);
