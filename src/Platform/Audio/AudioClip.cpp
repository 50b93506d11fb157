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
    bool ok = false;
    if (bytes) {
        if (VorbisDecoder::IsOgg(*bytes))
            ok = VorbisDecoder::Decode(*bytes, clip->_pcm, error);
        else if (WavReader::IsWav(*bytes))
            ok = WavReader::Decode(*bytes, clip->_pcm, error);
        else
            error = "neither Ogg Vorbis nor WAV";
    }
    if (!ok) {
        Log::Error("AudioClip '" + path + "': " + error);
        clip->_pcm = PcmBuffer{};
        // Not cached: the file may appear later (a tool writing it), and each failure is worth a line.
        return clip;
    }
    Cache()[key] = clip;
    return clip;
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
