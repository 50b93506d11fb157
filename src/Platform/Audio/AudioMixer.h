#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/Audio/AudioMixerGroup.h"
#include "Platform/SceneData/FieldVisitor.h"

namespace mg {

/// A tree of mixer groups with exposed parameters, loaded by resource path: "Mixers/Music"
/// reads content/audio/mixers/Music.json:
/// {"master": {"name": "Master", "volume": 0, "children": [{"name": "Music", "volume": -3}]},
///  "exposedParameters": [{"name": "MusicVolume", "group": "Master"}]}
/// An exposed parameter is the volume of one group, in decibels. One mixer per path is shared
/// by everyone who loads it, as settings made through it must reach every source.
class AudioMixer : public std::enable_shared_from_this<AudioMixer> {
public:
    /// "Mixers/<Name>" (content/audio/mixers/<Name>.json), a content path ending in .json, or an
    /// absolute path. Null when it cannot be read; the reason goes to `error` or to the log.
    static std::shared_ptr<AudioMixer> Load(const std::string& resourcePath, std::string* error = nullptr);
    static std::shared_ptr<AudioMixer> FromJson(const Json& document, std::string name,
                                                const std::string& where, std::string& error);
    /// Forgets the loaded mixers and their settings (each run starts afresh).
    static void ClearCache();

    AudioMixer() = default;
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    const std::string& name() const { return _name; }
    /// The resource path it was loaded by.
    const std::string& path() const { return _path; }
    std::shared_ptr<AudioMixerGroup> master();
    /// Groups whose path contains `subPath`, master first, then depth-first: "Master" gives
    /// every group, "Music" gives "Master/Music" and anything under it.
    std::vector<std::shared_ptr<AudioMixerGroup>> FindMatchingGroups(std::string_view subPath);
    /// The group with exactly this path, or null.
    std::shared_ptr<AudioMixerGroup> FindGroup(std::string_view path);

    /// Sets an exposed parameter in decibels. False (and a log line) for an unknown name.
    bool SetFloat(std::string_view name, float decibels);
    /// False for an unknown name, leaving `decibels` as it was.
    bool GetFloat(std::string_view name, float& decibels) const;
    /// Back to the volume in the mixer's file.
    bool ClearFloat(std::string_view name);
    std::vector<std::string> exposedParameters() const;

private:
    struct Exposed {
        std::string name;
        AudioMixerGroup* group;
        float authored;
    };
    std::shared_ptr<AudioMixerGroup> Share(AudioMixerGroup* group);
    bool ReadGroup(const Json& j, AudioMixerGroup* parent, const std::string& where, std::string& error);
    const Exposed* FindExposed(std::string_view name) const;

    std::string _name;
    std::string _path;
    std::vector<std::unique_ptr<AudioMixerGroup>> _groups;  // master first, depth-first
    std::vector<Exposed> _exposed;
};

/// Scene data routes a source as {"mixer": "Mixers/Effects", "group": "Master/Steps"}, or null.
template <>
struct FieldCodec<std::shared_ptr<AudioMixerGroup>> {
    static void Save(const std::shared_ptr<AudioMixerGroup>& g, Json& out);
    static void Load(const Json& j, std::shared_ptr<AudioMixerGroup>& g, FieldVisitor& v);
};

}  // namespace mg
