#pragma once

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/Animation/AnimationPose.h"
#include "Platform/Animation/AnimatorController.h"
#include "Platform/Core/Component.h"
#include "Platform/SceneData/EnumTraits.h"

namespace mg {

enum class AnimatorUpdateMode { Normal, UnscaledTime };

/// Plays an AnimatorController on its object: parameters drive transitions between states,
/// each state's clip poses the object and its descendants, and clip events go to the
/// AnimationEventReceiver components on this object. Stepped by the AnimationSystem after the
/// frame's Update and routines; a parameter set in Update takes effect in the same frame.
class Animator : public Component {
    MG_COMPONENT(Animator)
public:
    AnimatorControllerHandle controller;
    /// Multiplies every state's speed. 0 freezes the animation. [Limits: >= 0]
    float speed = 1.f;
    /// UnscaledTime keeps animating while the game is paused (time scale 0).
    AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;
    /// By default a disabled animator forgets its state and parameters, so it starts over
    /// from the default state when shown again.
    bool keepAnimatorStateOnDisable = false;

    void Visit(FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;

    /// Starts over in the new controller's default state with its default parameters.
    void SetController(AnimatorControllerHandle c);

    bool HasParameter(std::string_view name) const;
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;
    void SetInteger(std::string_view name, int value);
    int GetInteger(std::string_view name) const;
    /// Stays set until a transition that tests it is taken, which clears it.
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool IsTriggerSet(std::string_view name) const;

    /// Jumps to a state at once, cancelling any cross-fade.
    void Play(std::string_view stateName, float normalizedTime = 0.f);

    /// Empty without a controller.
    std::string_view currentStateName() const;
    bool IsInState(std::string_view stateName) const { return currentStateName() == stateName; }
    /// Passes of the current state so far: 2.5 is halfway through the third loop. A clip that
    /// does not loop holds its last pose past 1.
    double normalizedTime() const;
    /// Seconds one pass of the current state takes at speed 1.
    float currentStateLength() const;
    bool IsInTransition() const;
    /// The state being faded to, empty when not in a transition.
    std::string_view nextStateName() const;

    /// The animation system's step; `dt` is the frame time this animator runs on.
    void Advance(float dt);

private:
    struct Value {
        float f = 0.f;
        int i = 0;
        bool b = false;
    };
    struct Playback {
        int state = -1;
        double time = 0.0;
        bool fresh = true;  // just entered: an event or exit point exactly here still counts
    };

    bool Ready();
    bool Bound() const;
    void Reset();
    int Parameter(std::string_view name, AnimatorController::ParameterType type, bool quiet) const;
    void Step(Playback& p, float step, std::vector<const AnimationEvent*>& events) const;
    bool ExitPointPassed(const AnimatorController::Transition& t, double from, double to, bool fresh) const;
    bool ConditionsHold(const AnimatorController::Transition& t) const;
    int ChooseTransition(double from, double to, bool fresh) const;
    void StartTransition(int index);
    void ApplyPose();
    AnimationClip::Binding& BindingFor(const AnimationClip& clip);

    const AnimatorController* _boundTo = nullptr;
    std::vector<Value> _values;
    Playback _current;
    Playback _next;
    int _transition = -1;
    float _transitionTime = 0.f;
    bool _registered = false;
    bool _reportedNoSystem = false;
    mutable std::set<std::string> _reported;
    std::set<std::string> _reportedEvents;
    AnimationPose _pose;  // kept between frames so sampling reuses its storage
    // Where each of the bound controller's clips met so far finds its curves' transforms.
    std::vector<AnimationClip::Binding> _bindings;
};

}  // namespace mg

MG_ENUM_NAMES(mg::AnimatorUpdateMode, {"Normal", mg::AnimatorUpdateMode::Normal},
              {"UnscaledTime", mg::AnimatorUpdateMode::UnscaledTime});
