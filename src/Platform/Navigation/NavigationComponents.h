#pragma once

namespace mg {

class ComponentRegistry;
class Engine;

/// Navigation settings, agents and obstacles.
void RegisterNavigationComponents(ComponentRegistry& registry);
/// Installs the navigation system unless the host installed one.
void InstallNavigation(Engine& engine);

}  // namespace mg
