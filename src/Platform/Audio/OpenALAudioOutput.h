#pragma once

#include <memory>
#include <string>

#include "Platform/Audio/AudioOutput.h"

namespace mg {

/// Sound through OpenAL Soft: each voice is an AL source over a buffer holding the whole
/// clip. Spatial voices use a mono copy, since OpenAL places only mono sounds in space.
class OpenALAudioOutput : public AudioOutput {
public:
    /// The named device (the system's default when empty), or null with the reason in `error`.
    static std::unique_ptr<OpenALAudioOutput> Open(const std::string& device, std::string& error);
    ~OpenALAudioOutput() override;

    bool headless() const override { return false; }
    VoiceId Start(const AudioClipHandle& clip, double offset, const AudioVoiceParams& params) override;
    void Update(VoiceId voice, const AudioVoiceParams& params) override;
    void SetPaused(VoiceId voice, bool paused) override;
    void Stop(VoiceId voice) override;
    void SetListener(const Vector3& position, const Quaternion& rotation) override;
    int activeVoices() const override;

private:
    struct State;
    explicit OpenALAudioOutput(std::unique_ptr<State> state);
    std::unique_ptr<State> _state;
};

}  // namespace mg
