/*
 * Stands in for a device by bookkeeping alone: Start adds an id to a set, Stop takes it out, and
 * the set's size is the number of active voices.
 */
#pragma once

#include <set>

#include "Platform/Audio/AudioOutput.h"

namespace mg {

/// Plays nothing; counts voices so tests can see what would sound.
class HeadlessAudioOutput : public AudioOutput {
public:
    bool headless() const override { return true; }
    VoiceId Start(const AudioClipHandle& clip, double offset, const AudioVoiceParams& params) override;
    void Update(VoiceId, const AudioVoiceParams&) override {}
    void SetPaused(VoiceId, bool) override {}
    // Erasing an id that is not in the set, such as 0, does nothing.
    void Stop(VoiceId voice) override { _active.erase(voice); }
    void SetListener(const Vector3& position, const Quaternion& rotation) override;
    int activeVoices() const override { return static_cast<int>(_active.size()); }

    int startedVoices() const { return _started; }
    const Vector3& listenerPosition() const { return _listener; }

private:
    std::set<VoiceId> _active;
    // Begins at 1 because 0 means no voice.
    VoiceId _next = 1;
    int _started = 0;
    Vector3 _listener{0.f};
};

}  // namespace mg
