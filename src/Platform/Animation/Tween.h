#pragma once

#include <cstdint>
#include <functional>

#include "Platform/Core/Math.h"

namespace mg {

class Transform;

/// Moves a transform in a straight line to a world point over a time, on the animation
/// system's clock (scaled game time unless asked otherwise).
class Tween {
public:
    using Id = std::uint64_t;

    /// Starts a move; `onComplete` runs once, on the frame it arrives. A new move of the same
    /// transform replaces the running one without calling its callback, so a caller may
    /// re-aim every step. A destroyed object ends its move quietly. Returns 0 when no
    /// animation system is installed. [Limits: seconds >= 0; 0 arrives on the next step]
    static Id MoveTo(Transform& transform, const Vector3& target, float seconds,
                     std::function<void()> onComplete = {});
    /// Runs the move on unscaled time, so it goes on while the game is paused.
    static void SetUnscaled(Id id, bool unscaled);
    /// Ends a move where it stands, without its callback.
    static void Kill(Id id);
    static void KillAll(Transform& transform);
    static bool IsActive(Id id);
};

}  // namespace mg
