/*
 * Enrols a listener with the current audio system while enabled; with no system, nothing happens.
 */
#include "Platform/Audio/AudioListener.h"

#include "Platform/Audio/AudioSystem.h"

namespace mg {

void AudioListener::OnEnable() {
    if (auto* system = AudioSystem::Current()) system->Add(*this);
}

void AudioListener::OnDisable() {
    if (auto* system = AudioSystem::Current()) system->Remove(*this);
}

}  // namespace mg
