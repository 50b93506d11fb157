#pragma once

#include <functional>

#include "Platform/Core/Component.h"
#include "Platform/Core/Ref.h"

namespace mg {
class Animator;
}

/// The Maulgrim's gestures: sets the parameters of the animator on its body. Lives on the body
/// object (or above it) and drives the first Animator found at or below it.
class EnemyAnimations : public mg::Component {
    MG_COMPONENT(EnemyAnimations)
public:
    void Visit(mg::FieldVisitor& v) override;
    void Start() override;

    void Patrolling();
    void Run();
    void Idle();
    void GetOutOfLocker();
    void GetOutOfBad();
    void HitTrap();
    void LeaveTrap();
    /// The end-of-game pose.
    void Angry();
    /// One of the two blows at random; `onAttacked` runs 0.65 s later (may be empty).
    void Attack(std::function<void()> onAttacked);
    /// Playback speed of the whole body. [Limits: >= 0]
    void ChangeAnimationSpeed(float speed);

    mg::Animator* AnimationController();

private:
    void SetMove(bool patroling, bool run);
    mg::Routine AttackDone(std::function<void()> onAttacked);

    mg::Ref<mg::Animator> _animationController;
};
