#pragma once

#include <functional>
#include <string>

#include "Platform/Core/Component.h"
#include "Platform/Core/Event.h"

namespace mg {

/// Plays a video clip from content/ (for example "videos/splash.mp4"); raises
/// loopPointReached when playback reaches the end. Runs on real time. A clip that cannot be
/// opened logs one error and ends on the next frame, so nothing waits on it for ever.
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
    /// True once a clip that does not loop has played to its end or failed to open, until the
    /// next Play().
    bool hasEnded() const { return _ended; }
    /// Calls `handler` at every end of playback; at once as well when the clip has already ended,
    /// so a listener that subscribes late still hears it.
    [[nodiscard]] Subscription OnEnd(std::function<void(VideoPlayer&)> handler);
    double time() const { return _time; }
    /// Seconds; 0 until the clip has been opened.
    double length() const { return _length; }

    /// The video system advances playback by real seconds.
    void Advance(double seconds);

private:
    bool Open();

    bool _playing = false;
    bool _opened = false;
    bool _ended = false;
    bool _endPending = false;  // a failed clip's end, raised from the next Advance
    double _time = 0.0;
    double _length = 0.0;
};

}  // namespace mg
