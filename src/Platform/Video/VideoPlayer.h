#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "Platform/Audio/AudioClip.h"
#include "Platform/Core/Component.h"
#include "Platform/Core/Event.h"
#include "Platform/Core/Ref.h"
#include "Platform/SceneData/EnumTraits.h"

namespace mg {

class AudioSource;

/// Where a video's sound track goes.
enum class VideoAudioOutputMode {
    None,
    /// Straight to the audio output, past every mixer.
    Direct,
    /// Into an audio source, so its volume, mute and mixer group apply.
    AudioSource,
};

/// Plays a video clip from content/ (for example "videos/splash.mp4"); raises
/// loopPointReached when playback reaches the end. Runs on real time. A clip that cannot be
/// opened logs one error and ends on the next frame, so nothing waits on it for ever.
class VideoPlayer : public Component {
    MG_COMPONENT(VideoPlayer)
public:
    std::string clip;
    bool playOnAwake = true;
    bool isLooping = false;
    VideoAudioOutputMode audioOutputMode = VideoAudioOutputMode::Direct;
    /// Sound tracks handed to audio sources; only the first track is ever played. [Limits: 0..1]
    std::uint16_t controlledAudioTrackCount = 1;
    Event<VideoPlayer&> loopPointReached;

    void Visit(FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;

    void Play();
    void Stop();
    bool isPlaying() const { return _playing; }
    /// True once a clip that does not loop has played to its end or failed to open, until the
    /// next Play().
    bool hasEnded() const { return _ended; }
    /// Calls `handler` at every end of playback; at once as well when the clip has already ended,
    /// so a listener that subscribes late still hears it.
    [[nodiscard]] Subscription OnEnd(std::function<void(VideoPlayer&)> handler);
    double time() const { return _time; }
    /// Seconds; 0 until the clip has been opened.
    double length() const { return _length; }

    /// The source that plays sound track `track` in `AudioSource` mode; tracks past the first
    /// are ignored. Takes effect at the next Play().
    void SetTargetAudioSource(std::uint16_t track, AudioSource* source);
    AudioSource* GetTargetAudioSource(std::uint16_t track) const;

    /// The video system advances playback by real seconds.
    void Advance(double seconds);

private:
    bool Open();
    void PlaySound();
    void StopSound();

    Ref<AudioSource> _targetAudioSource;
    AudioClipHandle _sound;
    std::string _soundOf;  // the clip `_sound` was decoded from

    bool _playing = false;
    bool _opened = false;
    std::string _openedClip;
    bool _ended = false;
    bool _endPending = false;  // a failed clip's end, raised from the next Advance
    double _time = 0.0;
    double _length = 0.0;
};

}  // namespace mg

MG_ENUM_NAMES(mg::VideoAudioOutputMode, {"None", mg::VideoAudioOutputMode::None},
              {"Direct", mg::VideoAudioOutputMode::Direct},
              {"AudioSource", mg::VideoAudioOutputMode::AudioSource});
