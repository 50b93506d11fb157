/*
 * Raises an event first to the handlers subscribed in code, then to the calls wired in scene data,
 * in list order. Each call is offered to the receiver components on its target, and an error is
 * logged when none answers.
 */
#include "World/SceneEvent.h"

#include "Platform/Core/Log.h"
#include "Platform/SceneData/FieldVisitor.h"
#include "World/SceneEventReceiver.h"

void SceneEvent::Call::Visit(mg::FieldVisitor& v) {
    v("_target", _target);
    v("_method", _method);
    v("_argument", _argument);
}

void SceneEvent::Visit(mg::FieldVisitor& v) {
    v("_calls", _calls);
}

void SceneEvent::Invoke(const std::string& argument) const {
    _handlers.Invoke(argument);
    // Copied: a call may destroy or rewire the object that owns this event.
    auto calls = _calls;
    for (const auto& call : calls) {
        mg::GameObject* target = call._target.Get();
        if (!target) continue;
        // The call's own argument wins: raised with "12", a call holding "5" passes "5" and one
        // holding nothing passes "12".
        const std::string& arg = call._argument.empty() ? argument : call._argument;
        // Receivers are collected before the first is called, since a call may change the target's
        // component list; one that is gone by its turn is skipped.
        std::vector<mg::Ref<mg::Component>> receivers;
        for (auto& c : target->components())
            if (dynamic_cast<SceneEventReceiver*>(c.get()) && !c->IsDestroyRequested())
                receivers.emplace_back(c.get());
        // The call stands to the left of the "or", so later receivers are still called after one
        // has answered.
        bool handled = false;
        for (auto& r : receivers)
            if (auto* c = r.Get())
                handled =
                    dynamic_cast<SceneEventReceiver*>(c)->ReceiveSceneCall(call._method, arg) || handled;
        if (!handled) mg::Log::Error("Nothing on " + target->name() + " answers " + call._method);
    }
}
