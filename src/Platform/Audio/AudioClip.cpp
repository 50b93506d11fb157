#include "Platform/Audio/AudioClip.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <map>

#include "Platform/Audio/VorbisDecoder.h"
#include "Platform/Audio/WavReader.h"
#include "Platform/Core/Engine.h"
#include "Platform/Core/Log.h"
#include "Platform/Files/Files.h"

namespace mg {
namespace {

std::map<std::string, std::shared_ptr<const AudioClip>>& Cache() {
    static std::map<std::string, std::shared_ptr<const AudioClip>> cache;
    // Each run (each test's engine) starts without the last one's sounds in memory.
    static bool resetRegistered = [] {
        Engine::RegisterStaticReset([] { AudioClip::ClearCache(); });
        return true;
    }();
    (void)resetRegistered;
    return cache;
}

}  // namespace

void AudioClip::ClearCache() {
    Cache().clear();
}

std::shared_ptr<const AudioClip> AudioClip::Load(const std::string& path) {
    std::filesystem::path file(path);
    if (!file.is_absolute()) file = Files::ContentPath() / file;
    std::string key = file.lexically_normal().string();
    if (auto it = Cache().find(key); it != Cache().end()) return it->second;

    auto clip = std::make_shared<AudioClip>();
    clip->_name = file.stem().string();
    clip->_path = path;
    std::string error;
    auto bytes = Files::ReadFile(file, &error);
    if (bytes) {
        clip->_ogg = VorbisDecoder::IsOgg(*bytes);
        if (!clip->_ogg && !WavReader::IsWav(*bytes)) error = "neither Ogg Vorbis nor WAV";
    }
    if (!bytes || !error.empty() || bytes->empty()) {
        if (error.empty()) error = "the file is empty";
        Log::Error("AudioClip '" + path + "': " + error);
        // Not cached: the file may appear later (a tool writing it), and each failure is worth a line.
        return clip;
    }
    clip->_encoded = std::move(*bytes);
    Cache()[key] = clip;
    return clip;
}

void AudioClip::Decode() const {
    std::string error;
    bool ok = _ogg ? VorbisDecoder::Decode(_encoded, _pcm, error) : WavReader::Decode(_encoded, _pcm, error);
    _encoded.clear();
    _encoded.shrink_to_fit();
    if (ok) return;
    // A broken file stays cached as silence: one line for it, not one per play.
    Log::Error("AudioClip '" + _path + "': " + error);
    _pcm = PcmBuffer{};
}

std::shared_ptr<const AudioClip> AudioClip::FromPcm(std::string name, PcmBuffer pcm) {
    auto clip = std::make_shared<AudioClip>();
    clip->_name = std::move(name);
    clip->_pcm = std::move(pcm);
    return clip;
}

void FieldCodec<AudioClipHandle>::Save(const AudioClipHandle& clip, Json& out) {
    if (!clip)
        out = nullptr;
    else
        out = clip->path().empty() ? clip->name() : clip->path();
}

void FieldCodec<AudioClipHandle>::Load(const Json& j, AudioClipHandle& clip, FieldVisitor& v) {
    if (j.is_null())
        clip.reset();
    else if (j.is_string())
        clip = AudioClip::Load(j.get<std::string>());
    else
        v.Error("expected a sound path or null, got " + detail::Describe(j));
}

}  // namespace mg
