/*
 * Keeps two parallel channels, each a source routed into its own mixer, and sets loudness through
 * one mixer parameter per channel. That parameter's name is also the preferences key of the level.
 * Level and switch write the same parameter, so the last write decides what is heard; this is why
 * Awake applies the levels first and the mutes after them. Playback goes to the sources and does
 * not consult the switches.
 */
#include "Core/AudioController.h"

#include "Platform/Audio/AudioMixer.h"
#include "Platform/Audio/AudioSource.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Preferences/Preferences.h"

namespace {

// Shifts the level so that its top lands on 0 dB: 20 gives 0, 5 gives -15, and a level just above
// 0 gives almost -20. From there to 0 it is a jump down to -80, not a slide.
float LevelToDecibels(float value) {
    return value <= 0.f ? AudioController::kMutedDb : value - AudioController::kDefaultVolume;
}

// A missing key reads as on, but once a key exists only the exact text "ON" does.
bool SwitchOn(const char* key) {
    return !mg::Preferences::HasKey(key) || mg::Preferences::GetString(key) == "ON";
}

}  // namespace

void AudioController::Awake() {
    // A mixer that fails to load is logged by the loader; its channel then plays straight out.
    _musicMixer = mg::AudioMixer::Load("Mixers/Music");
    _soundsMixer = mg::AudioMixer::Load("Mixers/Effects");
    _musicSource.Reset(AddSource(_musicMixer));
    _soundSource.Reset(AddSource(_soundsMixer));
    // Stored back at once, so after the first start both levels are in the profile.
    SetMusicVolume(MusicVolume(), true);
    SetSoundsVolume(SoundsVolume(), true);
    // A stored "OFF" holds from the start, not only once the options window has been opened.
    if (!MusicEnable()) SetParam(_musicMixer, _musicVolumeParam, kMutedDb);
    if (!SoundsEnable()) SetParam(_soundsMixer, _soundsVolumeParam, kMutedDb);
}

mg::AudioSource* AudioController::AddSource(const std::shared_ptr<mg::AudioMixer>& mixer) {
    auto* source = gameObject().AddComponent<mg::AudioSource>();
    source->playOnAwake = false;
    if (mixer) {
        // The first matching group is taken; with no mixer or no match the source is still
        // returned, just unrouted.
        auto groups = mixer->FindMatchingGroups("Master");
        if (!groups.empty()) source->outputAudioMixerGroup = groups.front();
    }
    return source;
}

void AudioController::SetParam(const std::shared_ptr<mg::AudioMixer>& mixer, const char* name,
                               float decibels) {
    if (mixer) mixer->SetFloat(name, decibels);
}

float AudioController::MusicVolume() {
    return mg::Preferences::HasKey(_musicVolumeParam) ? mg::Preferences::GetFloat(_musicVolumeParam)
                                                      : kDefaultVolume;
}

void AudioController::StoreMusicVolume(float value) {
    mg::Preferences::SetFloat(_musicVolumeParam, value);
}

float AudioController::SoundsVolume() {
    return mg::Preferences::HasKey(_soundsVolumeParam) ? mg::Preferences::GetFloat(_soundsVolumeParam)
                                                       : kDefaultVolume;
}

void AudioController::StoreSoundsVolume(float value) {
    mg::Preferences::SetFloat(_soundsVolumeParam, value);
}

bool AudioController::MusicEnable() {
    return SwitchOn(_musicEnableParam);
}

bool AudioController::SoundsEnable() {
    return SwitchOn(_soundsEnableParam);
}

void AudioController::SetMusicVolume(float value, bool save) {
    SetParam(_musicMixer, _musicVolumeParam, LevelToDecibels(value));
    // Without saving, the mixer changes but MusicVolume() goes on returning the level stored
    // before.
    if (save) StoreMusicVolume(value);
}

void AudioController::SetSoundsVolume(float value, bool save) {
    SetParam(_soundsMixer, _soundsVolumeParam, LevelToDecibels(value));
    if (save) StoreSoundsVolume(value);
}

void AudioController::SetMusicEnable(bool value) {
    mg::Preferences::SetString(_musicEnableParam, value ? "ON" : "OFF");
    SetParam(_musicMixer, _musicVolumeParam, value ? 0.f : kMutedDb);
}

void AudioController::SetSoundsEnable(bool value) {
    mg::Preferences::SetString(_soundsEnableParam, value ? "ON" : "OFF");
    SetParam(_soundsMixer, _soundsVolumeParam, value ? 0.f : kMutedDb);
}

void AudioController::PlayMusic(const mg::AudioClipHandle& clip, bool loop, float volume) {
    auto* source = _musicSource.Get();
    if (!source) return;
    // This is the source's own volume, separate from the mixer level that SetMusicVolume sets.
    source->volume = volume;
    source->clip = clip;
    source->loop = loop;
    source->Play();
}

void AudioController::StopMusic() {
    if (auto* source = _musicSource.Get()) source->Stop();
}

void AudioController::PlaySound(const mg::AudioClipHandle& clip) {
    auto* source = _soundSource.Get();
    // An empty clip handle is skipped here, so callers may pass one.
    if (source && clip) source->PlayOneShot(clip);
}
