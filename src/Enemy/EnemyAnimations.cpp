/*
 * Turns gesture calls into animator parameters: movement is two flags set together through
 * SetMove, one-off gestures are triggers. The animator is fetched through AnimationController on
 * each call, and without one the parameters are simply not set. The attack callback runs on its
 * own timer and does not wait for the animator.
 */
#include "Enemy/EnemyAnimations.h"

#include "Platform/Animation/Animator.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Random.h"
#include "Platform/SceneData/FieldVisitor.h"

void EnemyAnimations::Visit(mg::FieldVisitor& v) {
    v.State("_animationController", _animationController);
}

void EnemyAnimations::Start() {
    if (!AnimationController())
        mg::Log::Error("EnemyAnimations on '" + gameObject().name() + "' has no animator below it");
}

mg::Animator* EnemyAnimations::AnimationController() {
    // The enemy may be posed by a chapter before the scene's first frame, so look it up on demand too.
    if (!_animationController)
        _animationController.Reset(gameObject().GetComponentInChildren<mg::Animator>(true));
    return _animationController.Get();
}

// Both flags are written on each call so that the old movement never lingers beside the new; the
// callers here set at most one of them.
void EnemyAnimations::SetMove(bool patroling, bool run) {
    if (auto* a = AnimationController()) {
        a->SetBool("Patroling", patroling);
        a->SetBool("Run", run);
    }
}

void EnemyAnimations::Patrolling() {
    SetMove(true, false);
}

void EnemyAnimations::Run() {
    SetMove(false, true);
}

void EnemyAnimations::Idle() {
    SetMove(false, false);
}

void EnemyAnimations::GetOutOfLocker() {
    // The gesture is a trigger, and the movement flags are cleared with it so no earlier walk or
    // run stays set.
    if (auto* a = AnimationController()) a->SetTrigger("GetOutOfLocker");
    SetMove(false, false);
}

void EnemyAnimations::GetOutOfBad() {
    if (auto* a = AnimationController()) a->SetTrigger("GetOutOfBad");
    SetMove(false, false);
}

void EnemyAnimations::HitTrap() {
    SetMove(false, false);
    if (auto* a = AnimationController()) {
        // LeaveTrap stays true after an escape, so it is lowered before the trigger; otherwise the
        // next trap would start with the way out already set.
        a->SetBool("LeaveTrap", false);
        a->SetTrigger("HitTrap");
    }
}

void EnemyAnimations::LeaveTrap() {
    if (auto* a = AnimationController()) a->SetBool("LeaveTrap", true);
    SetMove(false, false);
}

void EnemyAnimations::Angry() {
    // Unlike the locker, bed and trap gestures, this leaves the movement flags as they are.
    if (auto* a = AnimationController()) a->SetTrigger("Angry");
}

void EnemyAnimations::Attack(std::function<void()> onAttacked) {
    const bool downward = mg::Random::Range(0, 2) == 1;
    if (auto* a = AnimationController()) a->SetTrigger(downward ? "AttackDownward" : "AttackBackhand");
    // Started even when no animator was found, so the caller still gets its callback. An empty one
    // is held back here because calling an empty std::function throws.
    if (onAttacked) StartRoutine(AttackDone(std::move(onAttacked)));
}

// Taken by value so the coroutine owns the callback during the wait; a reference would dangle once
// Attack returns.
mg::Routine EnemyAnimations::AttackDone(std::function<void()> onAttacked) {
    // The blow lands about two thirds into either swing.
    co_await mg::Wait(0.65);
    onAttacked();
}

void EnemyAnimations::ChangeAnimationSpeed(float speed) {
    // This does not scale the 0.65 s wait in AttackDone: at speed 2 the swing is twice as fast,
    // but the callback keeps its delay.
    if (auto* a = AnimationController()) a->speed = speed;
}
