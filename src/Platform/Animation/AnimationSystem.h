/*
 * Declares the per-frame stepper and the tween records it owns. Components are held as Refs that
 * are checked before use, and tweens are addressed by the id AddTween returns. Once a tween has
 * finished or been killed its id counts as inactive, and the other calls that take it do nothing.
 */
#pragma once

#include <functional>
#include <vector>

#include "Platform/Animation/Tween.h"
#include "Platform/Core/EngineSystem.h"
#include "Platform/Core/Math.h"
#include "Platform/Core/Ref.h"

namespace mg {

class Animator;
class Animation;
class GameObject;
class Transform;

/// Steps every enabled Animator and Animation and the running tweens, once a frame after the
/// Update calls and routines.
class AnimationSystem : public EngineSystem {
public:
    static AnimationSystem* Current();

    void Add(Animator& animator);
    void Remove(Animator& animator);
    void Add(Animation& animation);
    void Remove(Animation& animation);

    // Replaces a tween already running on the same object.
    Tween::Id AddTween(Transform& transform, const Vector3& target, float seconds,
                       std::function<void()> onComplete);
    void SetTweenUnscaled(Tween::Id id, bool unscaled);
    void KillTween(Tween::Id id);
    void KillTweens(Transform& transform);
    bool IsTweenActive(Tween::Id id) const;
    std::size_t activeTweens() const;

    void Animate(float dt) override;

private:
    struct TweenEntry {
        Tween::Id id;
        // Checked each step: if the object is gone, the tween ends without calling onComplete.
        Ref<GameObject> object;
        Vector3 start;
        Vector3 target;
        float duration;
        float elapsed;
        bool unscaled;
        // Set on completion or kill; the entry stays in the vector until StepTweens clears it out.
        bool done;
        std::function<void()> onComplete;
    };
    void StepTweens(float scaled, float unscaled);

    std::vector<Ref<Animator>> _animators;
    std::vector<Ref<Animation>> _animations;
    std::vector<TweenEntry> _tweens;
    Tween::Id _nextTween = 1;
};

}  // namespace mg
