#pragma once

#include "Platform/Core/Math.h"

namespace mg {

/// A point found on the navigation mesh.
struct NavMeshHit {
    Vector3 position{0.f};
    Vector3 normal{0.f, 1.f, 0.f};
    /// From the query point to `position`, world units.
    float distance = 0.f;
    bool hit = false;
};

}  // namespace mg
