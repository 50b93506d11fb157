#pragma once

namespace mg {

class ComponentRegistry;
class Engine;

void RegisterAudioComponents(ComponentRegistry& registry);
/// Installs the audio system unless one is there: headless keeps time without a device;
/// otherwise OpenAL (the device named by $MAULGRIM_AUDIO_DEVICE, else the default), falling
/// back to headless with one warning when no device opens.
void InstallAudio(Engine& engine, bool headless);

}  // namespace mg
