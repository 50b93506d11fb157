/*
 * Gathers an object's animator, animation, audio sources and collider in Init, then forwards play,
 * stop and enable calls to them. Parts are held as references and checked at each call, so a
 * missing or destroyed part turns most calls into no-ops. Init has to run first, since the other
 * methods only use what it found.
 */
#include "Core/MonoHelper.h"

#include "Core/GameServices.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Log.h"

namespace {
template <class T>
T* OwnOrChild(mg::GameObject& g) {
    if (T* t = g.GetComponent<T>()) return t;
    return g.GetComponentInChildren<T>(true);
}
}  // namespace

void MonoHelper::Init(mg::GameObject& from) {
    _animationController.Reset(OwnOrChild<mg::Animator>(from));
    _animation.Reset(OwnOrChild<mg::Animation>(from));
    // Leaves starting the clip to PlayAnimation.
    if (auto* a = _animation.Get()) a->playAutomatically = false;
    // Lets Init run again for another object without keeping the earlier sources.
    _audioSources.clear();
    auto own = from.GetComponents<mg::AudioSource>();
    // Children count only when the object has no source of its own: one own source and three below
    // it give a list of one.
    if (own.empty()) own = from.GetComponentsInChildren<mg::AudioSource>(true);
    for (auto* s : own)
        _audioSources.emplace_back(s);
    // The single source behind PlayAudio, PlayOneShotAudio and StopAudio; the list above serves
    // PlayAudios and StopAudios.
    _audioSource.Reset(OwnOrChild<mg::AudioSource>(from));
    _collider.Reset(nullptr);
    // Matches by type name, so "BoxCollider" qualifies. The first match wins, and children are not
    // searched, unlike for the other parts.
    for (auto& c : from.components())
        if (c->TypeName().ends_with("Collider") && c->TypeName() != "CharacterController") {
            _collider.Reset(c.get());
            break;
        }
}

// The action is taken by value so that it lives in the routine across the wait; a reference could
// dangle by then.
mg::Routine MonoHelper::Delay(std::function<void()> action, float time) {
    co_await mg::Wait(time);
    if (action) action();
}

void MonoHelper::PlayAudio(const mg::AudioClipHandle& clip) {
    auto* s = _audioSource.Get();
    if (!s) return;
    // Without a clip the source replays the one it already has; a clip passed here stays set for
    // later calls.
    if (clip) s->clip = clip;
    s->Play();
}

void MonoHelper::PlayOneShotAudio(const mg::AudioClipHandle& clip) {
    if (auto* s = _audioSource.Get(); s && clip) s->PlayOneShot(clip);
}

void MonoHelper::PlayAudios() {
    for (auto& r : _audioSources)
        if (auto* s = r.Get()) s->Play();
}

void MonoHelper::StopAudio() {
    if (auto* s = _audioSource.Get())
        s->Stop();
    else
        mg::Log::Error("MonoHelper has no audio source to stop");
}

void MonoHelper::StopAudios() {
    for (auto& r : _audioSources)
        if (auto* s = r.Get()) s->Stop();
}

void MonoHelper::PlayAnimation(const std::string& triggerName, bool triggerActive) {
    if (auto* a = _animationController.Get()) a->SetBool(triggerName, triggerActive);
}

void MonoHelper::PlayAnimation(const std::string& triggerName) {
    if (auto* a = _animationController.Get()) a->SetTrigger(triggerName);
}

void MonoHelper::PlayAnimation(const mg::AnimationClipHandle& animationClip) {
    auto* a = _animation.Get();
    if (!a) return;
    if (animationClip) {
        // The clip is added to the component before it becomes the current one; a null clip skips
        // both and plays the current clip.
        a->AddClip(animationClip);
        a->clip = animationClip;
    }
    a->Play();
}

void MonoHelper::ColliderEnable(bool enable) {
    if (auto* c = _collider.Get()) c->SetEnabled(enable);
}

void MonoHelper::MakeNoize() {
    if (auto* noise = GameServices::Noise().Get()) noise->MakeNoize();
}
