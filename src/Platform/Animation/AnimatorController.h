#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/Animation/AnimationClip.h"
#include "Platform/SceneData/FieldVisitor.h"

namespace mg {

/// An animation state machine loaded from JSON (content/animation/<name>.json):
/// {"parameters": [{"name": "Run", "type": "bool", "default": false}, ...],
///  "defaultState": "Idle",
///  "states": [{"name": "Idle", "clip": "clips/idle.json" | {inline clip}, "speed": 1,
///              "speedParameter": "AnimSpeed", "loop": true}],
///  "transitions": [{"from": "Idle" | "Any State", "to": "Run",
///                   "conditions": [{"parameter": "Run", "mode": "If"}],
///                   "hasExitTime": false, "exitTime": 0.9, "duration": 0.1, "offset": 0,
///                   "canTransitionToSelf": false}]}
/// A clip path is relative to the controller's own folder. Shared and never changed once loaded.
class AnimatorController {
public:
    enum class ParameterType { Float, Int, Bool, Trigger };
    /// If/IfNot for bools and triggers (If only), Greater/Less for numbers, Equals/NotEqual for ints.
    enum class ConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

    struct Parameter {
        std::string name;
        ParameterType type = ParameterType::Bool;
        float defaultFloat = 0.f;
        int defaultInt = 0;
        bool defaultBool = false;
    };
    struct State {
        std::string name;
        AnimationClipHandle clip;  // may be empty: the state only keeps time
        float speed = 1.f;
        int speedParameter = -1;  // a float parameter multiplying the speed, or -1
        bool loop = false;        // the clip's own flag unless the state says otherwise
    };
    struct Condition {
        int parameter = -1;
        ConditionMode mode = ConditionMode::If;
        float threshold = 0.f;
    };
    struct Transition {
        static constexpr int kAnyState = -1;
        int from = kAnyState;
        int to = 0;
        std::vector<Condition> conditions;
        bool hasExitTime = false;
        /// Normalised time of the source state; below 1 it recurs on every pass.
        float exitTime = 1.f;
        /// Seconds of cross-fade. [Limits: >= 0]
        float duration = 0.f;
        /// Normalised start time in the target state.
        float offset = 0.f;
        /// Only for Any State: may it restart the state that is already playing?
        bool canTransitionToSelf = false;
    };

    /// The controller at `path` (content-relative or absolute), cached. Null when it cannot
    /// be read; the reason goes to `error`, or to the log when no `error` is given.
    static std::shared_ptr<const AnimatorController> Load(const std::string& path,
                                                          std::string* error = nullptr);
    /// A controller from a parsed document. Clip paths are resolved against `folder`.
    static std::shared_ptr<AnimatorController> FromJson(const nlohmann::json& document,
                                                        const std::string& folder, const std::string& where,
                                                        std::string& error);

    const std::string& path() const { return _path; }
    const std::vector<Parameter>& parameters() const { return _parameters; }
    const std::vector<State>& states() const { return _states; }
    const std::vector<Transition>& transitions() const { return _transitions; }
    int defaultState() const { return _defaultState; }
    /// -1 when absent.
    int FindState(std::string_view name) const;
    int FindParameter(std::string_view name) const;

private:
    std::string _path;
    std::vector<Parameter> _parameters;
    std::vector<State> _states;
    std::vector<Transition> _transitions;
    int _defaultState = 0;
};

using AnimatorControllerHandle = std::shared_ptr<const AnimatorController>;

/// Scene data names controllers by path ("animation/enemy.json"); one that cannot be read is a
/// content error.
template <>
struct FieldCodec<AnimatorControllerHandle> {
    static void Save(const AnimatorControllerHandle& c, Json& out);
    static void Load(const Json& j, AnimatorControllerHandle& c, FieldVisitor& v);
};

}  // namespace mg
