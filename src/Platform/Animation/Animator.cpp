/*
 * Runs the controller's state machine: Advance moves the clock of the current state, and of the
 * next one during a cross-fade, then starts or finishes a transition, poses the object and lastly
 * dispatches the clip events gathered on the way. The runtime state is valid only for the
 * controller in `_boundTo`; when that differs from `controller`, Ready calls Reset to rebuild
 * values and playback. Setting `_boundTo` to null is therefore how other methods ask for a
 * restart, and code that indexes `_values` must go through Ready or Bound first.
 */
#include "Platform/Animation/Animator.h"

#include <cmath>

#include "Platform/Animation/AnimationEventReceiver.h"
#include "Platform/Animation/AnimationPose.h"
#include "Platform/Animation/AnimationSystem.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Log.h"
#include "Platform/SceneData/FieldVisitor.h"

namespace mg {

using Type = AnimatorController::ParameterType;
using Mode = AnimatorController::ConditionMode;

void Animator::Visit(FieldVisitor& v) {
    v("controller", controller);
    v("speed", speed);
    v("updateMode", updateMode);
    v("keepAnimatorStateOnDisable", keepAnimatorStateOnDisable);
}

void Animator::OnEnable() {
    if (auto* system = AnimationSystem::Current()) {
        system->Add(*this);
        _registered = true;
    } else if (!_reportedNoSystem) {
        _reportedNoSystem = true;
        Log::Error("Animator on '" + transform().Path() + "': no animation system is installed");
    }
}

void Animator::OnDisable() {
    if (_registered)
        if (auto* system = AnimationSystem::Current()) system->Remove(*this);
    _registered = false;
    // Defers the restart: the next call to Ready finds a mismatch and resets.
    if (!keepAnimatorStateOnDisable) _boundTo = nullptr;
}

void Animator::SetController(AnimatorControllerHandle c) {
    controller = std::move(c);
    // Needed even when the same controller is set again, as the pointer comparison in Ready would
    // otherwise see no change.
    _boundTo = nullptr;
}

bool Animator::Ready() {
    if (!controller) return false;
    // Also catches code that assigned the public `controller` field directly.
    if (_boundTo != controller.get()) Reset();
    return true;
}

bool Animator::Bound() const {
    // Reading a parameter binds the controller just as setting one does.
    return const_cast<Animator*>(this)->Ready();
}

void Animator::Reset() {
    _boundTo = controller.get();
    // Runs parallel to the controller's parameter list, so one index serves both.
    _values.assign(controller->parameters().size(), Value{});
    for (std::size_t i = 0; i < _values.size(); ++i) {
        const auto& p = controller->parameters()[i];
        _values[i] = Value{p.defaultFloat, p.defaultInt, p.defaultBool};
    }
    _current = Playback{controller->defaultState(), 0.0, true};
    _next = Playback{};
    _transition = -1;
    _transitionTime = 0.f;
    // Bindings are found by clip address, and a new clip could sit at the address of a freed one.
    _bindings.clear();
}

int Animator::Parameter(std::string_view name, Type type, bool quiet) const {
    if (!controller) {
        if (!quiet && _reported.insert("").second)
            Log::Warning("Animator on '" + transform().Path() + "' has no controller");
        return -1;
    }
    int index = controller->FindParameter(name);
    if (index >= 0) {
        Type actual = controller->parameters()[index].type;
        // An int parameter may be read or set as a float, and the other way round.
        bool numeric =
            (type == Type::Float || type == Type::Int) && (actual == Type::Float || actual == Type::Int);
        if (actual == type || numeric) return index;
    }
    // The insert succeeds only the first time, so a bad name polled every frame logs once. The key
    // is the name alone, so it stays quiet after a controller change too.
    if (!quiet && _reported.insert(std::string(name)).second)
        Log::Warning("Animator on '" + transform().Path() + "': controller '" + controller->path() +
                     "' has no parameter '" + std::string(name) + "' of that type");
    return -1;
}

bool Animator::HasParameter(std::string_view name) const {
    return controller && controller->FindParameter(name) >= 0;
}

void Animator::SetBool(std::string_view name, bool value) {
    // Without a controller, Parameter is called only for its warning.
    if (!Ready()) return (void)Parameter(name, Type::Bool, false);
    if (int i = Parameter(name, Type::Bool, false); i >= 0) _values[i].b = value;
}

bool Animator::GetBool(std::string_view name) const {
    int i = Bound() ? Parameter(name, Type::Bool, false) : -1;
    return i >= 0 && _values[i].b;
}

void Animator::SetFloat(std::string_view name, float value) {
    if (!Ready()) return (void)Parameter(name, Type::Float, false);
    if (int i = Parameter(name, Type::Float, false); i >= 0) {
        _values[i].f = value;
        // Both fields are kept in step so that either kind of read works: setting 2.7 on an int
        // parameter stores 2 in `i`, and GetFloat then returns 2.
        _values[i].i = static_cast<int>(value);
    }
}

float Animator::GetFloat(std::string_view name) const {
    int i = Bound() ? Parameter(name, Type::Float, false) : -1;
    if (i < 0) return 0.f;
    // Reads the field of the declared type, since that is the one whose default the loader fills
    // in.
    return controller->parameters()[i].type == Type::Int ? static_cast<float>(_values[i].i) : _values[i].f;
}

void Animator::SetInteger(std::string_view name, int value) {
    if (!Ready()) return (void)Parameter(name, Type::Int, false);
    if (int i = Parameter(name, Type::Int, false); i >= 0) {
        _values[i].i = value;
        _values[i].f = static_cast<float>(value);
    }
}

int Animator::GetInteger(std::string_view name) const {
    int i = Bound() ? Parameter(name, Type::Int, false) : -1;
    if (i < 0) return 0;
    return controller->parameters()[i].type == Type::Float ? static_cast<int>(_values[i].f) : _values[i].i;
}

void Animator::SetTrigger(std::string_view name) {
    if (!Ready()) return (void)Parameter(name, Type::Trigger, false);
    if (int i = Parameter(name, Type::Trigger, false); i >= 0) _values[i].b = true;
}

void Animator::ResetTrigger(std::string_view name) {
    if (!Ready()) return (void)Parameter(name, Type::Trigger, false);
    if (int i = Parameter(name, Type::Trigger, false); i >= 0) _values[i].b = false;
}

bool Animator::IsTriggerSet(std::string_view name) const {
    // Quiet lookup: an unknown name simply reads as not set.
    int i = Bound() ? Parameter(name, Type::Trigger, true) : -1;
    return i >= 0 && _values[i].b;
}

void Animator::Play(std::string_view stateName, float normalizedTime) {
    if (!Ready()) {
        Parameter(stateName, Type::Bool, false);  // reports the missing controller
        return;
    }
    int state = controller->FindState(stateName);
    if (state < 0) {
        if (_reported.insert("state:" + std::string(stateName)).second)
            Log::Warning("Animator on '" + transform().Path() + "': controller '" + controller->path() +
                         "' has no state '" + std::string(stateName) + "'");
        return;
    }
    // Time is in passes, so 0.5 starts halfway through. Parameters and set triggers are left
    // alone, and the object takes the new pose in the next Advance.
    _current = Playback{state, normalizedTime, true};
    _next = Playback{};
    _transition = -1;
    _transitionTime = 0.f;
}

std::string_view Animator::currentStateName() const {
    if (!Bound()) return {};
    return controller->states()[_current.state].name;
}

double Animator::normalizedTime() const {
    return Bound() ? _current.time : 0.0;
}

float Animator::currentStateLength() const {
    if (!Bound()) return 0.f;
    const auto& s = controller->states()[_current.state];
    // A state without a clip counts as one second long, the same rule Step uses.
    return s.clip ? s.clip->passLength() : 1.f;
}

bool Animator::IsInTransition() const {
    return Bound() && _transition >= 0;
}

std::string_view Animator::nextStateName() const {
    // `_next` keeps its old contents after a fade ends, so it means something only while a
    // transition runs.
    if (!IsInTransition()) return {};
    return controller->states()[_next.state].name;
}

void Animator::Step(Playback& p, float step, std::vector<const AnimationEvent*>& events) const {
    const auto& s = controller->states()[p.state];
    float stateSpeed = s.speed * (s.speedParameter >= 0 ? _values[s.speedParameter].f : 1.f);
    double length = s.clip ? s.clip->passLength() : 1.0;
    double from = p.time;
    // Converts seconds to passes: a 0.5 s step at state speed 2 on a 4 s clip adds 0.25. Nothing
    // caps the result at 1, so exit times beyond 1 can be reached by a state that does not loop.
    p.time += static_cast<double>(step) * stateSpeed / length;
    if (p.time < 0.0) {
        if (s.loop) {
            // Keep the clock positive so passes keep counting the same way backwards.
            double shift = std::ceil(-p.time);
            // Both ends move by the same whole number of passes, so the span given to
            // CollectEvents keeps its length: 0.1 to -0.25 becomes 1.1 to 0.75.
            from += shift;
            p.time += shift;
        } else {
            p.time = 0.0;
        }
    }
    if (s.clip) s.clip->CollectEvents(from, p.time, p.fresh, s.loop, events);
    p.fresh = false;
}

bool Animator::ExitPointPassed(const AnimatorController::Transition& t, double from, double to,
                               bool fresh) const {
    if (to < from) return false;
    double exit = t.exitTime;
    // An exit time of 1 or more is a single point on the whole clock. With 1.5, a step from 1.4 to
    // 1.6 passes it, but 2.4 to 2.6 does not. The start of the span is excluded unless the state
    // was just entered, so two adjoining steps cannot both count the same point.
    if (exit >= 1.0) return (from < exit || (fresh && from == exit)) && exit <= to;
    // Below 1 the exit point comes round again on every pass.
    double k = std::max(0.0, std::ceil(from - exit));
    // Here k is the first pass whose exit point is not before `from`. With exit 0.75 and `from`
    // 1.8, k is 2 and the point is 2.75. If `from` is exactly 1.75, the previous step already
    // counted it, so the search moves on to 2.75.
    if (k + exit == from && !fresh) k += 1.0;
    return k + exit <= to;
}

bool Animator::ConditionsHold(const AnimatorController::Transition& t) const {
    // Every condition must hold. An empty list passes, which lets a transition depend on its exit
    // time alone.
    for (const auto& c : t.conditions) {
        const Value& v = _values[c.parameter];
        Type type = controller->parameters()[c.parameter].type;
        float number = type == Type::Int ? static_cast<float>(v.i) : v.f;
        bool ok = false;
        switch (c.mode) {
            case Mode::If:
                ok = v.b;
                break;
            case Mode::IfNot:
                ok = !v.b;
                break;
            case Mode::Greater:
                ok = number > c.threshold;
                break;
            case Mode::Less:
                ok = number < c.threshold;
                break;
            case Mode::Equals:
                // Compares whole numbers, so a threshold of 2.9 counts as 2.
                ok = v.i == static_cast<int>(c.threshold);
                break;
            case Mode::NotEqual:
                ok = v.i != static_cast<int>(c.threshold);
                break;
        }
        if (!ok) return false;
    }
    return true;
}

int Animator::ChooseTransition(double from, double to, bool fresh) const {
    const auto& all = controller->transitions();
    // Any State transitions win over the current state's own, as authored.
    for (int pass = 0; pass < 2; ++pass) {
        // Within a pass the first match in list order wins, so the order in the controller file is
        // the priority.
        for (std::size_t i = 0; i < all.size(); ++i) {
            const auto& t = all[i];
            bool any = t.from == AnimatorController::Transition::kAnyState;
            if (pass == 0 ? !any : t.from != _current.state) continue;
            // Otherwise an Any State transition whose condition stays true would keep restarting
            // the state it leads to.
            if (any && t.to == _current.state && !t.canTransitionToSelf) continue;
            if (t.hasExitTime && !ExitPointPassed(t, from, to, fresh)) continue;
            if (ConditionsHold(t)) return static_cast<int>(i);
        }
    }
    return -1;
}

void Animator::StartTransition(int index) {
    const auto& t = controller->transitions()[index];
    // Only the triggers this transition tests are used up, and at its start rather than its end.
    // Other triggers stay set for later transitions.
    for (const auto& c : t.conditions)
        if (controller->parameters()[c.parameter].type == Type::Trigger) _values[c.parameter].b = false;
    Playback target{t.to, t.offset, true};
    // A zero duration is a cut. It must not become a running fade, because ApplyPose divides by
    // the duration.
    if (t.duration <= 0.f) {
        _current = target;
        _transition = -1;
    } else {
        _next = target;
        _transition = index;
        _transitionTime = 0.f;
    }
}

// The reference goes stale as soon as another clip is added to the vector, so use it at once, as
// ApplyPose does.
AnimationClip::Binding& Animator::BindingFor(const AnimationClip& clip) {
    for (auto& b : _bindings)
        if (b.clip == &clip) return b;
    return _bindings.emplace_back();
}

void Animator::ApplyPose() {
    AnimationPose& pose = _pose;
    auto sample = [&](const Playback& p, float weight) {
        const auto& s = controller->states()[p.state];
        if (s.clip)
            s.clip->Sample(BindingFor(*s.clip), transform(), s.clip->TimeAt(p.time, s.loop), weight, pose);
    };
    // The two weights add up to 1: at 0.1 s into a 0.4 s fade, the old state gets 0.75 and the new
    // one 0.25. Both are gathered before Apply writes anything.
    if (_transition >= 0) {
        float w = Math::Clamp01(_transitionTime / controller->transitions()[_transition].duration);
        sample(_current, 1.f - w);
        sample(_next, w);
    } else {
        sample(_current, 1.f);
    }
    pose.Apply();
    pose.Clear();  // holds no transforms between frames
}

void Animator::Advance(float dt) {
    if (!Ready()) return;
    // Handlers may swap the controller; its clips must outlive this step.
    AnimatorControllerHandle keep = controller;
    const float step = dt * speed;
    std::vector<const AnimationEvent*> events;
    // Read before Step overwrites them; ChooseTransition needs the span this step covered.
    const double from = _current.time;
    const bool fresh = _current.fresh;
    Step(_current, step, events);
    // No other transition is considered while a fade runs, so a trigger set meanwhile waits until
    // it is over.
    if (_transition >= 0) {
        Step(_next, step, events);
        // The absolute value lets a fade finish when the animator plays backwards. The animator's
        // speed scales the fade; the state's own speed does not.
        _transitionTime += std::abs(step);
        if (_transitionTime >= controller->transitions()[_transition].duration) {
            _current = _next;
            _transition = -1;
        }
    } else if (int t = ChooseTransition(from, _current.time, fresh); t >= 0) {
        // A fade begins at weight 0, so the pose below still shows the old state in full; a cut
        // shows the new state in this same call.
        StartTransition(t);
    }
    // Comes before dispatch so that handlers see the object already in this frame's pose.
    ApplyPose();
    for (const AnimationEvent* e : events) {
        AnimationEventReceiver::Dispatch(gameObject(), *e, _reportedEvents);
        // A handler may have destroyed or disabled us.
        if (!IsAlive() || IsDestroyRequested() || !isActiveAndEnabled() || _boundTo != keep.get()) break;
    }
}

}  // namespace mg
