/*
 * Converts decibel volumes into linear gains and multiplies them up the parent chain, so a change
 * to a group reaches everything below it.
 */
#include "Platform/Audio/AudioMixerGroup.h"

#include <algorithm>
#include <cmath>

namespace mg {

AudioMixerGroup::AudioMixerGroup(AudioMixer& mixer, std::string name, AudioMixerGroup* parent)
    : _mixer(&mixer), _name(std::move(name)), _parent(parent) {
    _path = parent ? parent->_path + "/" + _name : _name;
    if (parent) parent->_children.push_back(this);
}

void AudioMixerGroup::SetVolume(float decibels) {
    _volumeDb = std::clamp(decibels, kSilentDb, kMaxDb);
}

float AudioMixerGroup::gain() const {
    // The formula would still give 0.0001 at -80 dB, so the floor is mapped to true silence.
    if (_volumeDb <= kSilentDb) return 0.f;
    return std::pow(10.f, _volumeDb / 20.f);
}

float AudioMixerGroup::effectiveGain() const {
    float g = 1.f;
    for (const AudioMixerGroup* group = this; group; group = group->_parent)
        g *= group->gain();
    return g;
}

}  // namespace mg
