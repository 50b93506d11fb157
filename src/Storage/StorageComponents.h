#pragma once

namespace mg {
class ComponentRegistry;
}

/// Registers the persistence components and the resets of the static save state.
void RegisterStorageComponents(mg::ComponentRegistry& r);
