#pragma once

#include <vector>

#include "Platform/Core/Math.h"
#include "Platform/Physics/Bounds.h"

namespace mg {

/// A volume cut out of the navigation mesh: a convex footprint on XZ between two heights.
struct NavMeshCarve {
    /// Convex polygon, world XZ (y is ignored), in order around its edge.
    std::vector<Vector3> footprint;
    float minY = 0.f;
    float maxY = 0.f;
    Bounds bounds;
};

}  // namespace mg
