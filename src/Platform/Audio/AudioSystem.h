#pragma once

#include <memory>
#include <vector>

#include "Platform/Audio/AudioOutput.h"
#include "Platform/Core/EngineSystem.h"
#include "Platform/Core/Ref.h"

namespace mg {

class AudioListener;
class AudioSource;

/// Keeps every enabled source's clock on real time and tells the output what sounds, from
/// where, and how loud; the listener follows the first enabled AudioListener.
class AudioSystem : public EngineSystem {
public:
    explicit AudioSystem(std::unique_ptr<AudioOutput> output);
    static AudioSystem* Current();

    AudioOutput& output() { return *_output; }
    bool headless() const { return _output->headless(); }

    void Add(AudioSource& source);
    void Remove(AudioSource& source);
    void Add(AudioListener& listener);
    void Remove(AudioListener& listener);
    AudioListener* listener() const;

    void Animate(float) override;

private:
    std::unique_ptr<AudioOutput> _output;
    int _framesAnimated = 0;
    std::vector<Ref<AudioSource>> _sources;
    std::vector<Ref<AudioListener>> _listeners;
};

}  // namespace mg
