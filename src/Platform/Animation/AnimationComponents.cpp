/*
 * Registers the components that play animation and gives the engine an animation system, looking
 * for an existing one first so that a repeated call does not add another.
 */
#include "Platform/Animation/AnimationComponents.h"

#include "Platform/Animation/Animation.h"
#include "Platform/Animation/AnimationSystem.h"
#include "Platform/Animation/Animator.h"
#include "Platform/Core/Engine.h"
#include "Platform/SceneData/ComponentRegistry.h"

namespace mg {

void RegisterAnimationComponents(ComponentRegistry& registry) {
    registry.Register<Animator>();
    registry.Register<Animation>();
}

void InstallAnimation(Engine& engine) {
    if (!engine.GetSystem<AnimationSystem>()) engine.AddSystem(std::make_unique<AnimationSystem>());
}

}  // namespace mg
