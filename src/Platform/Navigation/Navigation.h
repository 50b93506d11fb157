#pragma once

#include "Platform/Core/Math.h"
#include "Platform/Navigation/NavMeshHit.h"
#include "Platform/Navigation/NavMeshPath.h"

namespace mg {

/// Queries on the navigation mesh for game code. The mesh is built from the loaded scenes the
/// first time it is needed after a load.
class Navigation {
public:
    /// A path from `from` to `to`. True for a complete or partial path (see path.status()).
    static bool CalculatePath(const Vector3& from, const Vector3& to, NavMeshPath& path);
    /// The mesh point nearest `point` no farther than maxDistance. [Limits: maxDistance > 0]
    static bool SamplePosition(const Vector3& point, float maxDistance, NavMeshHit& hit);
};

}  // namespace mg
