/*
 * Empties a path, marking it invalid, and sums its corner distances; fewer than two corners give
 * 0.
 */
#include "Platform/Navigation/NavMeshPath.h"

namespace mg {

void NavMeshPath::ClearCorners() {
    _corners.clear();
    _polygons.clear();
    _status = NavMeshPathStatus::PathInvalid;
}

float NavMeshPath::length() const {
    float total = 0.f;
    for (std::size_t i = 1; i < _corners.size(); ++i)
        total += Math::Distance(_corners[i - 1], _corners[i]);
    return total;
}

}  // namespace mg
