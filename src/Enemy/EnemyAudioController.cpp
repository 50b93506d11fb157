/*
 * Plays the enemy's voice lines, blows and footsteps through two audio sources. Voice sets go
 * through Play, which refuses while the voice source is disabled or already sounding, or while the
 * set is in its delay; PriorityPlay removes the last two obstacles first. Blows, steps and the
 * get-out clip are one-shots drawn at random from clip lists, and they need no more than an
 * enabled source and a clip.
 */
#include "Enemy/EnemyAudioController.h"

#include "Platform/Audio/AudioSource.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Random.h"
#include "Platform/SceneData/FieldVisitor.h"

void EnemyAudioController::Visit(mg::FieldVisitor& v) {
    v("_audioSource", _audioSource);
    v("_footStepsSource", _footStepsSource);
    v("_footSteps", _footSteps);
    v("_hitSound", _hitSound);
    v("_getOutClips", _getOutClips);
    v("_intoTrapVoice", _intoTrapVoice);
    v("_patrollingVoices", _patrollingVoices);
    v("_detectPlayerVoices", _detectPlayerVoices);
    v("_attackPlayerVoices", _attackPlayerVoices);
    v("_lostPlayerVoices", _lostPlayerVoices);
    v.State("_lastFootStep", _lastFootStep);
    v.State("_detectDelayUse", _detectDelayUse);
}

mg::AudioClipHandle EnemyAudioController::RandomClip(const std::vector<mg::AudioClipHandle>& clips) {
    if (clips.empty()) return nullptr;
    // The upper bound of Range is exclusive: three clips draw 0, 1 or 2, so the index stays inside
    // the list.
    return clips[static_cast<std::size_t>(mg::Random::Range(0, static_cast<int>(clips.size())))];
}

void EnemyAudioController::Play(AudioVoices& voices) {
    auto* source = _audioSource.Get();
    // A muted voice is a disabled source: stay quiet without asking it to play.
    if (!source || !source->isActiveAndEnabled()) return;
    if (voices.InDelay() || source->isPlaying()) return;
    _voiceRoutine = StartRoutine(voices.Play(source));
}

void EnemyAudioController::PriorityPlay(AudioVoices& voices) {
    // Stop and ResetDelay both come before Play, which would otherwise return early on a sounding
    // source or on a set still in its delay.
    Stop();
    voices.ResetDelay();
    Play(voices);
}

void EnemyAudioController::DetectPlayerVoice() {
    if (_detectDelayUse) return;
    _detectDelayUse = true;
    StartRoutine(DetectLater());
}

mg::Routine EnemyAudioController::DetectLater() {
    // The chase asks every frame; one line per few seconds is plenty.
    co_await mg::Wait(3.0);
    Play(_detectPlayerVoices);
    // Cleared whether or not Play found the source free, so a refused line still opens the way for
    // the next request.
    _detectDelayUse = false;
}

void EnemyAudioController::GetOutPlayer() {
    auto* source = _audioSource.Get();
    auto clip = RandomClip(_getOutClips);
    if (source && clip && source->isActiveAndEnabled()) source->PlayOneShot(clip);
}

void EnemyAudioController::HitSound() {
    auto clip = RandomClip(_hitSound);
    if (!clip) return;
    // One clip is drawn for both sources, so the blow is the same sound from each.
    if (auto* s = _footStepsSource.Get(); s && s->isActiveAndEnabled()) s->PlayOneShot(clip);
    if (auto* s = _audioSource.Get(); s && s->isActiveAndEnabled()) s->PlayOneShot(clip);
}

void EnemyAudioController::FootStepWalk() {
    const int count = static_cast<int>(_footSteps.size());
    if (count == 0) return;
    // Alternate between the two heavy steps and the rest, so a walk never repeats one thud.
    int index = _lastFootStep >= 2 ? mg::Random::Range(0, std::min(2, count)) : mg::Random::Range(2, count);
    // A list of two clips has no index 2, so a draw from the upper group is brought back to the
    // last clip, index 1.
    if (index >= count) index = count - 1;
    _lastFootStep = index;
    if (auto* s = _footStepsSource.Get(); s && s->isActiveAndEnabled())
        s->PlayOneShot(_footSteps[static_cast<std::size_t>(index)]);
}

void EnemyAudioController::FootStepRun() {
    const int count = static_cast<int>(_footSteps.size());
    if (count == 0) return;
    // Running draws from the first two clips and leaves _lastFootStep alone, so the walk's
    // alternation resumes where it stopped.
    const int index = mg::Random::Range(0, std::min(2, count));
    if (auto* s = _footStepsSource.Get(); s && s->isActiveAndEnabled())
        s->PlayOneShot(_footSteps[static_cast<std::size_t>(index)]);
}

void EnemyAudioController::ChangeAudioSourceVolume(float value) {
    if (auto* s = _audioSource.Get()) s->volume = value;
    if (auto* s = _footStepsSource.Get()) s->volume = value;
}

void EnemyAudioController::MuteVoice() {
    if (auto* s = _audioSource.Get()) s->SetEnabled(false);
}

void EnemyAudioController::UnMuteVoice() {
    if (auto* s = _audioSource.Get()) s->SetEnabled(true);
}

void EnemyAudioController::Stop() {
    if (auto* s = _audioSource.Get()) s->Stop();
}
