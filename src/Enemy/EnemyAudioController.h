#pragma once

#include <vector>

#include "Platform/Audio/AudioClip.h"
#include "Platform/Core/Component.h"
#include "Platform/Core/Ref.h"
#include "Player/AudioVoices.h"

namespace mg {
class AudioSource;
}

/// The Maulgrim's voice, steps and blows, on two sources: the voice and the footsteps.
class EnemyAudioController : public mg::Component {
    MG_COMPONENT(EnemyAudioController)
public:
    void Visit(mg::FieldVisitor& v) override;

    /// Nothing while the set is in its pause or the voice is sounding.
    void Play(AudioVoices& voices);
    /// Cuts off whatever the voice is saying, then plays the set at once.
    void PriorityPlay(AudioVoices& voices);
    /// At most one detection line started per 3 s, 3 s after the first request.
    void DetectPlayerVoice();
    void AtackPlayerVoice() { Play(_attackPlayerVoices); }
    void HitTrapVoice() { Play(_intoTrapVoice); }
    void GetOutPlayer();
    void HitSound();
    void FootStepWalk();
    void FootStepRun();
    /// Both sources. [Limits: 0..1]
    void ChangeAudioSourceVolume(float value);
    void MuteVoice();
    void UnMuteVoice();
    void Stop();
    void ResetVoice(AudioVoices& voices) { voices.ResetDelay(); }
    void PatrollingVoice() {}
    void LostPlayerVoice() {}

    const std::vector<mg::AudioClipHandle>& FootSteps() const { return _footSteps; }
    AudioVoices& IntoTrapVoice() { return _intoTrapVoice; }
    AudioVoices& PatrollingVoices() { return _patrollingVoices; }
    AudioVoices& DetectPlayerVoices() { return _detectPlayerVoices; }
    AudioVoices& AttackPlayerVoices() { return _attackPlayerVoices; }
    AudioVoices& LostPlayerVoices() { return _lostPlayerVoices; }

    mg::AudioSource* VoiceSource() const { return _audioSource.Get(); }
    mg::AudioSource* FootStepsSource() const { return _footStepsSource.Get(); }
    int LastFootStep() const { return _lastFootStep; }
    bool DetectDelayUse() const { return _detectDelayUse; }

private:
    mg::Routine DetectLater();
    static mg::AudioClipHandle RandomClip(const std::vector<mg::AudioClipHandle>& clips);

    mg::Ref<mg::AudioSource> _audioSource;
    mg::Ref<mg::AudioSource> _footStepsSource;
    std::vector<mg::AudioClipHandle> _footSteps;
    std::vector<mg::AudioClipHandle> _hitSound;
    std::vector<mg::AudioClipHandle> _getOutClips;
    AudioVoices _intoTrapVoice;
    AudioVoices _patrollingVoices;
    AudioVoices _detectPlayerVoices;
    AudioVoices _attackPlayerVoices;
    AudioVoices _lostPlayerVoices;
    int _lastFootStep = 0;
    bool _detectDelayUse = false;
    mg::RoutineId _voiceRoutine = 0;
};
