/*
 * Runs a single looping routine that awaits FadeImage's fade-out and then its fade-in. Awake must
 * come first, because the loop ends at once when it finds no FadeImage.
 */
#include "Core/FadeAnimation.h"

#include "Platform/Core/GameObject.h"
#include "Platform/SceneData/FieldVisitor.h"

void FadeAnimation::Visit(mg::FieldVisitor& v) {
    v("Speed", Speed);
    v.State("_stop", _stop);
}

void FadeAnimation::Awake() {
    FadeImage* fade = GetComponent<FadeImage>();
    if (!fade) fade = gameObject().AddComponent<FadeImage>();
    _fadeImage.Reset(fade);
}

void FadeAnimation::Play() {
    _stop = false;
    StartRoutine(Pulse());
}

void FadeAnimation::Stop() {
    _stop = true;
    if (auto* f = _fadeImage.Get()) f->Reset();
    StopAllRoutines();
}

mg::Routine FadeAnimation::Pulse() {
    while (!_stop) {
        FadeImage* f = _fadeImage.Get();
        if (!f) co_return;
        co_await f->FadeOutRoutine(Speed, nullptr);
        // Read again because the component may have gone during the fade just awaited.
        f = _fadeImage.Get();
        if (!f) co_return;
        co_await f->FadeInRoutine(Speed, nullptr);
    }
}
