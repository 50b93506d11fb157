#pragma once

#include <memory>

#include "Platform/Core/Math.h"

namespace mg {

class TriangleMesh;

/// A collider's shape in its local space, before the transform's scale.
struct ColliderShape {
    enum class Kind { Box, Sphere, Capsule, Mesh };

    Kind kind = Kind::Box;
    Vector3 center{0.f};
    /// Box size.
    Vector3 size{1.f};
    float radius = 0.5f;
    /// Capsule length including both caps.
    float height = 2.f;
    /// Capsule axis: 0 = X, 1 = Y, 2 = Z.
    int direction = 1;
    std::shared_ptr<const TriangleMesh> mesh;
};

}  // namespace mg
