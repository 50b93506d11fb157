#pragma once

#include <memory>

#include "Platform/Core/Math.h"
#include "Platform/Rendering/Mesh.h"

namespace mg {

/// Builders for the basic shapes, centred on the origin.
class PrimitiveMesh {
public:
    /// A box of `size` metres; each face maps the whole texture.
    static std::shared_ptr<const Mesh> Box(const Vector3& size);
    /// A flat rectangle on XZ facing +Y, `size` metres across.
    static std::shared_ptr<const Mesh> Plane(const Vector2& size);
    /// Upright along Y. [Limits: segments >= 3]
    static std::shared_ptr<const Mesh> Cylinder(float radius, float height, int segments);
    /// Upright along Y; `height` includes both caps and is at least 2 * radius. [Limits: segments >= 4]
    static std::shared_ptr<const Mesh> Capsule(float radius, float height, int segments);
    /// [Limits: segments >= 4]
    static std::shared_ptr<const Mesh> Sphere(float radius, int segments);
};

}  // namespace mg
