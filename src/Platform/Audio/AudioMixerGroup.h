#pragma once

#include <string>
#include <vector>

namespace mg {

class AudioMixer;

/// A node of a mixer's group tree ("Master/Music"). Its volume, in decibels, scales every
/// source routed to it or to a group below it.
class AudioMixerGroup {
public:
    /// At or below this a group is silent.
    static constexpr float kSilentDb = -80.f;
    static constexpr float kMaxDb = 20.f;

    AudioMixerGroup(AudioMixer& mixer, std::string name, AudioMixerGroup* parent);
    AudioMixerGroup(const AudioMixerGroup&) = delete;
    AudioMixerGroup& operator=(const AudioMixerGroup&) = delete;

    const std::string& name() const { return _name; }
    /// Names from the master down, '/' between them.
    const std::string& path() const { return _path; }
    AudioMixer& audioMixer() const { return *_mixer; }
    AudioMixerGroup* parent() const { return _parent; }
    const std::vector<AudioMixerGroup*>& children() const { return _children; }

    /// Decibels. [Limits: -80..20, clamped]
    float volume() const { return _volumeDb; }
    void SetVolume(float decibels);
    /// Linear factor of this group alone: 1 at 0 dB, 0 at -80 dB.
    float gain() const;
    /// This group's gain times every parent's.
    float effectiveGain() const;

private:
    friend class AudioMixer;
    AudioMixer* _mixer;
    std::string _name;
    std::string _path;
    AudioMixerGroup* _parent;
    std::vector<AudioMixerGroup*> _children;
    float _volumeDb = 0.f;
};

}  // namespace mg
