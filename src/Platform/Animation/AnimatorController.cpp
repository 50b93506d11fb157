/*
 * Builds controllers from JSON and shares them by file path. Load answers from a cache or reads
 * the file and hands it to FromJson, which goes through parameters, then states, then transitions.
 * That order matters because states refer to parameters and transitions to both, and each name
 * becomes a list index as it is read. The first error ends parsing with a null result and a
 * message, so Animator can use the stored indexes without checking them again. Scene fields store
 * only the path and load through the same cache.
 */
#include "Platform/Animation/AnimatorController.h"

#include <nlohmann/json.hpp>

#include <map>

#include "Platform/Animation/AnimationJson.h"
#include "Platform/Core/Log.h"

namespace mg {
namespace {

// Nothing erases entries, so a controller stays in memory once loaded, and later loads of that
// file return the same object without reading it again.
std::map<std::string, std::shared_ptr<const AnimatorController>>& ControllerCache() {
    static std::map<std::string, std::shared_ptr<const AnimatorController>> cache;
    return cache;
}

using Type = AnimatorController::ParameterType;
using Mode = AnimatorController::ConditionMode;

// Matches exact lower-case names; on failure `out` is left as it was.
bool ParseType(const std::string& s, Type& out) {
    if (s == "float")
        out = Type::Float;
    else if (s == "int")
        out = Type::Int;
    else if (s == "bool")
        out = Type::Bool;
    else if (s == "trigger")
        out = Type::Trigger;
    else
        return false;
    return true;
}

// Matches exact names, capitals included, and leaves `out` alone on failure.
bool ParseMode(const std::string& s, Mode& out) {
    if (s == "If")
        out = Mode::If;
    else if (s == "IfNot")
        out = Mode::IfNot;
    else if (s == "Greater")
        out = Mode::Greater;
    else if (s == "Less")
        out = Mode::Less;
    else if (s == "Equals")
        out = Mode::Equals;
    else if (s == "NotEqual")
        out = Mode::NotEqual;
    else
        return false;
    return true;
}

// Keeps each mode to the types whose stored value it can test. Animator's ConditionsHold reads the
// bool for If and IfNot and the int for Equals and NotEqual, so a float parameter may only be
// compared with Greater or Less.
bool ModeFits(Type type, Mode mode) {
    switch (type) {
        case Type::Bool:
            return mode == Mode::If || mode == Mode::IfNot;
        case Type::Trigger:
            return mode == Mode::If;
        case Type::Float:
            return mode == Mode::Greater || mode == Mode::Less;
        case Type::Int:
            return mode == Mode::Greater || mode == Mode::Less || mode == Mode::Equals ||
                   mode == Mode::NotEqual;
    }
    return false;
}

}  // namespace

std::shared_ptr<const AnimatorController> AnimatorController::Load(const std::string& path,
                                                                   std::string* error) {
    auto file = AnimationJson::Resolve(path);
    // Normalizing lets different spellings share one entry: "a/./b.json" and "a/b.json" give the
    // same key.
    std::string key = file.lexically_normal().string();
    if (auto it = ControllerCache().find(key); it != ControllerCache().end()) return it->second;

    std::string why;
    std::shared_ptr<AnimatorController> controller;
    AnimationJson::Json document;
    if (AnimationJson::ReadFile(file, document, why))
        controller =
            FromJson(document, file.parent_path().string(), "animator controller '" + path + "'", why);
    else
        why = "animator controller: " + why;
    // The message goes either to the caller or to the log, not both. A failure is not cached, so a
    // later call reads the file again.
    if (!controller) {
        if (error)
            *error = why;
        else
            Log::Error(why);
        return nullptr;
    }
    // Keeps the path as the first caller wrote it. This is what gets saved to scenes, and a later
    // load under another spelling gets this same object and path.
    controller->_path = path;
    ControllerCache()[key] = controller;
    return controller;
}

// `error` must be empty on entry, because the checks after reading the lists treat any text in it
// as a failure. `folder` is the base for clip paths, and `where` starts the messages so they name
// the source.
std::shared_ptr<AnimatorController> AnimatorController::FromJson(const nlohmann::json& document,
                                                                 const std::string& folder,
                                                                 const std::string& where,
                                                                 std::string& error) {
    using J = AnimationJson;
    if (!J::CheckKeys(document, {"parameters", "defaultState", "states", "transitions"}, where, error))
        return nullptr;
    auto c = std::make_shared<AnimatorController>();
    // Returns null both for a missing key and for a value that is not a list; only the second sets
    // `error`. Callers must look at `error` to tell them apart.
    auto list = [&](const char* key) -> const nlohmann::json* {
        auto it = document.find(key);
        if (it == document.end()) return nullptr;
        if (!it->is_array()) {
            error = where + ": '" + key + "' must be a list";
            return nullptr;
        }
        return &*it;
    };

    if (auto* params = list("parameters")) {
        for (std::size_t i = 0; i < params->size(); ++i) {
            const auto& pj = (*params)[i];
            std::string at = where + " parameter " + std::to_string(i);
            if (!J::CheckKeys(pj, {"name", "type", "default"}, at, error)) return nullptr;
            Parameter p;
            std::string type;
            if (!J::String(pj, "name", p.name, at, error) || !J::String(pj, "type", type, at, error))
                return nullptr;
            if (p.name.empty()) {
                error = at + ": 'name' is required";
                return nullptr;
            }
            if (!ParseType(type, p.type)) {
                error =
                    at + " '" + p.name + "': type must be float, int, bool or trigger, got '" + type + "'";
                return nullptr;
            }
            // The new parameter is not in the list yet, so a match can only be an earlier one.
            // Unique names keep each lookup unambiguous.
            if (c->FindParameter(p.name) >= 0) {
                error = at + ": parameter '" + p.name + "' is declared twice";
                return nullptr;
            }
            bool ok = true;
            // Only the default matching the declared type is read, so a wrongly typed default is
            // reported here rather than at play time.
            if (p.type == Type::Float) ok = J::Float(pj, "default", p.defaultFloat, at, error);
            if (p.type == Type::Int) ok = J::Int(pj, "default", p.defaultInt, at, error);
            if (p.type == Type::Bool) ok = J::Bool(pj, "default", p.defaultBool, at, error);
            if (p.type == Type::Trigger && pj.contains("default")) {
                error = at + " '" + p.name + "': a trigger has no default";
                ok = false;
            }
            if (!ok) return nullptr;
            c->_parameters.push_back(std::move(p));
        }
    }
    // Catches a "parameters" value that is not a list, which the block above skips as if it were
    // absent.
    if (!error.empty()) return nullptr;

    const auto* states = list("states");
    if (!states || states->empty()) {
        // Keeps the more exact message when "states" was there but not a list.
        if (error.empty()) error = where + ": needs at least one state";
        return nullptr;
    }
    for (std::size_t i = 0; i < states->size(); ++i) {
        const auto& sj = (*states)[i];
        std::string at = where + " state " + std::to_string(i);
        if (!J::CheckKeys(sj, {"name", "clip", "speed", "speedParameter", "loop"}, at, error)) return nullptr;
        State s;
        std::string speedParameter;
        if (!J::String(sj, "name", s.name, at, error) || !J::Float(sj, "speed", s.speed, at, error) ||
            !J::String(sj, "speedParameter", speedParameter, at, error))
            return nullptr;
        if (s.name.empty()) {
            error = at + ": 'name' is required";
            return nullptr;
        }
        // From here on messages name the state instead of its position.
        at = where + " state '" + s.name + "'";
        if (c->FindState(s.name) >= 0) {
            error = at + " is declared twice";
            return nullptr;
        }
        if (!speedParameter.empty()) {
            // Only parameters are searched, and they are complete by now. The type must be float
            // because Animator's Step multiplies the state's speed by the float value.
            s.speedParameter = c->FindParameter(speedParameter);
            if (s.speedParameter < 0 || c->_parameters[s.speedParameter].type != Type::Float) {
                error = at + ": speedParameter '" + speedParameter + "' is not a float parameter";
                return nullptr;
            }
        }
        if (auto clip = sj.find("clip"); clip != sj.end()) {
            if (clip->is_string()) {
                std::string clipPath = clip->get<std::string>();
                // Clip paths are relative to the controller's folder: "walk.json" in a controller
                // under "anim" becomes "anim/walk.json". An absolute clip path replaces the
                // folder, as the path operator does.
                std::string full =
                    folder.empty() ? clipPath : (std::filesystem::path(folder) / clipPath).string();
                std::string why;
                s.clip = AnimationClip::Load(full, &why);
                if (!s.clip) {
                    error = at + ": " + why;
                    return nullptr;
                }
            } else if (clip->is_object()) {
                // A clip written inline has no file of its own, so it is given the state's name.
                s.clip = AnimationClip::FromJson(*clip, s.name, at + " clip", error);
                if (!s.clip) return nullptr;
            } else {
                error = at + ": 'clip' must be a path or a clip object";
                return nullptr;
            }
        }
        // The clip's own setting goes in first, and a "loop" key on the state then overrides it. A
        // state without a clip starts from false.
        s.loop = s.clip && s.clip->loop();
        if (!J::Bool(sj, "loop", s.loop, at, error)) return nullptr;
        c->_states.push_back(std::move(s));
    }

    std::string defaultState;
    if (!J::String(document, "defaultState", defaultState, where, error)) return nullptr;
    if (!defaultState.empty()) {
        // Looked up only after all states are in, so the default may be any of them, wherever it
        // stands in the list.
        c->_defaultState = c->FindState(defaultState);
        if (c->_defaultState < 0) {
            error = where + ": defaultState '" + defaultState + "' is not a state";
            return nullptr;
        }
    }

    if (auto* transitions = list("transitions")) {
        for (std::size_t i = 0; i < transitions->size(); ++i) {
            const auto& tj = (*transitions)[i];
            std::string at = where + " transition " + std::to_string(i);
            if (!J::CheckKeys(tj,
                              {"from", "to", "conditions", "hasExitTime", "exitTime", "duration", "offset",
                               "canTransitionToSelf"},
                              at, error))
                return nullptr;
            Transition t;
            std::string from, to;
            if (!J::String(tj, "from", from, at, error) || !J::String(tj, "to", to, at, error) ||
                !J::Bool(tj, "hasExitTime", t.hasExitTime, at, error) ||
                !J::Float(tj, "exitTime", t.exitTime, at, error) ||
                !J::Float(tj, "duration", t.duration, at, error) ||
                !J::Float(tj, "offset", t.offset, at, error) ||
                !J::Bool(tj, "canTransitionToSelf", t.canTransitionToSelf, at, error))
                return nullptr;
            at = where + " transition '" + from + "' -> '" + to + "'";
            // Tested before the state lookup, so a state that bears one of these names cannot be
            // the source of a transition by that name.
            if (from == "Any State" || from == "AnyState") {
                t.from = Transition::kAnyState;
            } else if ((t.from = c->FindState(from)) < 0) {
                error = at + ": no state '" + from + "'";
                return nullptr;
            }
            if ((t.to = c->FindState(to)) < 0) {
                error = at + ": no state '" + to + "'";
                return nullptr;
            }
            // Zero stays valid for both: a zero duration is a cut, and a zero exit time is the
            // very start of a pass.
            if (t.duration < 0.f || t.exitTime < 0.f) {
                error = at + ": duration and exitTime must not be negative";
                return nullptr;
            }
            if (auto conds = tj.find("conditions"); conds != tj.end()) {
                if (!conds->is_array()) {
                    error = at + ": 'conditions' must be a list";
                    return nullptr;
                }
                for (const auto& cj : *conds) {
                    if (!J::CheckKeys(cj, {"parameter", "mode", "threshold"}, at, error)) return nullptr;
                    Condition cond;
                    // Starting from "If" lets a bool or trigger condition name just its parameter.
                    // For a float or int parameter that mode is refused below, so those must state
                    // one.
                    std::string name, mode = "If";
                    if (!J::String(cj, "parameter", name, at, error) ||
                        !J::String(cj, "mode", mode, at, error) ||
                        !J::Float(cj, "threshold", cond.threshold, at, error))
                        return nullptr;
                    // Stored as an index into the parameter list, which is also the index of the
                    // live value in Animator.
                    cond.parameter = c->FindParameter(name);
                    if (cond.parameter < 0) {
                        error = at + ": no parameter '" + name + "'";
                        return nullptr;
                    }
                    // ParseMode must run first, as it fills in the mode that ModeFits checks.
                    if (!ParseMode(mode, cond.mode) ||
                        !ModeFits(c->_parameters[cond.parameter].type, cond.mode)) {
                        error = at + ": mode '" + mode + "' does not fit parameter '" + name + "'";
                        return nullptr;
                    }
                    t.conditions.push_back(cond);
                }
            }
            if (t.conditions.empty() && !t.hasExitTime) {
                // It would fire every frame.
                error = at + ": needs a condition or an exit time";
                return nullptr;
            }
            c->_transitions.push_back(std::move(t));
        }
    }
    // A "transitions" value that is not a list ends here; a missing one is fine and gives a
    // controller that stays in its state until Play is called.
    if (!error.empty()) return nullptr;
    return c;
}

// Linear and case-sensitive. During loading it sees only the states added so far, which is how
// FromJson spots duplicates.
int AnimatorController::FindState(std::string_view name) const {
    for (std::size_t i = 0; i < _states.size(); ++i)
        if (_states[i].name == name) return static_cast<int>(i);
    return -1;
}

// Returns -1 when there is no such name. An index stays good for the controller's life, as the
// list is only added to during loading.
int AnimatorController::FindParameter(std::string_view name) const {
    for (std::size_t i = 0; i < _parameters.size(); ++i)
        if (_parameters[i].name == name) return static_cast<int>(i);
    return -1;
}

void FieldCodec<AnimatorControllerHandle>::Save(const AnimatorControllerHandle& c, Json& out) {
    if (c)
        out = c->path();
    else
        out = nullptr;
}

void FieldCodec<AnimatorControllerHandle>::Load(const Json& j, AnimatorControllerHandle& c, FieldVisitor& v) {
    if (j.is_null()) {
        c.reset();
        return;
    }
    // A value of the wrong type leaves the field as it was, whereas a path that fails to load
    // below sets it to null.
    if (!j.is_string()) {
        v.Error("expected a controller path or null, got " + detail::Describe(j));
        return;
    }
    std::string error;
    // Passing `error` sends a failure to the visitor instead of the log.
    c = AnimatorController::Load(j.get<std::string>(), &error);
    if (!c) v.Error(error);
}

}  // namespace mg
