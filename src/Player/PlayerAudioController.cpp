/*
 * Plays the player's sounds through separate sources: _audioSource for voice lines and one-shots,
 * _audioSource3 for breath or heartbeat, and _audioSourceMusic for faded music. The background
 * theme goes to the shared AudioController instead, with _gameMusic remembering which clip is
 * current. Breath and heartbeat share one source, so PlayHeart ends the breath first and each
 * start sets volume, clip and loop anew.
 */
#include "Player/PlayerAudioController.h"

#include "Core/AudioController.h"
#include "Core/AudioFade.h"
#include "Platform/Audio/AudioSource.h"
#include "Platform/Core/GameObject.h"
#include "Platform/SceneData/FieldVisitor.h"

void PlayerAudioController::Visit(mg::FieldVisitor& v) {
    v("_audioSource2", _audioSource2);
    v("_audioSourceMusic", _audioSourceMusic);
    v("_audioSource3", _audioSource3);
    v("_nearEnemySound", _nearEnemySound);
    v("_nearEnemyMusic", _nearEnemyMusic);
    v("_gameDefauldMusic", _gameDefauldMusic);
    v("_breathSound", _breathSound);
    v("_heartSound", _heartSound);
    v("_pickUpVoices", _pickUpVoices);
    v("_lockedVoices", _lockedVoices);
    v("_stuckVoices", _stuckVoices);
    v.State("_breathing", _breathing);
}

void PlayerAudioController::Awake() {
    _audioSource.Reset(gameObject().GetComponent<mg::AudioSource>());
    _gameMusic = _gameDefauldMusic;
}

void PlayerAudioController::Play(AudioVoices& voices) {
    auto* source = _audioSource.Get();
    if (!source) return;
    // A set that resets on every shot decides for itself; others wait for silence.
    if (voices.ResetDelayWhenShot() || (!voices.InDelay() && !source->isPlaying()))
        StartRoutine(voices.Play(source));
}

void PlayerAudioController::Play(const mg::AudioClipHandle& clip) {
    auto* source = _audioSource.Get();
    if (!source || source->isPlaying()) return;
    source->Stop();
    source->clip = clip;
    source->Play();
}

void PlayerAudioController::PriorityPlay(AudioVoices& voices) {
    // Once the source is silent, the isPlaying check in Play no longer holds the new line back, so
    // a priority line cuts off the one being spoken.
    if (auto* source = _audioSource.Get()) source->Stop();
    voices.ResetDelay();
    Play(voices);
}

void PlayerAudioController::PlayOneShot(const mg::AudioClipHandle& clip) {
    if (auto* source = _audioSource.Get(); source && clip) source->PlayOneShot(clip);
}

void PlayerAudioController::Stop() {
    if (auto* source = _audioSource.Get()) source->Stop();
}

void PlayerAudioController::PlayBreath(float delay) {
    if (_breathing) return;
    // Set before the delay runs out, so calls repeated during the wait do not queue further
    // breaths.
    _breathing = true;
    breatDelay = StartRoutine(BreathLater(delay));
}

mg::Routine PlayerAudioController::BreathLater(float delay) {
    co_await mg::Wait(delay);
    if (auto* source = _audioSource3.Get()) {
        source->volume = 1.f;
        source->clip = _breathSound;
        source->loop = true;
        source->Play();
    }
}

void PlayerAudioController::StopBreath() {
    // PlayerController::Update calls this in each frame without a full-speed run. The early return
    // keeps those calls from clearing the loop flag of a heartbeat on the same source.
    if (!_breathing) return;
    _breathing = false;
    // The breath in progress ends by itself; only the loop stops.
    if (auto* source = _audioSource3.Get()) source->loop = false;
    StopRoutine(breatDelay);
}

void PlayerAudioController::PlayHeart() {
    StopBreath();
    if (auto* source = _audioSource3.Get()) {
        source->volume = 3.f;
        source->clip = _heartSound;
        source->loop = true;
        source->Play();
    }
}

void PlayerAudioController::StopHeart() {
    if (auto* source = _audioSource3.Get()) {
        source->loop = false;
        source->Stop();
    }
}

void PlayerAudioController::PlayGameMusic() {
    if (auto* music = AudioController::Instance()) music->PlayMusic(_gameMusic, true, kGameMusicVolume);
}

void PlayerAudioController::StopGameMusic() {
    if (auto* music = AudioController::Instance()) music->StopMusic();
}

void PlayerAudioController::ChangeGameMusic(const mg::AudioClipHandle& audioClip) {
    _gameMusic = audioClip;
    PlayGameMusic();
}

void PlayerAudioController::ResetGameMusic() {
    _gameMusic = _gameDefauldMusic;
    PlayGameMusic();
}

void PlayerAudioController::GlobalThemeChange(const mg::AudioClipHandle& soundTheme) {
    // Works as a toggle: from the default theme it goes to soundTheme, from another theme back to
    // the default. Starting at the default, a call with clip A and then one with clip B plays A
    // and then the default, not B.
    _gameMusic = _gameMusic == _gameDefauldMusic ? soundTheme : _gameDefauldMusic;
    PlayGameMusic();
}

void PlayerAudioController::PlayMusicFaded(const mg::AudioClipHandle& audioClip, float speed, float volume) {
    auto* source = _audioSourceMusic.Get();
    if (!source) return;
    source->volume = volume;
    source->clip = audioClip;
    source->loop = true;
    // Both fades keep their id in _fadeRoutine, so a new fade replaces the running one instead of
    // competing with it over the volume.
    StopRoutine(_fadeRoutine);
    _fadeRoutine = StartRoutine(AudioFade::FadeIn(_audioSourceMusic, speed, volume));
}

void PlayerAudioController::StopMusicFaded(float speed) {
    StopRoutine(_fadeRoutine);
    _fadeRoutine = StartRoutine(AudioFade::FadeOut(_audioSourceMusic, speed));
}
