#pragma once

#include <cstdint>

#include "Platform/Core/Math.h"

namespace mg {

/// One question put to the navigation mesh, with its arguments as given: a stretch of play's
/// queries can be counted and asked again (NavigationSystem::SetQueryLog, NavigationSystem::Replay).
struct NavigationQuery {
    enum class Kind : std::uint8_t { CalculatePath, SamplePosition, Locate, MoveAlongSurface };
    Kind kind = Kind::CalculatePath;
    /// The path's start, the point sampled or located, or where a move starts.
    Vector3 from{0.f};
    /// The path's target or where a move aims.
    Vector3 to{0.f};
    float maxDistance = 0.f;
    /// The polygon a move starts on.
    std::uint64_t polygon = 0;
};

}  // namespace mg
