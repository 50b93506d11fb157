#pragma once

namespace mg {
class ComponentRegistry;
}

/// Registers the components that put interface elements into the current language.
void RegisterLocalizationComponents(mg::ComponentRegistry& registry);
