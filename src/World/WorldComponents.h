#pragma once

namespace mg {
class ComponentRegistry;
}

/// The world objects and the visual effects they carry.
void RegisterWorldComponents(mg::ComponentRegistry& registry);
