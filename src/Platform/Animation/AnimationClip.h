#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Platform/Animation/AnimationEvent.h"
#include "Platform/Core/Math.h"
#include "Platform/SceneData/FieldVisitor.h"

namespace mg {

class AnimationPose;
class Transform;

/// Keyframed local transforms of an object and of its descendants, with events at clip times.
/// Loaded from JSON (content/animation/...), shared and never changed once loaded:
/// {"loop": false, "length": 1, "curves": [{"path": "Arm", "property": "rotation",
///   "keys": [{"time": 0, "value": [0, 0, 0]}, ...]}], "events": [{"time": 0.5, "function": "Step"}]}
/// Rotation keys are Euler degrees, interpolated per angle like the other curves.
class AnimationClip {
public:
    enum class Property { Position, Rotation, Scale };
    struct Key {
        float time = 0.f;
        Vector3 value{0.f};
    };
    struct Curve {
        /// Names from the animated object down, '/' between them; empty for the object itself.
        std::string path;
        Property property = Property::Position;
        /// Sorted by time; linear between keys, held before the first and after the last.
        std::vector<Key> keys;
        Vector3 Evaluate(float time) const;
    };

    /// The clip at `path` (content-relative or absolute), cached. Null when it cannot be read;
    /// the reason goes to `error`, or to the log when no `error` is given.
    static std::shared_ptr<const AnimationClip> Load(const std::string& path, std::string* error = nullptr);
    /// A clip from an already parsed document; `where` prefixes error texts.
    static std::shared_ptr<AnimationClip> FromJson(const nlohmann::json& document, const std::string& name,
                                                   const std::string& where, std::string& error);

    explicit AnimationClip(std::string name = {}) : _name(std::move(name)) {}

    const std::string& name() const { return _name; }
    /// The path it was loaded by; empty for clips written inline or built in code.
    const std::string& path() const { return _path; }
    /// Seconds; the last key's time unless the file gives one.
    float length() const { return _length; }
    bool loop() const { return _loop; }
    const std::vector<Curve>& curves() const { return _curves; }
    /// Sorted by time.
    const std::vector<AnimationEvent>& events() const { return _events; }

    void SetLoop(bool loop) { _loop = loop; }
    void SetLength(float seconds) { _length = seconds; }
    /// Keys may come in any order. Extends the length to the last key.
    void AddCurve(std::string path, Property property, std::vector<Key> keys);
    void AddEvent(AnimationEvent event);

    /// Seconds that one normalised pass takes; a clip without length counts as 1 s so that
    /// an empty state still has a clock.
    float passLength() const { return _length > 0.f ? _length : 1.f; }
    /// Clip seconds at an unbounded normalised position: wrapped when looping, else clamped.
    float TimeAt(double normalized, bool loop) const;

    /// The transforms a clip's curves animate under one root, found by path once and looked up
    /// again only when the hierarchy has changed since.
    struct Binding {
        const AnimationClip* clip = nullptr;
        const Transform* root = nullptr;
        std::uint64_t hierarchy = 0;
        std::vector<Transform*> targets;  // one per curve; null where the path leads nowhere
        bool distinct = false;            // no two curves drive the same value of the same transform
    };

    /// Adds this clip's values at `time` for the transforms under `root` to `pose`.
    void Sample(Transform& root, float time, float weight, AnimationPose& pose) const;
    /// The same through a binding kept by the caller between frames.
    void Sample(Binding& binding, Transform& root, float time, float weight, AnimationPose& pose) const;
    /// Events whose pass positions lie between two unbounded normalised positions, in play
    /// order: (from, to] going forwards, [to, from) backwards; `includeFrom` also takes an
    /// event exactly at `from` going forwards (a state that has just been entered). Looping clips repeat
    /// their events every pass, others have one pass.
    void CollectEvents(double from, double to, bool includeFrom, bool loop,
                       std::vector<const AnimationEvent*>& out) const;

private:
    std::string _name;
    std::string _path;
    float _length = 0.f;
    bool _loop = false;
    std::vector<Curve> _curves;
    std::vector<AnimationEvent> _events;
};

using AnimationClipHandle = std::shared_ptr<const AnimationClip>;

/// Scene data names clips by path ("animation/clips/door_open.json"); a clip that cannot be
/// read is a content error.
template <>
struct FieldCodec<AnimationClipHandle> {
    static void Save(const AnimationClipHandle& clip, Json& out);
    static void Load(const Json& j, AnimationClipHandle& clip, FieldVisitor& v);
};

}  // namespace mg
