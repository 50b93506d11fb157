#pragma once

#include "Platform/Core/Math.h"

namespace mg {

/// An axis-aligned box in world space.
struct Bounds {
    Vector3 center{0.f};
    /// Half the size on each axis. [Limits: >= 0]
    Vector3 extents{0.f};

    static Bounds FromMinMax(const Vector3& min, const Vector3& max);

    Vector3 size() const { return extents * 2.f; }
    Vector3 min() const { return center - extents; }
    Vector3 max() const { return center + extents; }
    bool Contains(const Vector3& point) const;
    bool Intersects(const Bounds& other) const;
    /// Grows the box to take in the point.
    void Encapsulate(const Vector3& point);
};

}  // namespace mg
