/*
 * Registers the player as a component and adds a clock-only video system where none exists, so a
 * host must add its own before InstallVideo runs.
 */
#include "Platform/Video/VideoComponents.h"

#include "Platform/Core/Engine.h"
#include "Platform/SceneData/ComponentRegistry.h"
#include "Platform/Video/VideoPlayer.h"
#include "Platform/Video/VideoSystem.h"

namespace mg {

void RegisterVideoComponents(ComponentRegistry& registry) {
    registry.Register<VideoPlayer>();
}

void InstallVideo(Engine& engine) {
    if (!engine.GetSystem<VideoSystem>()) engine.AddSystem(std::make_unique<VideoSystem>());
}

}  // namespace mg
