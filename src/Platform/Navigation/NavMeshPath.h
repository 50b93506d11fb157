#pragma once

#include <cstdint>
#include <vector>

#include "Platform/Core/Math.h"
#include "Platform/SceneData/EnumTraits.h"

namespace mg {

/// Complete: the path reaches the target. Partial: it ends at the reachable mesh point nearest
/// the target (blocked, or the target is off the mesh); a usable path, not an error.
/// Invalid: no path (the start is off the mesh, or there is no mesh).
enum class NavMeshPathStatus { PathComplete, PathPartial, PathInvalid };

/// A path over the navigation mesh: its corners from start to end, and its status.
class NavMeshPath {
public:
    NavMeshPathStatus status() const { return _status; }
    /// Start, turning points and end, world space. Empty when invalid.
    const std::vector<Vector3>& corners() const { return _corners; }
    void ClearCorners();
    /// Length along the corners, world units.
    float length() const;

private:
    friend class NavigationSystem;
    NavMeshPathStatus _status = NavMeshPathStatus::PathInvalid;
    std::vector<Vector3> _corners;
    std::vector<std::uint64_t> _polygons;
    std::uint64_t _meshVersion = 0;
};

}  // namespace mg

MG_ENUM_NAMES(mg::NavMeshPathStatus, {"PathComplete", mg::NavMeshPathStatus::PathComplete},
              {"PathPartial", mg::NavMeshPathStatus::PathPartial},
              {"PathInvalid", mg::NavMeshPathStatus::PathInvalid});
