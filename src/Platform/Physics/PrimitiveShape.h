#pragma once

#include <glm/mat3x3.hpp>

#include "Platform/Core/Math.h"

namespace mg {

/// A box, sphere or capsule placed in the world, with exact ray and overlap tests. Bullet's
/// general convex machinery (GJK, EPA) is far slower for these few shapes that make up almost
/// every collider in a level, and rays and trigger checks run many times a frame.
struct PrimitiveShape {
    enum class Kind { None, Box, Sphere, Capsule };

    Kind kind = Kind::None;
    Vector3 center{0.f};
    /// World directions of the local axes (columns), unit length.
    glm::mat3 axes{1.f};
    /// Box half size along `axes`.
    Vector3 halfExtents{0.f};
    /// Sphere or capsule radius.
    float radius = 0.f;
    /// Capsule: half the distance between the centres of its caps, along `axis`.
    float halfSegment = 0.f;
    Vector3 axis{0.f, 1.f, 0.f};

    /// First entry of a ray (unit direction) within maxDistance. A ray starting inside does not hit.
    bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, float& distance,
                 Vector3& normal) const;
    /// The two shapes share volume (touching is not enough).
    bool Overlaps(const PrimitiveShape& other) const;
    /// Distance from a point to the shape's surface, 0 inside.
    float DistanceTo(const Vector3& point) const;
};

}  // namespace mg
