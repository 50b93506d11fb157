#include "Platform/Audio/AudioSystem.h"

#include <algorithm>

#include "Platform/Audio/AudioClip.h"
#include "Platform/Audio/AudioListener.h"
#include "Platform/Audio/AudioSource.h"
#include "Platform/Core/Engine.h"
#include "Platform/Core/RefList.h"
#include "Platform/Core/Time.h"

namespace mg {
AudioSystem::AudioSystem(std::unique_ptr<AudioOutput> output) : _output(std::move(output)) {}

AudioSystem* AudioSystem::Current() {
    return Engine::Current() ? Engine::Current()->GetSystem<AudioSystem>() : nullptr;
}

void AudioSystem::Add(AudioSource& source) {
    AddUniqueRef(_sources, source);
}
void AudioSystem::Remove(AudioSource& source) {
    RemoveRef(_sources, source);
}
void AudioSystem::Add(AudioListener& listener) {
    AddUniqueRef(_listeners, listener);
}
void AudioSystem::Remove(AudioListener& listener) {
    RemoveRef(_listeners, listener);
}

AudioListener* AudioSystem::listener() const {
    for (auto& r : _listeners)
        if (auto* l = r.Get(); l && l->isActiveAndEnabled()) return l;
    return nullptr;
}

void AudioSystem::Animate(float) {
    // From the second frame, when the first one is on screen: the start needs every core.
    if (++_framesAnimated == 2) AudioClip::DecodeInBackground();
    // Sound does not stop for a paused game: the loading screen's music plays on at time scale 0.
    const double dt = Time::unscaledDeltaTime();
    if (AudioListener* l = listener())
        _output->SetListener(l->transform().position(), l->transform().rotation());
    // By index, not a copy: a frame's copy of every handle cost more than the advancing.
    for (std::size_t i = 0, n = _sources.size(); i < n && i < _sources.size(); ++i)
        if (auto* s = _sources[i].Get()) s->Advance(dt, *_output);
    std::erase_if(_sources, [](const Ref<AudioSource>& r) { return !r.Get(); });
    std::erase_if(_listeners, [](const Ref<AudioListener>& r) { return !r.Get(); });
}

}  // namespace mg
