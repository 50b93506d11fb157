/*
 * Drives the canvas group's alpha from a routine that takes one step a frame. In and Out start the
 * routines, and each routine runs its callback once its loop has ended. Without a canvas group the
 * timing and the callback stay the same and only the alpha writes are skipped.
 */
#include "Core/FadeCanvas.h"

#include "Platform/Core/GameObject.h"
#include "Platform/Core/Time.h"
#include "Platform/SceneData/FieldVisitor.h"

void FadeCanvas::Visit(mg::FieldVisitor& v) {
    v("Speed", Speed);
    v("_disableOnFadeOut", _disableOnFadeOut);
}

void FadeCanvas::Awake() {
    _thisCanvasGroup.Reset(GetComponent<mg::CanvasGroup>());
}

void FadeCanvas::In(Callback callback) {
    // An earlier Out may have switched the object off.
    if (!gameObject().activeSelf()) gameObject().SetActive(true);
    StartRoutine(FadeInRoutine(std::move(callback)));
}

void FadeCanvas::Out(bool disableOnFadeOut, Callback callback) {
    // Replaces the value from the scene data; the routine reads it only when the fade ends.
    _disableOnFadeOut = disableOnFadeOut;
    StartRoutine(FadeOutRoutine(std::move(callback)));
}

mg::Routine FadeCanvas::FadeInRoutine(Callback callback) {
    float a = 0.f;
    if (auto* g = _thisCanvasGroup.Get()) g->alpha = a;
    for (;;) {
        co_await mg::NextFrame();
        // Speed is alpha per second, so the default 2 takes about half a second.
        a += Speed * mg::Time::unscaledDeltaTime();
        if (a > 1.f) break;
        if (auto* g = _thisCanvasGroup.Get()) g->alpha = a;
    }
    if (callback) callback();
}

mg::Routine FadeCanvas::FadeOutRoutine(Callback callback) {
    float a = 1.f;
    if (auto* g = _thisCanvasGroup.Get()) g->alpha = a;
    for (;;) {
        co_await mg::NextFrame();
        a -= Speed * mg::Time::unscaledDeltaTime();
        if (a < 0.f) break;
        if (auto* g = _thisCanvasGroup.Get()) g->alpha = a;
    }
    if (_disableOnFadeOut && gameObject().activeSelf()) gameObject().SetActive(false);
    if (callback) callback();
}
