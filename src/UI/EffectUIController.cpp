#include "UI/EffectUIController.h"

#include "Platform/Animation/Animator.h"
#include "Platform/Core/Engine.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Time.h"
#include "Platform/Core/Transform.h"
#include "Platform/Rendering/FilmGrain.h"
#include "Platform/Rendering/Vignette.h"
#include "Platform/SceneData/FieldVisitor.h"

namespace {
// Grain units per second; with the ±6 turning points a full swing takes 2 seconds.
constexpr float kGrainSpeed = 12.f;
constexpr float kGrainPeak = 6.f;
}  // namespace

void EffectUIController::Visit(mg::FieldVisitor& v) {
    v("_eyeAnimation", _eyeAnimation);
    v("_noiseAndGrain", _noiseAndGrain);
    v("_vignette", _vignette);
    v("_screen", _screen);
}

void EffectUIController::Awake() {
    // The overlay is dropped into scenes whole; what it is not told, it finds for itself.
    if (!_screen && gameObject().transform().childCount() > 0)
        _screen.Reset(&gameObject().transform().GetChild(0)->gameObject());
    if (!_eyeAnimation) _eyeAnimation.Reset(gameObject().GetComponentInChildren<mg::Animator>(true));
    if (!_noiseAndGrain) _noiseAndGrain.Reset(mg::FindFirstObjectOfType<mg::FilmGrain>(true));
    if (!_vignette) _vignette.Reset(mg::FindFirstObjectOfType<mg::Vignette>(true));
    Show();
    // The camera's grain belongs to fear alone; it stays off until a zone frightens us.
    if (auto* grain = _noiseAndGrain.Get()) grain->SetEnabled(false);
}

void EffectUIController::Show() {
    if (auto* screen = _screen.Get()) screen->SetActive(true);
}

void EffectUIController::Hide() {
    if (auto* screen = _screen.Get()) screen->SetActive(false);
}

void EffectUIController::EyeAnim(bool sleep, float speed, float delay) {
    if (auto* eyes = _eyeAnimation.Get()) eyes->speed = speed;
    if (delay <= 0.f) {
        // Awakenings run while the game may still be paused; a zero wait must not hang on that.
        FireEyeTrigger(sleep);
        return;
    }
    StartRoutine(EyeAnimLater(sleep, delay));
}

mg::Routine EffectUIController::EyeAnimLater(bool sleep, float delay) {
    co_await mg::Wait(delay);
    FireEyeTrigger(sleep);
}

void EffectUIController::FireEyeTrigger(bool sleep) {
    if (auto* eyes = _eyeAnimation.Get()) eyes->SetTrigger(sleep ? "Sleep" : "UnSleep");
}

void EffectUIController::StartFearEffect() {
    if (_fearEffectRoutine) StopRoutine(_fearEffectRoutine);
    if (auto* grain = _noiseAndGrain.Get()) {
        grain->intensity = 0.f;
        grain->SetEnabled(true);
    }
    _fearEffectRoutine = StartRoutine(FearEffect());
}

void EffectUIController::StopFearEffect() {
    if (_fearEffectRoutine) StopRoutine(_fearEffectRoutine);
    _fearEffectRoutine = 0;
    if (auto* grain = _noiseAndGrain.Get()) {
        grain->intensity = 0.f;
        grain->SetEnabled(false);
    }
}

mg::Routine EffectUIController::FearEffect() {
    float direction = 1.f;
    while (true) {
        co_await mg::NextFrame();
        auto* grain = _noiseAndGrain.Get();
        if (!grain) continue;
        grain->intensity += mg::Time::deltaTime() * kGrainSpeed * direction;
        if (grain->intensity >= kGrainPeak)
            direction = -1.f;
        else if (grain->intensity <= -kGrainPeak)
            direction = 1.f;
    }
}
