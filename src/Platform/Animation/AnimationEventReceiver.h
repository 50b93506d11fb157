#pragma once

#include <set>
#include <string>

#include "Platform/Animation/AnimationEvent.h"

namespace mg {

class GameObject;

/// Mixed into a component that wants the animation events of the Animator or Animation on
/// its own object: `class Footsteps : public Component, public AnimationEventReceiver`.
/// Every receiver on the object is offered each event.
class AnimationEventReceiver {
public:
    virtual ~AnimationEventReceiver() = default;
    /// Returns true when `event.function` named one of this component's handlers.
    virtual bool OnAnimationEvent(const AnimationEvent& event) = 0;

    /// Offers `event` to every receiver on `target`; an event nobody handles is logged once per
    /// name in `reported`, since it means the clip and the code disagree.
    static void Dispatch(GameObject& target, const AnimationEvent& event, std::set<std::string>& reported);
};

}  // namespace mg
