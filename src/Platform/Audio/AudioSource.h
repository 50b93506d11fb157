#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "Platform/Audio/AudioClip.h"
#include "Platform/Audio/AudioMixerGroup.h"
#include "Platform/Audio/AudioOutput.h"
#include "Platform/Core/Component.h"
#include "Platform/Core/Event.h"

namespace mg {

/// Plays clips from its object's position. Time runs on the audio system's clock (real time,
/// so sound goes on while the game is paused); isPlaying turns false on the frame the clip
/// would have ended at its pitch, on a device and headless alike.
class AudioSource : public Component {
    MG_COMPONENT(AudioSource)
public:
    AudioClipHandle clip;
    /// The mixer group it plays into; none plays straight out.
    std::shared_ptr<AudioMixerGroup> outputAudioMixerGroup;
    /// [Limits: 0..1, clamped when it reaches the output]
    float volume = 1.f;
    /// Playback rate: 2 plays an octave up in half the time. [Limits: >= 0]
    float pitch = 1.f;
    bool loop = false;
    /// Plays `clip` whenever the source becomes enabled.
    bool playOnAwake = true;
    bool mute = false;
    /// 0 plays flat (music, interface); above 0 the sound sits at the object's position.
    float spatialBlend = 0.f;
    float minDistance = 1.f;
    float maxDistance = 500.f;

    /// Raised with the clip when an enabled source starts a clip or a one-shot, whether or not
    /// an output hears it (the headless host too).
    Event<const AudioClipHandle&> onPlay;

    void Visit(FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;

    /// Starts `clip` from the start (or from a time set while stopped); one-shots go on.
    void Play();
    /// Stops the clip and every one-shot.
    void Stop();
    void Pause();
    void UnPause();
    /// Plays `oneShot` once over whatever sounds, at volume × `volumeScale`.
    void PlayOneShot(const AudioClipHandle& oneShot, float volumeScale = 1.f);

    /// True while the clip or any one-shot sounds; false while paused.
    bool isPlaying() const;
    bool isPaused() const { return _paused; }
    /// Seconds into the clip.
    double time() const;
    void SetTime(double seconds);
    /// volume × the gains of its mixer group and the groups above; 0 when muted.
    float EffectiveVolume() const;

    /// The audio system's step, by real seconds.
    void Advance(double seconds, AudioOutput& output);

private:
    struct Voice {
        AudioClipHandle clip;
        double time = 0.0;
        float volumeScale = 1.f;
        bool oneShot = false;
        AudioOutput::VoiceId id = 0;
    };
    AudioOutput* Output(const char* action);
    AudioVoiceParams Params(const Voice& v) const;
    void StopMain();

    std::optional<Voice> _main;
    std::vector<Voice> _oneShots;
    double _startAt = 0.0;
    bool _paused = false;
    bool _registered = false;
    bool _reportedNoSystem = false;
};

}  // namespace mg
