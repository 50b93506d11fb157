#pragma once

#include <limits>
#include <vector>

#include "Platform/Core/Math.h"
#include "Platform/Physics/Ray.h"
#include "Platform/Physics/RaycastHit.h"

namespace mg {

class Collider;

/// Collision queries for game code. Layer masks are bit masks of GameObject layers (0..31).
/// A query made on behalf of a collider (`self`: a character's ground check) never finds that
/// collider nor its object's other colliders, and costs nothing for them.
/// Without an installed collision world every query logs once and finds nothing.
class Physics {
public:
    static constexpr int kAllLayers = -1;
    /// Every layer but 2, the "ignore raycast" layer.
    static constexpr int kDefaultRaycastLayers = ~(1 << 2);
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    /// The nearest hit within maxDistance. Triggers are skipped unless hitTriggers.
    static bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
                        RaycastHit& hit, bool hitTriggers = false, const Collider* self = nullptr);
    static bool Raycast(const Ray& ray, float maxDistance, int layerMask, RaycastHit& hit,
                        bool hitTriggers = false, const Collider* self = nullptr);
    /// Every collider along the ray (one hit each), nearest first.
    static std::vector<RaycastHit> RaycastAll(const Vector3& origin, const Vector3& direction,
                                              float maxDistance, int layerMask, bool hitTriggers = false,
                                              const Collider* self = nullptr);
    /// A sphere swept along `direction`; colliders it starts inside of are not reported.
    /// [Limits: radius > 0]
    static bool SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hit,
                           float maxDistance, int layerMask, bool hitTriggers = false,
                           const Collider* self = nullptr);
    /// Colliders touching or inside a sphere, ordered by id.
    static std::vector<Collider*> OverlapSphere(const Vector3& center, float radius,
                                                int layerMask = kAllLayers, bool hitTriggers = false,
                                                const Collider* self = nullptr);
};

}  // namespace mg
