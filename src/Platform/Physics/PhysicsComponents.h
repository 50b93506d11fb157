#pragma once

namespace mg {

class ComponentRegistry;
class Engine;

/// Colliders and the character controller.
void RegisterPhysicsComponents(ComponentRegistry& registry);
/// Installs the collision world unless the host installed one.
void InstallPhysics(Engine& engine);

}  // namespace mg
