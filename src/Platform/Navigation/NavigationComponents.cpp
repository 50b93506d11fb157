/*
 * Registers the navigation components for scene data and gives an engine its navigation system.
 * InstallNavigation looks for an existing system first, so calling it again, or after the host
 * added its own, changes nothing.
 */
#include "Platform/Navigation/NavigationComponents.h"

#include "Platform/Core/Engine.h"
#include "Platform/Navigation/NavMeshAgent.h"
#include "Platform/Navigation/NavMeshObstacle.h"
#include "Platform/Navigation/NavigationSettings.h"
#include "Platform/Navigation/NavigationSystem.h"
#include "Platform/SceneData/ComponentRegistry.h"

namespace mg {

void RegisterNavigationComponents(ComponentRegistry& registry) {
    registry.Register<NavigationSettings>();
    registry.Register<NavMeshAgent>();
    registry.Register<NavMeshObstacle>();
}

void InstallNavigation(Engine& engine) {
    if (!engine.GetSystem<NavigationSystem>())
        engine.AddSystem(std::make_unique<NavigationSystem>(engine.scenes()));
}

}  // namespace mg
