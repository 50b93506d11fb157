/*
 * Keeps one process-wide table from type name to factory: registering fills it, and creating calls
 * the stored factory for a new component.
 */
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Platform/Core/Component.h"

namespace mg {

/// Component types that scene data can name, each with its factory.
class ComponentRegistry {
public:
    using Factory = std::function<std::unique_ptr<Component>()>;

    static ComponentRegistry& Instance();

    // T needs a kTypeName and a default constructor.
    template <class T>
    void Register() {
        Add(std::string(T::kTypeName), [] { return std::make_unique<T>(); });
    }
    // Adding a name again replaces its earlier factory.
    void Add(const std::string& name, Factory factory) { _factories[name] = std::move(factory); }
    bool Has(const std::string& name) const { return _factories.count(name) != 0; }
    std::unique_ptr<Component> Create(const std::string& name) const;
    // Sorted by name, as the map keeps its keys.
    std::vector<std::string> Names() const;

private:
    std::map<std::string, Factory> _factories;
};

}  // namespace mg
