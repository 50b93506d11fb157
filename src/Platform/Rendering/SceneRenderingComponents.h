#pragma once

namespace mg {

class ComponentRegistry;

/// What the 3D view is made of: mesh filters and renderers, lights and the scene's render settings.
void RegisterSceneRenderingComponents(ComponentRegistry& registry);

}  // namespace mg
