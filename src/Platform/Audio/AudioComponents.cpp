/*
 * Registers the audio component types with the registry and gives an engine its audio system,
 * choosing between a real output device and a silent one.
 */
#include "Platform/Audio/AudioComponents.h"

#include <cstdlib>

#include "Platform/Audio/AudioListener.h"
#include "Platform/Audio/AudioSource.h"
#include "Platform/Audio/AudioSystem.h"
#include "Platform/Audio/HeadlessAudioOutput.h"
#include "Platform/Audio/OpenALAudioOutput.h"
#include "Platform/Core/Engine.h"
#include "Platform/Core/Log.h"
#include "Platform/SceneData/ComponentRegistry.h"

namespace mg {

void RegisterAudioComponents(ComponentRegistry& registry) {
    registry.Register<AudioSource>();
    registry.Register<AudioListener>();
}

void InstallAudio(Engine& engine, bool headless) {
    // A second call leaves the first system and its output in place, whatever `headless` says.
    if (engine.GetSystem<AudioSystem>()) return;
    std::unique_ptr<AudioOutput> output;
    if (!headless) {
        std::string error;
        // MAULGRIM_AUDIO_DEVICE picks an output by its OpenAL name, for machines with several.
        const char* device = std::getenv("MAULGRIM_AUDIO_DEVICE");
        // getenv gives null for an unset variable, so that case becomes an empty name.
        output = OpenALAudioOutput::Open(device ? device : "", error);
        if (!output) Log::Warning("Audio: " + error + "; the game runs silent");
    }
    // Reached both when headless was asked for and when the device failed to open, so the system
    // gets an output either way.
    if (!output) output = std::make_unique<HeadlessAudioOutput>();
    engine.AddSystem(std::make_unique<AudioSystem>(std::move(output)));
}

}  // namespace mg
