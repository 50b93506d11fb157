#pragma once

namespace mg {
class ComponentRegistry;
}

/// The in-game interface's component types.
void RegisterUIComponents(mg::ComponentRegistry& registry);
