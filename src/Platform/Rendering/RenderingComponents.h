#pragma once

namespace mg {

class ComponentRegistry;
class Engine;

/// Particle systems and screen effects.
void RegisterRenderingComponents(ComponentRegistry& registry);
/// The particle runner and the material library.
void InstallRendering(Engine& engine);

}  // namespace mg
