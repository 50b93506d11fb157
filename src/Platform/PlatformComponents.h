#pragma once

namespace mg {

class ComponentRegistry;

/// Registers the engine layer's own component types (widgets, colliders, audio sources...).
void RegisterPlatformComponents(ComponentRegistry& registry);

}  // namespace mg
