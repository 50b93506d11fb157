/*
 * Builds components from their registered names; an unknown name gives null and leaves the
 * reporting to the caller.
 */
#include "Platform/SceneData/ComponentRegistry.h"

namespace mg {

// Constructed on first use, so registrations made during static initialisation find it ready.
ComponentRegistry& ComponentRegistry::Instance() {
    static ComponentRegistry registry;
    return registry;
}

std::unique_ptr<Component> ComponentRegistry::Create(const std::string& name) const {
    auto it = _factories.find(name);
    if (it == _factories.end()) return nullptr;
    return it->second();
}

std::vector<std::string> ComponentRegistry::Names() const {
    std::vector<std::string> names;
    for (auto& [name, f] : _factories)
        names.push_back(name);
    return names;
}

}  // namespace mg
