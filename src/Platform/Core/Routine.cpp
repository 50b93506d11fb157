/*
 * Runs coroutines that pause on a wait and can nest. Awaiting a wait stores it in the coroutine's
 * promise; Tick polls the wait of the innermost coroutine and resumes it once satisfied. Awaiting
 * another Routine links the two promises as parent and child, so the leaf is the only one polled,
 * and its end hands control straight back to the parent.
 */
#include "Platform/Core/Routine.h"

#include "Platform/Core/Time.h"

namespace mg {

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
    h.promise().done = true;
    if (h.promise().parent) return h.promise().parent;
    return std::noop_coroutine();
}

Routine::Handle Routine::Leaf() const {
    Handle h = _h;
    while (h && h.promise().child)
        h = h.promise().child;
    return h;
}

void Routine::Begin() {
    if (_h && !_h.promise().done) _h.resume();
}

bool Routine::Tick() {
    if (Done()) return true;
    Handle leaf = Leaf();
    auto& w = leaf.promise().wait;
    // A wait stored in frame 10 is first looked at in frame 11, even for Wait(0).
    if (Time::frameCount() <= w.frame) return false;
    bool ready = false;
    switch (w.kind) {
        case RoutineWait::Kind::NextFrame:
            ready = true;
            break;
        case RoutineWait::Kind::GameSeconds:
            ready = Time::time() >= w.until;
            break;
        case RoutineWait::Kind::RealSeconds:
            ready = Time::realtimeSinceStartup() >= w.until;
            break;
        case RoutineWait::Kind::Until:
            ready = !w.predicate || w.predicate();
            break;
    }
    if (ready) {
        // Cleared before resuming, since the coroutine may store its next wait here or end and
        // have this frame destroyed, leaving w dangling.
        w.predicate = nullptr;
        leaf.resume();
    }
    return Done();
}

void Routine::Destroy() {
    if (!_h) return;
    // Children are owned by the frames that await them.
    Handle h = _h;
    _h = {};
    // The awaiter holds a bare handle, so destroying a parent frame does not free its child.
    // Collect the chain first, then free it innermost first, while the locals of the outer frames
    // still exist.
    std::vector<Handle> chain;
    while (h) {
        chain.push_back(h);
        h = h.promise().child;
    }
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        it->destroy();
}

Routine::NestedAwaiter Routine::operator co_await() && {
    return NestedAwaiter{std::exchange(_h, {})};
}

std::coroutine_handle<> Routine::NestedAwaiter::await_suspend(Handle parent) {
    child.promise().parent = parent;
    parent.promise().child = child;
    return child;
}

void Routine::NestedAwaiter::await_resume() {
    if (!child) return;
    Handle parent = child.promise().parent;
    // Unlinks the child before destroying it, so Leaf stops at the parent again.
    if (parent) parent.promise().child = {};
    child.destroy();
    child = {};
}

void WaitAwaiter::await_suspend(Routine::Handle h) {
    wait.frame = Time::frameCount();
    h.promise().wait = std::move(wait);
}

WaitAwaiter Wait(double seconds) {
    return WaitAwaiter{RoutineWait{RoutineWait::Kind::GameSeconds, Time::time() + seconds, 0, nullptr}};
}

WaitAwaiter WaitRealtime(double seconds) {
    return WaitAwaiter{
        RoutineWait{RoutineWait::Kind::RealSeconds, Time::realtimeSinceStartup() + seconds, 0, nullptr}};
}

WaitAwaiter NextFrame() {
    return WaitAwaiter{RoutineWait{RoutineWait::Kind::NextFrame, 0.0, 0, nullptr}};
}

WaitAwaiter Until(std::function<bool()> predicate) {
    return WaitAwaiter{RoutineWait{RoutineWait::Kind::Until, 0.0, 0, std::move(predicate)}};
}

}  // namespace mg
