/*
 * Reads keyframed clips from JSON, shares one copy per file, and tells playback which values hold
 * at a moment and which events lie between two moments. Load resolves the path, tries the cache
 * and passes the parsed document to FromJson, which builds curves before events because event
 * times are checked against the finished length. TimeAt turns an unbounded normalised position
 * into the clip seconds that Sample takes; Sample adds the curve values to an AnimationPose.
 * CollectEvents works on the unbounded positions themselves, since wrapped times would hide how
 * many passes went by.
 */
#include "Platform/Animation/AnimationClip.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <map>

#include "Platform/Animation/AnimationJson.h"
#include "Platform/Animation/AnimationPose.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Transform.h"

namespace mg {
namespace {

// Clips are immutable, so one copy per file serves every animator for the whole run.
std::map<std::string, std::shared_ptr<const AnimationClip>>& ClipCache() {
    // Built on the first call, so a clip loaded while other statics are still being initialised
    // finds a constructed map.
    static std::map<std::string, std::shared_ptr<const AnimationClip>> cache;
    return cache;
}

// Accepts two spellings per property. `out` stays unset on an unknown name, so it must not be read
// after false.
bool ParseProperty(const std::string& text, AnimationClip::Property& out) {
    if (text == "position" || text == "localPosition") {
        out = AnimationClip::Property::Position;
    } else if (text == "rotation" || text == "localEulerAngles") {
        out = AnimationClip::Property::Rotation;
    } else if (text == "scale" || text == "localScale") {
        out = AnimationClip::Property::Scale;
    } else {
        return false;
    }
    return true;
}

// Passes further back than this in one step are not replayed: a stalled frame must not
// fire thousands of footsteps.
constexpr long kMaxPassesPerStep = 1000;

}  // namespace

// Keys of 0 at 0 s and 10 at 2 s give 2.5 at 0.5 s: t is 0.5 / 2 = 0.25. A curve without keys
// gives zero.
Vector3 AnimationClip::Curve::Evaluate(float time) const {
    if (keys.empty()) return Vector3{0.f};
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    // The returns above leave only times strictly between the first and last key, so `next` is
    // neither begin nor end and `next - 1` exists.
    auto next =
        std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Key& k) { return t < k.time; });
    auto prev = next - 1;
    float span = next->time - prev->time;
    float t = span > 0.f ? (time - prev->time) / span : 1.f;
    return prev->value + (next->value - prev->value) * t;
}

std::shared_ptr<const AnimationClip> AnimationClip::Load(const std::string& path, std::string* error) {
    auto file = AnimationJson::Resolve(path);
    // The key is the resolved, normalised path, so "a/../b.json" and "b.json" share one clip.
    std::string key = file.lexically_normal().string();
    if (auto it = ClipCache().find(key); it != ClipCache().end()) return it->second;

    std::string why;
    std::shared_ptr<AnimationClip> clip;
    AnimationJson::Json document;
    if (AnimationJson::ReadFile(file, document, why))
        clip = FromJson(document, file.stem().string(), "animation clip '" + path + "'", why);
    else
        why = "animation clip: " + why;
    // A failure is not cached; the next call for the same path tries the file again.
    if (!clip) {
        if (error)
            *error = why;
        else
            Log::Error(why);
        return nullptr;
    }
    // Later requests under another spelling get this same clip, so path() keeps the spelling that
    // loaded it first.
    clip->_path = path;
    ClipCache()[key] = clip;
    return clip;
}

