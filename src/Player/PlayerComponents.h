#pragma once

namespace mg {
class ComponentRegistry;
}

/// Registers the player's components for scene data.
void RegisterPlayerComponents(mg::ComponentRegistry& registry);
