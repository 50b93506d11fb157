#pragma once

#include <string>

#include "Platform/Core/Component.h"
#include "Platform/Core/Event.h"

namespace mg {

/// Plays a video clip from content/ (for example "videos/splash.mp4"); raises
/// loopPointReached when playback reaches the end. Runs on real time.
class VideoPlayer : public Component {
    MG_COMPONENT(VideoPlayer)
public:
    std::string clip;
    bool playOnAwake = true;
    bool isLooping = false;
    Event<VideoPlayer&> loopPointReached;

    void Visit(FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;

    void Play();
    void Stop();
    bool isPlaying() const { return _playing; }
    double time() const { return _time; }
    /// Seconds; 0 until the clip has been opened.
    double length() const { return _length; }

    /// The video system advances playback by real seconds.
    void Advance(double seconds);

private:
    bool Open();

    bool _playing = false;
    bool _opened = false;
    double _time = 0.0;
    double _length = 0.0;
};

}  // namespace mg