std::shared_ptr<AnimationClip> AnimationClip::FromJson(const nlohmann::json& document,
                                                       const std::string& name, const std::string& where,
                                                       std::string& error) {
    using J = AnimationJson;
    // This also rejects anything but an object, so the lookups below can treat a key that is not
    // found as merely absent.
    if (!J::CheckKeys(document, {"name", "length", "loop", "curves", "events"}, where, error)) return nullptr;
    auto clip = std::make_shared<AnimationClip>(name);
    // Negative means that no length was given, and the one worked out from the keys stands.
    float length = -1.f;
    // A "name" in the document replaces the one passed in; without it the caller's name stays.
    if (!J::String(document, "name", clip->_name, where, error) ||
        !J::Bool(document, "loop", clip->_loop, where, error) ||
        !J::Float(document, "length", length, where, error))
        return nullptr;

    if (auto curves = document.find("curves"); curves != document.end()) {
        if (!curves->is_array()) {
            error = where + ": 'curves' must be a list";
            return nullptr;
        }
        for (std::size_t i = 0; i < curves->size(); ++i) {
            const auto& c = (*curves)[i];
            std::string at = where + " curve " + std::to_string(i);
            if (!J::CheckKeys(c, {"path", "property", "keys"}, at, error)) return nullptr;
            // A missing path stays empty and means the animated object itself. A missing property
            // stays empty too, but ParseProperty then refuses it.
            std::string path, property;
            if (!J::String(c, "path", path, at, error) || !J::String(c, "property", property, at, error))
                return nullptr;
            Property prop;
            if (!ParseProperty(property, prop)) {
                error = at + ": property must be position, rotation or scale, got '" + property + "'";
                return nullptr;
            }
            auto keysIt = c.find("keys");
            if (keysIt == c.end() || !keysIt->is_array() || keysIt->empty()) {
                error = at + ": 'keys' must be a non-empty list";
                return nullptr;
            }
            std::vector<Key> keys;
            for (std::size_t k = 0; k < keysIt->size(); ++k) {
                const auto& kj = (*keysIt)[k];
                std::string kat = at + " key " + std::to_string(k);
                if (!J::CheckKeys(kj, {"time", "value"}, kat, error)) return nullptr;
                Key key;
                if (!J::Float(kj, "time", key.time, kat, error)) return nullptr;
                auto value = kj.find("value");
                if (value == kj.end() || !J::Vec3(*value, key.value, kat + " value", error)) {
                    // Vec3 has written its own error for a malformed value, so only the absent one
                    // still needs a text.
                    if (value == kj.end()) error = kat + ": missing 'value'";
                    return nullptr;
                }
                if (key.time < 0.f) {
                    error = kat + ": time must not be negative";
                    return nullptr;
                }
                keys.push_back(key);
            }
            clip->AddCurve(std::move(path), prop, std::move(keys));
        }
    }
    // Must come after the curves, as AddCurve raises the length, and before the events, which are
    // checked against it. The given length wins even when shorter: keys up to 2 s with a length of
    // 1 make a 1 s clip.
    if (length >= 0.f) clip->_length = length;

    if (auto events = document.find("events"); events != document.end()) {
        if (!events->is_array()) {
            error = where + ": 'events' must be a list";
            return nullptr;
        }
        for (std::size_t i = 0; i < events->size(); ++i) {
            const auto& e = (*events)[i];
            std::string at = where + " event " + std::to_string(i);
            if (!J::CheckKeys(e, {"time", "function", "string", "float", "int"}, at, error)) return nullptr;
            AnimationEvent event;
            if (!J::Float(e, "time", event.time, at, error) ||
                !J::String(e, "function", event.function, at, error) ||
                !J::String(e, "string", event.stringParameter, at, error) ||
                !J::Float(e, "float", event.floatParameter, at, error) ||
                !J::Int(e, "int", event.intParameter, at, error))
                return nullptr;
            if (event.function.empty()) {
                error = at + ": 'function' is required";
                return nullptr;
            }
            // Uses passLength, so a clip without length takes events from 0 to 1 s. The small
            // margin lets through an event at the very end whose time was rounded slightly
            // upwards.
            if (event.time < 0.f || event.time > clip->passLength() + 1e-4f) {
                error = at + ": time " + std::to_string(event.time) + " lies outside the clip";
                return nullptr;
            }
            clip->AddEvent(std::move(event));
        }
    }
    return clip;
}

// Evaluate searches by time and needs the keys sorted. The sort is stable, so two inner keys at
// one time make a jump in the order given: 0 at 0 s, 0 at 1 s, 5 at 1 s and 5 at 2 s hold 0 until
// 1 s and 5 from there on.
void AnimationClip::AddCurve(std::string path, Property property, std::vector<Key> keys) {
    std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
    if (!keys.empty()) _length = std::max(_length, keys.back().time);
    _curves.push_back(Curve{std::move(path), property, std::move(keys)});
}

// Inserts behind events of the same time, so these fire in the order they were added, and in
// reverse when played backwards.
void AnimationClip::AddEvent(AnimationEvent event) {
    auto at = std::upper_bound(_events.begin(), _events.end(), event.time,
                               [](float t, const AnimationEvent& e) { return t < e.time; });
    _events.insert(at, std::move(event));
}

// For a 2 s clip, 2.25 gives 0.5 s when looping and 2 s when not. A looping 3.0 wraps to 0 and is
// then moved to 1, which gives 2 s; only a position of exactly 0 or a negative whole number shows
// the first frame.
float AnimationClip::TimeAt(double normalized, bool loop) const {
    double n = loop ? normalized - std::floor(normalized) : std::clamp(normalized, 0.0, 1.0);
    // A looping clip shows its last frame at the very end of a pass, not its first.
    if (loop && n == 0.0 && normalized > 0.0) n = 1.0;
    return static_cast<float>(n * passLength());
}

// Searches for each path on every call; a curve whose path leads nowhere is skipped.
void AnimationClip::Sample(Transform& root, float time, float weight, AnimationPose& pose) const {
    for (const Curve& c : _curves) {
        Transform* target = c.path.empty() ? &root : root.Find(c.path);
        if (target) pose.Add(*target, c.property, c.Evaluate(time), weight);
    }
}

