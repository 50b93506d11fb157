/*
 * Makes the particle and screen-effect component types known to a registry, and separately gives
 * an engine the two systems that go with rendering.
 */
#include "Platform/Rendering/RenderingComponents.h"

#include "Platform/Core/Engine.h"
#include "Platform/Rendering/BrightnessOverlay.h"
#include "Platform/Rendering/FilmGrain.h"
#include "Platform/Rendering/MaterialLibrary.h"
#include "Platform/Rendering/ParticleSystem.h"
#include "Platform/Rendering/ParticleSystemRunner.h"
#include "Platform/Rendering/Vignette.h"
#include "Platform/SceneData/ComponentRegistry.h"

namespace mg {

void RegisterRenderingComponents(ComponentRegistry& registry) {
    registry.Register<ParticleSystem>();
    registry.Register<FilmGrain>();
    registry.Register<BrightnessOverlay>();
    registry.Register<Vignette>();
}

void InstallRendering(Engine& engine) {
    // Each system is added only when the engine has none of its type, so calling this again keeps
    // the existing instances and their state.
    if (!engine.GetSystem<ParticleSystemRunner>()) engine.AddSystem(std::make_unique<ParticleSystemRunner>());
    if (!engine.GetSystem<MaterialLibrary>()) engine.AddSystem(std::make_unique<MaterialLibrary>());
}

}  // namespace mg
