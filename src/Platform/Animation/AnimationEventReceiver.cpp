/*
 * Offers one animation event to the receivers among an object's components and logs a name that
 * none of them handled.
 */
#include "Platform/Animation/AnimationEventReceiver.h"

#include <vector>

#include "Platform/Core/GameObject.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Ref.h"

namespace mg {

void AnimationEventReceiver::Dispatch(GameObject& target, const AnimationEvent& event,
                                      std::set<std::string>& reported) {
    // Handlers may add or remove components, so walk a snapshot.
    std::vector<Ref<Component>> components;
    for (auto& c : target.components())
        components.emplace_back(c.get());
    bool handled = false;
    for (auto& ref : components) {
        // An earlier handler may have destroyed this component or asked for its destruction.
        Component* c = ref.Get();
        if (!c || c->IsDestroyRequested()) continue;
        // The call stands left of `||`, so a receiver is still asked after another has handled the
        // event.
        if (auto* receiver = dynamic_cast<AnimationEventReceiver*>(c))
            handled = receiver->OnAnimationEvent(event) || handled;
    }
    if (!handled && reported.insert(event.function).second)
        Log::Error("Animation event '" + event.function + "' on '" + target.transform().Path() +
                   "' has no receiver");
}

}  // namespace mg
