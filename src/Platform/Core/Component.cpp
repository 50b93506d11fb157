/*
 * Implements a component's enabled state and the routines it owns. StartRoutine runs a routine to
 * its first wait and keeps it in `_routines`; the engine then calls TickRoutines each frame to
 * carry it on. Routine code can itself start or stop routines, so while any of it runs, stopping
 * only sets a flag, and TickRoutines erases the flagged and finished entries after its loop.
 */
#include "Platform/Core/Component.h"

#include <algorithm>

#include "Platform/Core/Engine.h"
#include "Platform/Core/GameObject.h"

namespace mg {
namespace {
// Starts at 1 because StartRoutine returns 0 when nothing was started, and `_runningRoutine` uses
// 0 for none.
RoutineId g_nextRoutineId = 1;
}

Component::~Component() {
    // Frames are destroyed here, never while one of them runs (destruction is deferred).
    _routines.clear();
}

Transform& Component::transform() const {
    return gameObject().transform();
}

void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled) return;
    _enabled = enabled;
    if (auto* e = Engine::Current()) e->ApplyLifecycle(*this);
}

// `_enableCalled` makes this false until the engine has got as far as calling OnEnable, even if
// the flags already allow it.
bool Component::isActiveAndEnabled() const {
    return _enabled && _owner && _owner->activeInHierarchy() && _enableCalled;
}

RoutineId Component::StartRoutine(Routine routine) {
    if (!routine.Valid()) return 0;
    if (!MG_ASSERT(_owner, "routine started before the component was attached to a game object")) return 0;
    // Only the game object has to be active: a disabled component can still start routines.
    if (!_owner->activeInHierarchy() || IsDestroyRequested()) return 0;
    auto running = std::make_unique<RunningRoutine>();
    running->id = g_nextRoutineId++;
    running->routine = std::move(routine);
    RoutineId id = running->id;
    RunningRoutine* raw = running.get();
    _routines.push_back(std::move(running));
    // The flag keeps the component from entering the engine's list twice.
    if (!_inRoutineOwners)
        if (auto* e = Engine::Current()) e->OnRoutineStarted(*this);
    // Begin may start another routine on this component, so the outer id is put back afterwards
    // instead of 0.
    RoutineId previous = _runningRoutine;
    _runningRoutine = id;
    raw->routine.Begin();
    _runningRoutine = previous;
    // It may have ended or been stopped before its first wait.
    auto it = std::find_if(_routines.begin(), _routines.end(), [&](auto& r) { return r->id == id; });
    if (it != _routines.end() && ((*it)->routine.Done() || (*it)->stopRequested)) {
        // During a tick the entry stays, since erasing it would shift the indexes TickRoutines is
        // walking; that pass removes it at its end.
        if (!_tickingRoutines) _routines.erase(it);
    }
    return id;
}

void Component::StopRoutine(RoutineId id) {
    for (auto it = _routines.begin(); it != _routines.end(); ++it) {
        if ((*it)->id != id) continue;
        // A routine that is running right now is dropped at its next wait.
        if (_tickingRoutines || _runningRoutine != 0) {
            (*it)->stopRequested = true;
        } else {
            _routines.erase(it);
        }
        return;
    }
}

void Component::StopAllRoutines() {
    if (_tickingRoutines || _runningRoutine != 0) {
        for (auto& r : _routines)
            r->stopRequested = true;
    } else {
        _routines.clear();
    }
}

bool Component::IsRoutineRunning(RoutineId id) const {
    for (auto& r : _routines)
        if (r->id == id) return !r->stopRequested && !r->routine.Done();
    return false;
}

std::size_t Component::RunningRoutineCount() const {
    std::size_t n = 0;
    for (auto& r : _routines)
        if (!r->stopRequested && !r->routine.Done()) ++n;
    return n;
}

void Component::TickRoutines() {
    if (_routines.empty()) return;
    _tickingRoutines = true;
    // Routines started while ticking are appended and wait for the next frame anyway.
    for (std::size_t i = 0; i < _routines.size(); ++i) {
        // Each entry is allocated on its own, so this pointer stays good when a routine started
        // during Tick makes the vector grow.
        RunningRoutine* r = _routines[i].get();
        if (r->stopRequested || r->routine.Done()) continue;
        RoutineId previous = _runningRoutine;
        _runningRoutine = r->id;
        r->routine.Tick();
        _runningRoutine = previous;
    }
    _tickingRoutines = false;
    std::erase_if(_routines, [](auto& r) { return r->stopRequested || r->routine.Done(); });
}

}  // namespace mg
