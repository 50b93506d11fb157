#pragma once

#include <string>
#include <vector>

#include "Platform/Core/Event.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Ref.h"

namespace mg {
class FieldVisitor;
}

/// An event wired in the scene data: a list of calls {"_target": path, "_method": name,
/// "_argument": text}, plus handlers that code subscribes. A call without its own argument
/// passes on the one the event was raised with.
class SceneEvent {
public:
    struct Call {
        mg::Ref<mg::GameObject> _target;
        std::string _method;
        std::string _argument;
        void Visit(mg::FieldVisitor& v);
    };

    void Visit(mg::FieldVisitor& v);
    void Invoke(const std::string& argument = {}) const;
    [[nodiscard]] mg::Subscription Subscribe(std::function<void(const std::string&)> handler) {
        return _handlers.Subscribe(std::move(handler));
    }
    const std::vector<Call>& calls() const { return _calls; }
    void AddCall(Call call) { _calls.push_back(std::move(call)); }

private:
    std::vector<Call> _calls;
    mg::Event<const std::string&> _handlers;
};
