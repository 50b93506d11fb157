/*
 * Defines a map from type to shared controller, which a scene's override fills and callers get
 * through Execute.
 */
#pragma once

#include <map>
#include <memory>
#include <typeindex>

using ControllerMap = std::map<std::type_index, std::shared_ptr<void>>;

/// Builds the module controllers of one scene.
class IControllerCreator {
public:
    virtual ~IControllerCreator() = default;
    ControllerMap Execute() { return CreateNeededControllers(); }

protected:
    virtual ControllerMap CreateNeededControllers() = 0;
};
