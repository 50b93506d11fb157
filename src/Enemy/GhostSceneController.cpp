/*
 * Plays a timed group of ghosts with sound. Awake collects the ghosts among the children, Start
 * hides them, and Play sets them all in motion and starts the timer that calls Stop. Stop fades
 * the sound over one second while each ghost runs its own fade-out, and the played flag blocks a
 * second Play until the timer has ended.
 */
#include "Enemy/GhostSceneController.h"

#include <algorithm>

#include "Enemy/Ghost.h"
#include "Platform/Audio/AudioSource.h"
#include "Platform/Core/Engine.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Time.h"
#include "Platform/Preferences/Preferences.h"
#include "Platform/SceneData/FieldVisitor.h"

void GhostSceneController::Visit(mg::FieldVisitor& v) {
    AnimatedObject::Visit(v);
    v("_sceneTime", _sceneTime);
    v("_useInChapter", _useInChapter);
}

void GhostSceneController::Awake() {
    AnimatedObject::Awake();
    _ghosts.clear();
    for (auto* ghost : gameObject().GetComponentsInChildren<Ghost>(true))
        _ghosts.emplace_back(ghost);
}

void GhostSceneController::Start() {
    for (auto& ghost : _ghosts)
        if (auto* g = ghost.Get()) g->Disable();
}

void GhostSceneController::Play() {
    // Checked before the played flag, so a finished chapter removes the whole object even if the
    // scene has already been shown. "All" skips the key lookup.
    if (_useInChapter != "All" && mg::Preferences::HasKey(_useInChapter)) {
        mg::Destroy(&gameObject());
        return;
    }
    if (_played) return;
    _played = true;
    for (auto& clip : _audioClips)
        _monoHelper.PlayOneShotAudio(clip);
    for (auto& ghost : _ghosts)
        if (auto* g = ghost.Get()) g->SetInMotion();
    StartRoutine(SceneTimer());
}

mg::Routine GhostSceneController::SceneTimer() {
    co_await mg::Wait(_sceneTime);
    Stop();
    // Only a play-once scene stays spent; the others may be set off again.
    _played = _playOnce;
}

void GhostSceneController::Stop() {
    StartRoutine(FadeAudio(1.f));
    for (auto& ghost : _ghosts)
        if (auto* g = ghost.Get()) g->StopMotion();
}

mg::Routine GhostSceneController::FadeAudio(float seconds) {
    auto* source = _monoHelper.audioSource();
    if (!source) co_return;
    // The source may be destroyed between frames, so it is held by reference and fetched again
    // after each wait.
    mg::Ref<mg::AudioSource> ref(source);
    const float from = source->volume;
    for (float t = 0.f; t < seconds;) {
        co_await mg::NextFrame();
        t += mg::Time::deltaTime();
        auto* s = ref.Get();
        if (!s) co_return;
        // Scales from the starting volume, not the current one, which keeps the fade linear: from
        // 0.8, a quarter of the way through gives 0.6.
        s->volume = from * (1.f - std::min(t / seconds, 1.f));
    }
    if (auto* s = ref.Get()) {
        s->Stop();
        // Back to full for the next showing.
        s->volume = from;
    }
}
