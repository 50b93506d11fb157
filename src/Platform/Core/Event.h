/*
 * Keeps a list of callbacks and ties membership of the list to a move-only Subscription.
 * Subscribing stores the handler in a shared entry and returns a Subscription whose closure holds
 * only weak pointers, so it may outlive the event and then does nothing. Raising walks a copy of
 * the list, and the removed flag keeps an entry dropped midway from being called.
 */
#pragma once

#include <functional>
#include <memory>
#include <vector>

namespace mg {

/// Unsubscribes its handler when it goes out of scope.
class Subscription {
public:
    Subscription() = default;
    explicit Subscription(std::function<void()> unsubscribe) : _unsubscribe(std::move(unsubscribe)) {}
    Subscription(Subscription&& o) noexcept : _unsubscribe(std::move(o._unsubscribe)) {
        o._unsubscribe = nullptr;
    }
    Subscription& operator=(Subscription&& o) noexcept {
        if (this != &o) {
            Reset();
            _unsubscribe = std::move(o._unsubscribe);
            o._unsubscribe = nullptr;
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { Reset(); }

    void Reset() {
        if (_unsubscribe) {
            // The function is moved out and the member emptied before the call, so a nested Reset
            // finds nothing and the unsubscribe runs once.
            auto f = std::move(_unsubscribe);
            _unsubscribe = nullptr;
            f();
        }
    }
    bool Active() const { return static_cast<bool>(_unsubscribe); }

private:
    std::function<void()> _unsubscribe;
};

/// A callback list. Raising an empty list does nothing; handlers may subscribe or
/// unsubscribe while it is being raised.
template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    Event() : _state(std::make_shared<State>()) {}
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    [[nodiscard]] Subscription Subscribe(Handler handler) {
        auto entry = std::make_shared<Entry>(Entry{std::move(handler), false});
        _state->entries.push_back(entry);
        std::weak_ptr<State> weak = _state;
        std::weak_ptr<Entry> weakEntry = entry;
        return Subscription([weak, weakEntry]() {
            auto state = weak.lock();
            auto e = weakEntry.lock();
            if (!state || !e) return;
            // The flag also reaches snapshots held by an Invoke in progress; erasing from the list
            // alone would let that Invoke still call the handler.
            e->removed = true;
            std::erase_if(state->entries, [&](const std::shared_ptr<Entry>& x) { return x == e; });
        });
    }

    void Invoke(Args... args) const {
        if (_state->entries.empty()) return;
        // The copied pointers keep entries alive while handlers change the list. A handler added
        // during this raise is first called by the next one.
        auto snapshot = _state->entries;
        for (auto& e : snapshot)
            if (!e->removed && e->handler) e->handler(args...);
    }

    bool HasHandlers() const { return !_state->entries.empty(); }
    std::size_t HandlerCount() const { return _state->entries.size(); }
    void Clear() {
        for (auto& e : _state->entries)
            e->removed = true;
        _state->entries.clear();
    }

private:
    struct Entry {
        Handler handler;
        bool removed;
    };
    struct State {
        std::vector<std::shared_ptr<Entry>> entries;
    };
    std::shared_ptr<State> _state;
};

}  // namespace mg
