#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "Platform/Audio/PcmBuffer.h"
#include "Platform/SceneData/FieldVisitor.h"

namespace mg {

/// A sound decoded whole into memory (OGG Vorbis or WAV), shared by every source that plays it.
/// The file is read at Load and decoded by a low-priority helper thread once the game runs, so a
/// scene starts without waiting for its sounds and a first play does not stall a frame; a look at
/// the samples or length before the helper got to it decodes the clip there and then.
class AudioClip {
public:
    /// The clip at a content path ("sounds/door_open.ogg") or an absolute path, decoded once
    /// and cached. Never null: a file that is missing or unreadable logs one error naming the
    /// path and gives an empty clip, which plays as silence of length 0.
    static std::shared_ptr<const AudioClip> Load(const std::string& path);
    /// A clip made in code (generated tones, decoded video sound).
    static std::shared_ptr<const AudioClip> FromPcm(std::string name, PcmBuffer pcm);
    /// Starts the helper on the clips read so far and those to come; until then they wait, so
    /// the start of the game has every core to itself.
    static void DecodeInBackground();
    /// Decodes here every clip read so far that the helper has not got to: a benchmark that
    /// times frames well into a game, when the helper has long finished, starts from there.
    static void DecodeAllNow();
    /// Forgets the cache (tests that rewrite files).
    static void ClearCache();

    /// The file name without folder and extension, as the sound designers name clips.
    const std::string& name() const { return _name; }
    /// The path it was loaded by; empty for clips made in code.
    const std::string& path() const { return _path; }
    int channels() const { return Pcm().channels; }
    /// Samples per second.
    int frequency() const { return Pcm().sampleRate; }
    /// Sample frames (one sample per channel).
    std::size_t frames() const { return Pcm().frames(); }
    /// Seconds at pitch 1.
    double length() const {
        const PcmBuffer& pcm = Pcm();
        return pcm.sampleRate > 0 ? double(pcm.frames()) / pcm.sampleRate : 0.0;
    }
    bool empty() const { return frames() == 0; }
    const std::vector<std::int16_t>& samples() const { return Pcm().samples; }

private:
    std::string _name;
    std::string _path;
    // The file's bytes until the first decode.
    mutable std::string _encoded;
    bool _ogg = false;
    // Decoded and published once, by whichever thread gets there first; the game's thread never
    // waits for the helper's decode, only for the moment it takes to hand a result over.
    mutable std::mutex _mutex;
    mutable std::atomic<bool> _ready{false};
    mutable PcmBuffer _pcm;
    // Set by a failed decode on whichever thread; logged once on the game's thread.
    mutable std::string _decodeError;
    mutable bool _errorLogged = false;

    const PcmBuffer& Pcm() const {
        if (!_ready.load(std::memory_order_acquire)) DecodeHere();
        if (!_decodeError.empty() && !_errorLogged) LogDecodeError();
        return _pcm;
    }
    void DecodeHere() const;
    /// The helper's decode, on a copy of the bytes; dropped if the game's thread got there first.
    void DecodeAside() const;
    void Publish(PcmBuffer pcm, const std::string& error) const;
    void LogDecodeError() const;
    friend class AudioClipDecoder;
};

using AudioClipHandle = std::shared_ptr<const AudioClip>;

/// Scene data names clips by content path, or null for none.
template <>
struct FieldCodec<AudioClipHandle> {
    static void Save(const AudioClipHandle& clip, Json& out);
    static void Load(const Json& j, AudioClipHandle& clip, FieldVisitor& v);
};

}  // namespace mg
