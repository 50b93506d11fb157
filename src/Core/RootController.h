/*
 * Keeps one static controller map, replaced as a whole when Awake finds a creator for the active
 * scene, and announces readiness through a static event.
 */
#pragma once

#include <memory>
#include <typeindex>

#include "Core/IControllerCreator.h"
#include "Platform/Core/Component.h"
#include "Platform/Core/Event.h"

/// Builds the module controllers of the scene it is placed in.
class RootController : public mg::Component {
    MG_COMPONENT(RootController)
public:
    static inline ControllerMap moduleControllers;
    static inline mg::Event<> OnModuleAreReady;

    template <class T>
    static std::shared_ptr<T> GetControllerByType() {
        // Matches the exact type used as key; asking for a base class finds nothing.
        auto it = moduleControllers.find(std::type_index(typeid(T)));
        if (it == moduleControllers.end()) return nullptr;
        return std::static_pointer_cast<T>(it->second);
    }

    void Awake() override;
};
