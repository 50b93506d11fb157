/*
 * Steps animators, then Animation components, then position tweens, in one Animate call.
 * Components join and leave through Add and Remove. Tweens share one vector, where finishing or
 * killing one only sets `done`, and StepTweens erases the marked entries after its loop. Because
 * tweens run last, a tween's position write lands after whatever a clip wrote to the same object
 * in that call.
 */
#include "Platform/Animation/AnimationSystem.h"

#include <algorithm>

#include "Platform/Animation/Animation.h"
#include "Platform/Animation/Animator.h"
#include "Platform/Core/Engine.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/RefList.h"
#include "Platform/Core/Time.h"

namespace mg {
AnimationSystem* AnimationSystem::Current() {
    return Engine::Current() ? Engine::Current()->GetSystem<AnimationSystem>() : nullptr;
}

void AnimationSystem::Add(Animator& animator) {
    AddUniqueRef(_animators, animator);
}
void AnimationSystem::Remove(Animator& animator) {
    RemoveRef(_animators, animator);
}
void AnimationSystem::Add(Animation& animation) {
    AddUniqueRef(_animations, animation);
}
void AnimationSystem::Remove(Animation& animation) {
    RemoveRef(_animations, animation);
}

Tween::Id AnimationSystem::AddTween(Transform& transform, const Vector3& target, float seconds,
                                    std::function<void()> onComplete) {
    // One move per object: older tweens on it end where they stand, and their onComplete is
    // dropped without being called.
    KillTweens(transform);
    Tween::Id id = _nextTween++;
    // The start is taken now, not on the first step. A negative duration becomes 0, which
    // completes the tween on its first step.
    _tweens.push_back(TweenEntry{id, Ref<GameObject>(&transform.gameObject()), transform.position(), target,
                                 std::max(0.f, seconds), 0.f, false, false, std::move(onComplete)});
    return id;
}

void AnimationSystem::SetTweenUnscaled(Tween::Id id, bool unscaled) {
    for (auto& t : _tweens)
        if (t.id == id) t.unscaled = unscaled;
}

void AnimationSystem::KillTween(Tween::Id id) {
    // Marks instead of erasing, because a completion callback may call this while StepTweens is
    // walking the vector by index.
    for (auto& t : _tweens)
        if (t.id == id) t.done = true;
}

void AnimationSystem::KillTweens(Transform& transform) {
    for (auto& t : _tweens)
        if (t.object.Get() == &transform.gameObject()) t.done = true;
}

bool AnimationSystem::IsTweenActive(Tween::Id id) const {
    for (auto& t : _tweens)
        if (t.id == id) return !t.done && t.object.Get();
    return false;
}

std::size_t AnimationSystem::activeTweens() const {
    return static_cast<std::size_t>(std::count_if(
        _tweens.begin(), _tweens.end(), [](const TweenEntry& t) { return !t.done && t.object.Get(); }));
}

void AnimationSystem::StepTweens(float scaled, float unscaled) {
    // Callbacks may start new tweens, which land past `count` and wait for the next frame.
    const std::size_t count = _tweens.size();
    for (std::size_t i = 0; i < count; ++i) {
        // Also skips a tween killed by an earlier callback in this same loop.
        if (_tweens[i].done) continue;
        GameObject* object = _tweens[i].object.Get();
        if (!object) {
            _tweens[i].done = true;
            continue;
        }
        TweenEntry& t = _tweens[i];
        t.elapsed += t.unscaled ? unscaled : scaled;
        // With 0.5 s elapsed of 2 s, k is 0.25. At 1 the target itself is written, so rounding
        // cannot leave the object slightly off.
        float k = t.duration > 0.f ? Math::Clamp01(t.elapsed / t.duration) : 1.f;
        object->transform().SetPosition(k >= 1.f ? t.target : t.start + (t.target - t.start) * k);
        if (k >= 1.f) {
            t.done = true;
            // The callback may add a tween and reallocate the vector, leaving `t` dangling, so
            // everything needed from `t` is done before the call.
            auto callback = std::move(t.onComplete);
            if (callback) callback();
        }
    }
    std::erase_if(_tweens, [](const TweenEntry& t) { return t.done; });
}

void AnimationSystem::Animate(float dt) {
    const float unscaled = Time::unscaledDeltaTime();
    // Walks a copy, since event handlers run by Advance may enable or disable components and so
    // change the member list.
    auto animators = _animators;
    for (auto& r : animators) {
        Animator* a = r.Get();
        if (!a || !a->isActiveAndEnabled()) continue;
        a->Advance(a->updateMode == AnimatorUpdateMode::UnscaledTime ? unscaled : dt);
    }
    auto animations = _animations;
    for (auto& r : animations) {
        Animation* a = r.Get();
        if (a && a->isActiveAndEnabled()) a->Advance(dt);
    }
    StepTweens(dt, unscaled);
    std::erase_if(_animators, [](const Ref<Animator>& r) { return !r.Get(); });
    std::erase_if(_animations, [](const Ref<Animation>& r) { return !r.Get(); });
}

}  // namespace mg
