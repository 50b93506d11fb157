#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace mg {

/// What a suspended routine waits for.
struct RoutineWait {
    enum class Kind { NextFrame, GameSeconds, RealSeconds, Until };
    Kind kind = Kind::NextFrame;
    double until = 0.0;
    std::uint64_t frame = 0;  // frame it suspended in; it never resumes in the same frame
    std::function<bool()> predicate;
};

/// A timed routine: a coroutine owned and run by a component.
/// `co_await Wait(s)`, `WaitRealtime(s)`, `NextFrame()`, `Until(pred)`, or another Routine.
class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle h) noexcept;
        void await_resume() noexcept {}
    };

    struct promise_type {
        RoutineWait wait;
        Handle child;   // the nested routine this one awaits
        Handle parent;  // the routine awaiting this one
        bool done = false;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };

    Routine() = default;
    explicit Routine(Handle h) : _h(h) {}
    Routine(Routine&& o) noexcept : _h(std::exchange(o._h, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Destroy();
            _h = std::exchange(o._h, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Destroy(); }

    bool Valid() const { return static_cast<bool>(_h); }
    bool Done() const { return !_h || _h.promise().done; }
    Handle Leaf() const;
    /// Runs the innermost routine if what it waits for has come; returns Done().
    bool Tick();
    /// Runs until the first suspension.
    void Begin();
    void Destroy();

    // Awaiting a nested routine runs it at once, and resumes the caller when it ends.
    struct NestedAwaiter {
        Handle child;
        bool await_ready() { return !child || child.promise().done; }
        std::coroutine_handle<> await_suspend(Handle parent);
        void await_resume();
    };
    NestedAwaiter operator co_await() &&;

private:
    Handle _h;
};

struct WaitAwaiter {
    RoutineWait wait;
    bool await_ready() const { return false; }
    void await_suspend(Routine::Handle h);
    void await_resume() const {}
};

/// Waits this many seconds of game time (stops while the time scale is 0).
WaitAwaiter Wait(double seconds);
/// Waits this many seconds of real time.
WaitAwaiter WaitRealtime(double seconds);
/// Resumes on the next frame.
WaitAwaiter NextFrame();
/// Resumes on the first later frame where the predicate holds.
WaitAwaiter Until(std::function<bool()> predicate);

}  // namespace mg
