#pragma once

#include <array>

#include "Platform/Core/Math.h"
#include "Platform/Physics/Bounds.h"

namespace mg {

/// The six planes of a camera's view volume, for skipping what cannot be seen.
class Frustum {
public:
    /// From a view-projection matrix with clip depth -w..w (OpenGL's).
    explicit Frustum(const Matrix4& viewProjection);

    /// False only when the box lies wholly outside one plane (a box near a corner may pass).
    bool Intersects(const Bounds& box) const;
    bool Intersects(const Vector3& center, float radius) const;

private:
    // Normal in xyz, offset in w; inside where dot(n, p) + w >= 0.
    std::array<Vector4, 6> _planes;
};

}  // namespace mg
