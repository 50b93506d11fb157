/*
 * Runs a loop of random pauses and timed runs, which a tap cuts short. OnEnable starts RunLater,
 * which calls Run after a pause; Run marks the cockroach live, makes its image tappable and starts
 * both the track animator and the leg frames. OnPointerDown acts while _isLive is set, then
 * freezes the track and starts the loop afresh.
 */
#include "Enemy/Tarakan.h"

#include "Effects/SpriteAnimationController.h"
#include "Platform/Animation/Animator.h"
#include "Platform/Audio/AudioSource.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Random.h"
#include "Platform/SceneData/FieldVisitor.h"
#include "Platform/UI/Image.h"

namespace {
constexpr float kMinPause = 1.f;
constexpr float kMaxPause = 8.f;
constexpr float kRunTime = 3.f;
}  // namespace

void Tarakan::Visit(mg::FieldVisitor& v) {
    v("_movement", _movement);
    v("_tarakan", _tarakan);
    v("_smashs", _smashs);
    v.State("_isLive", _isLive);
}

void Tarakan::Awake() {
    _source.Reset(GetComponent<mg::AudioSource>());
    if (!_source) _source.Reset(gameObject().GetComponentInChildren<mg::AudioSource>(true));
    _image.Reset(GetComponent<mg::Image>());
    // Built as one piece: the legs on the cockroach itself, the run on the track it sits on.
    if (!_tarakan) _tarakan.Reset(GetComponent<SpriteAnimationController>());
    if (!_movement) _movement.Reset(gameObject().GetComponentInParent<mg::Animator>());
}

void Tarakan::OnEnable() {
    StartRoutine(RunLater());
    // Parked where the last run left it until the next one.
    if (auto* movement = _movement.Get()) {
        movement->SetTrigger("RUN");
        movement->speed = 0.f;
    }
}

mg::Routine Tarakan::RunLater() {
    // With a pause of 1 to 8 seconds and 3 seconds for the run, two starts lie about 4 to 11
    // seconds apart unless a tap intervenes.
    while (true) {
        co_await mg::Wait(mg::Random::Range(kMinPause, kMaxPause));
        Run();
        co_await mg::Wait(kRunTime);
    }
}

void Tarakan::Run() {
    _isLive = true;
    SetTappable(true);
    if (auto* movement = _movement.Get()) {
        movement->speed = mg::Random::Range(0.8f, 1.2f);
        movement->SetTrigger("RUN");
    }
    PlayFrames("RUN");
}

void Tarakan::OnPointerDown(const mg::PointerEvent&) {
    if (!_isLive) return;
    // Clearing the flag at once makes a second tap on the same run do nothing: one smash sound,
    // one DIE.
    _isLive = false;
    if (auto* source = _source.Get(); source && !_smashs.empty())
        source->PlayOneShot(_smashs[mg::Random::Range(0, static_cast<int>(_smashs.size()))]);
    SetTappable(false);
    PlayFrames("DIE");
    if (auto* movement = _movement.Get()) movement->speed = 0.f;
    // The old loop has to stop before a new one starts, or two would call Run side by side. The
    // fresh loop begins with a pause, so DIE has at least a second before the next RUN.
    StopAllRoutines();
    StartRoutine(RunLater());
}

void Tarakan::PlayFrames(const char* name) {
    auto* frames = _tarakan.Get();
    if (!frames) return;
    for (const auto& animation : frames->Animations)
        if (animation.Name == name) {
            // Restarting a loop that already runs would hand over to the next animation.
            if (animation.Loop && frames->State() == ::AnimationState::InLoop) return;
            frames->Play(animation);
            return;
        }
}

void Tarakan::SetTappable(bool tappable) {
    if (auto* image = _image.Get()) image->raycastTarget = tappable;
}
