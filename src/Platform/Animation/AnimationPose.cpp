/*
 * Gathers weighted values per transform and property, then writes the blended results to the
 * transforms in one go. Add merges into an existing entry, Append skips that search, and Apply
 * turns the sums into averages.
 */
#include "Platform/Animation/AnimationPose.h"

#include "Platform/Core/Transform.h"

namespace mg {

void AnimationPose::Add(Transform& target, AnimationClip::Property property, const Vector3& value,
                        float weight) {
    // Entries thus start with a positive weight, which Apply divides by.
    if (weight <= 0.f) return;
    Entry* entry = nullptr;
    for (auto& e : _entries)
        if (e.target == &target && e.property == property) entry = &e;
    if (!entry) {
        _entries.push_back(Entry{&target, property, Vector3{0.f}, Quaternion{0.f, 0.f, 0.f, 0.f}, 0.f});
        entry = &_entries.back();
    }
    if (property == AnimationClip::Property::Rotation) {
        Quaternion q = Math::Euler(value);
        // Keep every quaternion on the same hemisphere, or the blend takes the long way round.
        if (entry->weight > 0.f && glm::dot(entry->rotation, q) < 0.f) q = -q;
        entry->rotation += q * weight;
    } else {
        entry->sum += value * weight;
    }
    entry->weight += weight;
}

// The caller must know that the pair has no entry yet: a second one would overwrite the first in
// Apply instead of blending with it.
void AnimationPose::Append(Transform& target, AnimationClip::Property property, const Vector3& value,
                           float weight) {
    if (weight <= 0.f) return;
    Entry e{&target, property, Vector3{0.f}, Quaternion{0.f, 0.f, 0.f, 0.f}, weight};
    if (property == AnimationClip::Property::Rotation)
        e.rotation = Math::Euler(value) * weight;
    else
        e.sum = value * weight;
    _entries.push_back(e);
}

void AnimationPose::Apply() const {
    for (const auto& e : _entries) {
        switch (e.property) {
            case AnimationClip::Property::Position:
                // Values 0 at weight 1 and 10 at weight 3 sum to 30 over 4, giving 7.5.
                e.target->SetLocalPosition(e.sum / e.weight);
                break;
            case AnimationClip::Property::Scale:
                e.target->SetLocalScale(e.sum / e.weight);
                break;
            case AnimationClip::Property::Rotation:
                // Normalising also removes the total weight, so no division is needed.
                e.target->SetLocalRotation(glm::normalize(e.rotation));
                break;
        }
    }
}

}  // namespace mg
