#pragma once

#include <vector>

#include "Platform/Audio/AudioClip.h"
#include "Platform/Core/Routine.h"

namespace mg {
class AudioSource;
class FieldVisitor;
}  // namespace mg

/// A set of spoken lines in both languages: one random line, then a random pause in which
/// the set stays quiet.
class AudioVoices {
public:
    void Visit(mg::FieldVisitor& v);

    const std::vector<mg::AudioClipHandle>& Voices() const;
    mg::AudioClipHandle GetVoice();
    /// Run it on the component that owns the source.
    mg::Routine Play(mg::AudioSource* source);
    void ResetDelay() { _inDelay = false; }
    bool InDelay() const { return _inDelay; }
    bool ResetDelayWhenShot() const { return _resetDelayWhenShot; }

private:
    float _minTimeDelay = 2.f;
    float _maxTimeDelay = 5.f;
    bool _resetDelayWhenShot = false;
    std::vector<mg::AudioClipHandle> _voicesEn;
    std::vector<mg::AudioClipHandle> _voicesRu;
    int _prevRandom = -1;
    bool _inDelay = false;
};
