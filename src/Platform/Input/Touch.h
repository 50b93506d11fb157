#pragma once

#include "Platform/Core/Math.h"
#include "Platform/SceneData/EnumTraits.h"

namespace mg {

/// Where a finger is in its press. Hosts feed Began, Moved, Ended and Canceled; a live touch
/// that did not move this frame reads as Stationary.
enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

/// One finger on the screen. Screen pixels, origin at the bottom-left.
struct Touch {
    int fingerId = 0;
    Vector2 position{0.f};
    /// Movement since the previous frame.
    Vector2 deltaPosition{0.f};
    TouchPhase phase = TouchPhase::Began;
    /// The press landed on a widget; the world does not see such a touch.
    bool overWidget = false;
};

}  // namespace mg

MG_ENUM_NAMES(mg::TouchPhase, {"Began", mg::TouchPhase::Began}, {"Moved", mg::TouchPhase::Moved},
              {"Stationary", mg::TouchPhase::Stationary}, {"Ended", mg::TouchPhase::Ended},
              {"Canceled", mg::TouchPhase::Canceled});
