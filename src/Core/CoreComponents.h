#pragma once

namespace mg {
class ComponentRegistry;
}

/// Registers the application frame's components and resets of its static state.
void RegisterCoreComponents(mg::ComponentRegistry& registry);
