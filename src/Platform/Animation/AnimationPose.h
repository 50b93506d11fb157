#pragma once

#include <vector>

#include "Platform/Animation/AnimationClip.h"
#include "Platform/Core/Math.h"

namespace mg {

class Transform;

/// Weighted local transform values gathered from one or more clips, written out together so a
/// cross-fade blends instead of letting the last clip win. A value only one clip animates is
/// taken whole, whatever that clip's weight.
class AnimationPose {
public:
    void Add(Transform& target, AnimationClip::Property property, const Vector3& value, float weight);
    /// Add for a value the pose does not hold yet (the caller knows it is new).
    void Append(Transform& target, AnimationClip::Property property, const Vector3& value, float weight);
    void Apply() const;
    void Clear() { _entries.clear(); }
    bool empty() const { return _entries.empty(); }

private:
    struct Entry {
        Transform* target;
        AnimationClip::Property property;
        Vector3 sum;
        Quaternion rotation;
        float weight;
    };
    std::vector<Entry> _entries;
};

}  // namespace mg
