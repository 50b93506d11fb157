/*
 * Registers the collider types and the character controller for scene data, and gives an engine
 * its collision world.
 */
#include "Platform/Physics/PhysicsComponents.h"

#include "Platform/Core/Engine.h"
#include "Platform/Physics/BoxCollider.h"
#include "Platform/Physics/CapsuleCollider.h"
#include "Platform/Physics/CharacterController.h"
#include "Platform/Physics/MeshCollider.h"
#include "Platform/Physics/PhysicsWorld.h"
#include "Platform/Physics/SphereCollider.h"
#include "Platform/SceneData/ComponentRegistry.h"

namespace mg {

void RegisterPhysicsComponents(ComponentRegistry& registry) {
    registry.Register<BoxCollider>();
    registry.Register<SphereCollider>();
    registry.Register<CapsuleCollider>();
    registry.Register<MeshCollider>();
    registry.Register<CharacterController>();
}

void InstallPhysics(Engine& engine) {
    // Looked up first, so calling this twice, or after a host added its own world, does not add a
    // second one.
    if (!engine.GetSystem<PhysicsWorld>()) engine.AddSystem(std::make_unique<PhysicsWorld>());
}

}  // namespace mg
