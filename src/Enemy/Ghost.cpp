/*
 * Shows and hides one figure by running a single sequence at a time: Motion waits, triggers the
 * animation and fades in, while Vanish fades out and then deactivates the object. Each entry point
 * stops the running routines before it starts its own.
 */
#include "Enemy/Ghost.h"

#include "Effects/ShaderAlphaFadeing.h"
#include "Platform/Animation/Animator.h"
#include "Platform/Core/GameObject.h"
#include "Platform/SceneData/FieldVisitor.h"

void Ghost::Visit(mg::FieldVisitor& v) {
    v("_animationController", _animationController);
    v("_animationStateName", _animationStateName);
    v("_fadeInTime", _fadeInTime);
    v("_fadeOutTime", _fadeOutTime);
    v("_fadeAlpha", _fadeAlpha);
    v("_motionDelayTime", _motionDelayTime);
}

void Ghost::Awake() {
    _alphaFadeing.Reset(GetComponent<ShaderAlphaFadeing>());
    if (!_animationController) _animationController.Reset(GetComponent<mg::Animator>());
}

void Ghost::SetAlpha(float alpha) {
    if (auto* fade = _alphaFadeing.Get()) fade->SetAlpha(alpha);
}

void Ghost::SetInMotion() {
    gameObject().SetActive(true);
    // A Vanish still waiting from the last showing would otherwise deactivate the ghost in the
    // middle of this one.
    StopAllRoutines();
    SetAlpha(0.f);
    StartRoutine(Motion());
}

mg::Routine Ghost::Motion() {
    co_await mg::Wait(_motionDelayTime);
    if (auto* animator = _animationController.Get(); animator && !_animationStateName.empty())
        animator->SetTrigger(_animationStateName);
    if (auto* fade = _alphaFadeing.Get()) co_await fade->FadeIn(_fadeInTime, 0.f, _fadeAlpha);
}

void Ghost::StopMotion() {
    if (!gameObject().activeInHierarchy()) return;
    // A fade-in still running would fight the fade-out.
    StopAllRoutines();
    StartRoutine(Vanish());
}

mg::Routine Ghost::Vanish() {
    // The fade runs beside the wait, so a ghost without a fade component is still hidden after the
    // same time.
    if (auto* fade = _alphaFadeing.Get()) StartRoutine(fade->FadeOut(_fadeOutTime, _fadeAlpha, 0.f));
    co_await mg::Wait(_fadeOutTime);
    Disable();
}

void Ghost::Disable() {
    SetAlpha(0.f);
    gameObject().SetActive(false);
}
