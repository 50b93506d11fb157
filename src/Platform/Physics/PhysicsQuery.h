#pragma once

#include <cstdint>

#include "Platform/Core/Math.h"
#include "Platform/Core/Ref.h"

namespace mg {

class Collider;

/// One question put to the collision world, with its arguments as given: a stretch of play's
/// queries can be counted and asked again (PhysicsWorld::SetQueryLog, PhysicsWorld::Replay).
struct PhysicsQuery {
    enum class Kind : std::uint8_t {
        Raycast,
        RaycastAll,
        SphereCast,
        OverlapSphere,
        CapsuleCast,
        CapsulePenetration
    };
    Kind kind = Kind::Raycast;
    /// The ray's or sweep's start, or the shape's centre.
    Vector3 origin{0.f};
    Vector3 direction{0.f};
    /// Length of a ray or sweep, world units.
    float distance = 0.f;
    float radius = 0.f;
    /// A capsule's total height, world units.
    float height = 0.f;
    int layerMask = -1;
    bool hitTriggers = false;
    /// The collider the query was made for; it and its object's other colliders are skipped.
    Ref<Collider> self;
};

}  // namespace mg
