#pragma once

#include <memory>

#include "Core/CrossSceneSingelton.h"
#include "Platform/Audio/AudioClip.h"
#include "Platform/Core/Ref.h"

namespace mg {
class AudioMixer;
class AudioSource;
}  // namespace mg

/// The game's two playback channels, music and effects, each into its own mixer, and the
/// stored levels and switches of both. Levels run 0..20 and reach the mixer as level − 20 dB.
class AudioController : public CrossSceneSingelton<AudioController> {
    MG_COMPONENT(AudioController)
public:
    static constexpr const char* _musicVolumeParam = "MusicVolume";
    static constexpr const char* _soundsVolumeParam = "SoundsVolume";
    static constexpr const char* _musicEnableParam = "MusicEnable";
    static constexpr const char* _soundsEnableParam = "SoundsEnable";
    /// The level a fresh profile starts at (0 dB).
    static constexpr float kDefaultVolume = 20.f;
    /// What a muted or zero-level group is set to.
    static constexpr float kMutedDb = -80.f;

    /// Loads both mixers, adds and routes both sources, applies (and stores) both levels, and
    /// mutes a channel whose switch is stored "OFF".
    void Awake() override;

    /// The stored level; 20 when nothing is stored.
    static float MusicVolume();
    static void StoreMusicVolume(float value);
    static float SoundsVolume();
    static void StoreSoundsVolume(float value);
    /// On when nothing is stored or "ON" is.
    static bool MusicEnable();
    static bool SoundsEnable();

    /// −80 dB for a level of 0 or below, else level − 20 dB; stores the level when `save`.
    void SetMusicVolume(float value, bool save);
    void SetSoundsVolume(float value, bool save);
    /// Stores the switch and sets the mixer to 0 dB (on) or −80 dB (off); the level is not restored.
    void SetMusicEnable(bool value);
    void SetSoundsEnable(bool value);

    void PlayMusic(const mg::AudioClipHandle& clip, bool loop, float volume);
    void StopMusic();
    /// Once, over whatever already sounds on the effects channel.
    void PlaySound(const mg::AudioClipHandle& clip);

    mg::AudioSource* MusicSource() const { return _musicSource.Get(); }
    mg::AudioSource* SoundSource() const { return _soundSource.Get(); }
    const std::shared_ptr<mg::AudioMixer>& MusicMixer() const { return _musicMixer; }
    const std::shared_ptr<mg::AudioMixer>& SoundsMixer() const { return _soundsMixer; }

private:
    mg::AudioSource* AddSource(const std::shared_ptr<mg::AudioMixer>& mixer);
    static void SetParam(const std::shared_ptr<mg::AudioMixer>& mixer, const char* name, float decibels);

    std::shared_ptr<mg::AudioMixer> _musicMixer;
    std::shared_ptr<mg::AudioMixer> _soundsMixer;
    mg::Ref<mg::AudioSource> _musicSource;
    mg::Ref<mg::AudioSource> _soundSource;
};
