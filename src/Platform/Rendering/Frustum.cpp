/*
 * Turns a view-projection matrix into six normalised planes and tests boxes and spheres against
 * them. A shape is rejected at the first plane it lies wholly behind, so passing means only that
 * no single plane excludes it.
 */
#include "Platform/Rendering/Frustum.h"

#include <cmath>

namespace mg {

Frustum::Frustum(const Matrix4& m) {
    // Matrices are indexed column first, so a row takes one element from each column.
    auto row = [&](int i) { return Vector4(m[0][i], m[1][i], m[2][i], m[3][i]); };
    Vector4 x = row(0), y = row(1), z = row(2), w = row(3);
    // The clip condition -w <= x becomes the plane w + x >= 0, and x <= w becomes w - x >= 0; y
    // and z follow suit.
    _planes = {w + x, w - x, w + y, w - y, w + z, w - z};
    for (auto& p : _planes) {
        float len = glm::length(Vector3(p));
        if (len > 0.f) p /= len;
    }
}

bool Frustum::Intersects(const Bounds& box) const {
    for (const auto& p : _planes) {
        Vector3 n(p);
        // The box corner farthest along the plane normal.
        float reach =
            std::abs(n.x) * box.extents.x + std::abs(n.y) * box.extents.y + std::abs(n.z) * box.extents.z;
        if (glm::dot(n, box.center) + p.w + reach < 0.f) return false;
    }
    return true;
}

bool Frustum::Intersects(const Vector3& center, float radius) const {
    for (const auto& p : _planes)
        if (glm::dot(Vector3(p), center) + p.w + radius < 0.f) return false;
    return true;
}

}  // namespace mg