void AnimationClip::Sample(Binding& binding, Transform& root, float time, float weight,
                           AnimationPose& pose) const {
    const std::uint64_t hierarchy = Transform::hierarchyVersion();
    // The stored pointers are used only while clip, root and hierarchy version all match. The size
    // test catches curves added to the same clip after the binding was made.
    if (binding.clip != this || binding.root != &root || binding.hierarchy != hierarchy ||
        binding.targets.size() != _curves.size()) {
        binding.clip = this;
        binding.root = &root;
        binding.hierarchy = hierarchy;
        binding.targets.clear();
        for (const Curve& c : _curves)
            binding.targets.push_back(c.path.empty() ? &root : root.Find(c.path));
        // Sorting the pairs puts equal ones side by side, so one pass over neighbours finds two
        // curves driving the same value. Curves without a target are left out, as they write
        // nothing.
        std::vector<std::pair<const Transform*, Property>> driven;
        for (std::size_t i = 0; i < _curves.size(); ++i)
            if (binding.targets[i]) driven.emplace_back(binding.targets[i], _curves[i].property);
        std::sort(driven.begin(), driven.end());
        binding.distinct = std::adjacent_find(driven.begin(), driven.end()) == driven.end();
    }
    // The first clip into an empty pose has nothing to blend with: each value goes straight in,
    // without looking through the ones before it.
    const bool fresh = binding.distinct && pose.empty();
    // `fresh` is settled before the loop because the pose stops being empty with the first value
    // stored.
    for (std::size_t i = 0; i < _curves.size(); ++i)
        if (Transform* target = binding.targets[i]) {
            if (fresh)
                pose.Append(*target, _curves[i].property, _curves[i].Evaluate(time), weight);
            else
                pose.Add(*target, _curves[i].property, _curves[i].Evaluate(time), weight);
        }
}

// Appends to `out` without clearing it. The pointers lead into this clip's own list, so they hold
// only while the clip lives and gets no further events.
void AnimationClip::CollectEvents(double from, double to, bool includeFrom, bool loop,
                                  std::vector<const AnimationEvent*>& out) const {
    if (_events.empty() || (from == to && !includeFrom)) return;
    // Only a forward start counts its own moment: played backwards from the end, the clip is
    // leaving its end event, not reaching it.
    const double length = passLength();
    // In a 2 s clip an event at 0.5 s sits at 0.25, 1.25, 2.25 and so on. A looping step from 0.9
    // to 2.3 therefore takes it twice, at 1.25 and 2.25.
    auto position = [&](long k, const AnimationEvent& e) { return static_cast<double>(k) + e.time / length; };
    if (to >= from) {
        long first = 0, last = 0;
        if (loop) {
            // An event at the clip's very end belongs to pass k but sits at k + 1. Entering at
            // exactly 2.0 must still look at pass 1 to find it, hence one pass earlier.
            first = std::max(0L, static_cast<long>(std::floor(from)) - 1);
            last = std::max(0L, static_cast<long>(std::floor(to)));
            // A step from 0 to 5000 starts at pass 4000, keeping the latest passes.
            first = std::max(first, last - kMaxPassesPerStep);
        }
        for (long k = first; k <= last; ++k)
            for (const auto& e : _events) {
                double p = position(k, e);
                if ((p > from || (includeFrom && p == from)) && p <= to) out.push_back(&e);
            }
    } else {
        long first = 0, last = 0;
        if (loop) {
            first = std::max(0L, static_cast<long>(std::floor(from)));
            // Running back to exactly 2.0 reaches the end event of pass 1, so one more pass is
            // searched here as well. Passes below 0 do not exist, so negative positions hold no
            // events.
            last = std::max(0L, static_cast<long>(std::floor(to)) - 1);
            last = std::max(last, first - kMaxPassesPerStep);
        }
        // Passes and events both run downwards, which gives play order without sorting. From 1.3
        // back to 0.8, an event at 0.25 of each pass is taken once, at 1.25.
        for (long k = first; k >= last; --k)
            for (auto it = _events.rbegin(); it != _events.rend(); ++it) {
                double p = position(k, *it);
                if (p < from && p >= to) out.push_back(&*it);
            }
    }
}

// A clip without a path, such as one built in code, is written by its name.
void FieldCodec<AnimationClipHandle>::Save(const AnimationClipHandle& clip, Json& out) {
    if (!clip)
        out = nullptr;
    else
        out = clip->path().empty() ? clip->name() : clip->path();
}

// A value of the wrong type leaves the handle as it was, while a path that cannot be read sets it
// to null. Passing `error` sends the reason to the visitor instead of the log.
void FieldCodec<AnimationClipHandle>::Load(const Json& j, AnimationClipHandle& clip, FieldVisitor& v) {
    if (j.is_null()) {
        clip.reset();
        return;
    }
    if (!j.is_string()) {
        v.Error("expected a clip path or null, got " + detail::Describe(j));
        return;
    }
    std::string error;
    clip = AnimationClip::Load(j.get<std::string>(), &error);
    if (!clip) v.Error(error);
}

}  // namespace mg
