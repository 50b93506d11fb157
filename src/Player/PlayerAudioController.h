#pragma once

#include "Platform/Audio/AudioClip.h"
#include "Platform/Core/Component.h"
#include "Platform/Core/Ref.h"
#include "Player/AudioVoices.h"

namespace mg {
class AudioSource;
}

/// The player's voice lines, breath and heartbeat, and the game's background music.
class PlayerAudioController : public mg::Component {
    MG_COMPONENT(PlayerAudioController)
public:
    void Visit(mg::FieldVisitor& v) override;
    void Awake() override;

    void Play(AudioVoices& voices);
    /// Only when the voice source is silent.
    void Play(const mg::AudioClipHandle& clip);
    void PriorityPlay(AudioVoices& voices);
    void PickUpVoice() { Play(_pickUpVoices); }
    void LockedVoice() { Play(_lockedVoices); }
    void StuckVoice() { Play(_stuckVoices); }
    void PlayOneShot(const mg::AudioClipHandle& clip);
    void Stop();
    void ResetVoice(AudioVoices& voices) { voices.ResetDelay(); }

    /// Starts the breath loop `delay` seconds from now, unless already breathing.
    void PlayBreath(float delay);
    void StopBreath();
    void PlayHeart();
    void StopHeart();

    /// The current theme on the shared music channel, looped, quiet under the effects.
    void PlayGameMusic();
    void StopGameMusic();
    void ChangeGameMusic(const mg::AudioClipHandle& audioClip);
    void ResetGameMusic();
    void GlobalThemeChange(const mg::AudioClipHandle& soundTheme);
    /// Loops `audioClip` on the music source, fading in at `speed` (volume per second) to `volume`.
    void PlayMusicFaded(const mg::AudioClipHandle& audioClip, float speed, float volume);
    void StopMusicFaded(float speed);

    AudioVoices& PickUpVoices() { return _pickUpVoices; }
    AudioVoices& LockedVoices() { return _lockedVoices; }
    AudioVoices& StuckVoices() { return _stuckVoices; }
    mg::AudioSource* VoiceSource() const { return _audioSource.Get(); }
    mg::AudioSource* BodySource() const { return _audioSource3.Get(); }
    bool Breathing() const { return _breathing; }
    const mg::AudioClipHandle& GameMusic() const { return _gameMusic; }

    /// Volume of the background music on the shared channel.
    static constexpr float kGameMusicVolume = 0.1f;

private:
    mg::Routine BreathLater(float delay);

    mg::Ref<mg::AudioSource> _audioSource;
    mg::Ref<mg::AudioSource> _audioSource2;
    mg::Ref<mg::AudioSource> _audioSourceMusic;
    mg::Ref<mg::AudioSource> _audioSource3;
    mg::AudioClipHandle _nearEnemySound;
    mg::AudioClipHandle _nearEnemyMusic;
    mg::AudioClipHandle _gameDefauldMusic;
    mg::AudioClipHandle _breathSound;
    mg::AudioClipHandle _heartSound;
    mg::AudioClipHandle _gameMusic;
    AudioVoices _pickUpVoices;
    AudioVoices _lockedVoices;
    AudioVoices _stuckVoices;
    mg::RoutineId _fadeRoutine = 0;
    mg::RoutineId breatDelay = 0;
    bool _breathing = false;
};
