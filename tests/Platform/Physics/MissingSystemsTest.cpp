/*
 * Uses colliders, an agent and the static query calls on an engine that has no physics or
 * navigation behind it, and checks that each call returns an empty or failed result.
 */
#include <gtest/gtest.h>

#include "Platform/Core/Engine.h"
#include "Platform/Core/Log.h"
#include "Platform/Navigation/NavMeshAgent.h"
#include "Platform/Navigation/NavMeshObstacle.h"
#include "Platform/Navigation/Navigation.h"
#include "Platform/Physics/BoxCollider.h"
#include "Platform/Physics/CharacterController.h"
#include "Platform/Physics/Physics.h"

namespace {

// A host that installed neither the collision world nor navigation: one error each, no effect.
TEST(WithoutSystems, CollidersAgentsAndQueriesLogOnceAndDoNothing) {
    // Starts before the engine, so errors logged while components are added are counted too.
    mg::LogCapture log;
    mg::Engine engine;
    mg::GameObject* a = engine.CreateGameObject("A");
    a->AddComponent<mg::BoxCollider>();
    engine.CreateGameObject("B")->AddComponent<mg::BoxCollider>();
    auto* cc = a->AddComponent<mg::CharacterController>();
    a->AddComponent<mg::NavMeshObstacle>();
    auto* agent = a->AddComponent<mg::NavMeshAgent>();
    mg::RaycastHit hit;
    EXPECT_FALSE(mg::Physics::Raycast({0, 0, -5}, {0, 0, 1}, 10, -1, hit));
    EXPECT_TRUE(mg::Physics::OverlapSphere({0, 0, 0}, 1).empty());
    EXPECT_EQ(cc->Move({1, 0, 0}), mg::CollisionFlags::None);
    EXPECT_EQ(a->transform().position(), mg::Vector3(0.f));
    mg::NavMeshPath path;
    EXPECT_FALSE(mg::Navigation::CalculatePath({0, 0, 0}, {1, 0, 0}, path));
    EXPECT_FALSE(agent->SetDestination({1, 0, 0}));
    engine.Frame(0.1f);
    // One error for physics and one for navigation, although two colliders, a controller and
    // several queries each had cause to log.
    EXPECT_EQ(log.CountLevel(mg::LogLevel::Error), 2) << testing::PrintToString(log.Messages());
}

}  // namespace
