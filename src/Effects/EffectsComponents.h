/*
 * Declares the call that adds the effects components to a registry.
 */
#pragma once

namespace mg {
class ComponentRegistry;
}

void RegisterEffectsComponents(mg::ComponentRegistry& registry);
