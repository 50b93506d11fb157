#pragma once

namespace mg {
class ComponentRegistry;
}

/// The fear-ward windows' components.
void RegisterFearWardsComponents(mg::ComponentRegistry& registry);
