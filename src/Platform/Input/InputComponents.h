#pragma once

namespace mg {

class ComponentRegistry;

/// The touch controls: widgets that feed the input system's axes.
void RegisterInputComponents(ComponentRegistry& registry);

}  // namespace mg
