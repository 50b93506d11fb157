#pragma once

namespace mg {
class ComponentRegistry;
}

/// The enemy's component types.
void RegisterEnemyComponents(mg::ComponentRegistry& registry);
