#pragma once

#include <functional>

#include "Platform/Core/Event.h"

/// An interface event whose listeners receive a callback to run when they are done.
class CustomActionEvent {
public:
    using Action = std::function<void()>;

    [[nodiscard]] mg::Subscription AddListener(std::function<void(Action)> listener) {
        return _event.Subscribe(std::move(listener));
    }
    void Invoke(Action action) { _event.Invoke(std::move(action)); }
    bool HasListeners() const { return _event.HasHandlers(); }

private:
    mg::Event<Action> _event;
};
