/*
 * A thin front for moves that keeps no state: each call looks up the current animation system and
 * hands the work to it.
 */
#include "Platform/Animation/Tween.h"

#include "Platform/Animation/AnimationSystem.h"
#include "Platform/Core/Log.h"

namespace mg {

Tween::Id Tween::MoveTo(Transform& transform, const Vector3& target, float seconds,
                        std::function<void()> onComplete) {
    // Without a system nothing is queued and onComplete is dropped uncalled; 0 is then the id
    // returned.
    auto* system = AnimationSystem::Current();
    if (!system) {
        Log::Error("Tween.MoveTo: no animation system is installed");
        return 0;
    }
    return system->AddTween(transform, target, seconds, std::move(onComplete));
}

void Tween::SetUnscaled(Id id, bool unscaled) {
    if (auto* system = AnimationSystem::Current()) system->SetTweenUnscaled(id, unscaled);
}

void Tween::Kill(Id id) {
    // Silently does nothing when no system is installed, unlike MoveTo, which logs.
    if (auto* system = AnimationSystem::Current()) system->KillTween(id);
}

void Tween::KillAll(Transform& transform) {
    if (auto* system = AnimationSystem::Current()) system->KillTweens(transform);
}

bool Tween::IsActive(Id id) {
    auto* system = AnimationSystem::Current();
    return system && system->IsTweenActive(id);
}

}  // namespace mg
