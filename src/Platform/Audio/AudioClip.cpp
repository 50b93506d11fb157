#include "Platform/Audio/AudioClip.h"

#include <nlohmann/json.hpp>

#include <condition_variable>
#include <deque>
#include <filesystem>
#include <map>
#include <thread>

#ifdef __linux__
#include <pthread.h>
#include <sys/resource.h>
#include <unistd.h>
#endif

#include "Platform/Audio/VorbisDecoder.h"
#include "Platform/Audio/WavReader.h"
#include "Platform/Core/Engine.h"
#include "Platform/Core/Log.h"
#include "Platform/Files/Files.h"

namespace mg {
namespace {

std::map<std::string, std::shared_ptr<const AudioClip>>& AudioClipCache() {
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

// Decodes the clips read at load one after another on a thread of its own, at the lowest
// priority, so it only uses time the game and the renderer leave.
class AudioClipDecoder {
public:
    static AudioClipDecoder& Get() {
        // Never destroyed: the thread may be inside a decode when the process exits, and
        // nothing of it may be torn down under it.
        static AudioClipDecoder* decoder = [] {
            auto* d = new AudioClipDecoder();
#ifdef __linux__
            // A fork (the kill tests, a tool) copies no helper thread: the child must not inherit a
            // lock the helper held, and starts its own helper if it asks for one.
            pthread_atfork([] { Get().LockForFork(); }, [] { Get().UnlockAfterFork(false); },
                           [] { Get().UnlockAfterFork(true); });
#endif
            return d;
        }();
        return *decoder;
    }
    void Queue(const std::shared_ptr<const AudioClip>& clip) {
        {
            std::lock_guard lock(_mutex);
            _queue.push_back(clip);
        }
        _wake.notify_one();
    }
    void Start() {
        std::lock_guard lock(_mutex);
        if (!_thread) _thread = std::make_unique<std::thread>([this] { Run(); });
    }

private:
    void Run() {
#ifdef __linux__
        setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), 19);
#endif
        for (;;) {
            std::shared_ptr<const AudioClip> clip;
            {
                std::unique_lock lock(_mutex);
                _wake.wait(lock, [this] { return !_queue.empty(); });
                clip = _queue.front().lock();
                _queue.pop_front();
            }
            // A clip the game let go of (a cache cleared between tests) is not worth decoding.
            // Held through the decode, so a fork never lands while a clip's own lock is taken.
            std::lock_guard busy(_busy);
            if (clip) clip->DecodeAside();
        }
    }

    void LockForFork() {
        _busy.lock();
        _mutex.lock();
    }
    void UnlockAfterFork(bool child) {
        // The thread object is forgotten, not joined: in the child no thread stands behind it.
        if (child) _forgotten = _thread.release();
        _mutex.unlock();
        _busy.unlock();
    }

    std::mutex _busy;
    std::mutex _mutex;
    std::condition_variable _wake;
    std::deque<std::weak_ptr<const AudioClip>> _queue;
    std::unique_ptr<std::thread> _thread;
    std::thread* _forgotten = nullptr;  // kept reachable, so a leak check in the child stays quiet
};

void AudioClip::DecodeInBackground() {
    AudioClipDecoder::Get().Start();
}

void AudioClip::DecodeAllNow() {
    for (const auto& [path, clip] : AudioClipCache())
        clip->Pcm();
}

void AudioClip::ClearCache() {
    AudioClipCache().clear();
}

std::shared_ptr<const AudioClip> AudioClip::Load(const std::string& path) {
    std::filesystem::path file(path);
    if (!file.is_absolute()) file = Files::ContentPath() / file;
    std::string key = file.lexically_normal().string();
    if (auto it = AudioClipCache().find(key); it != AudioClipCache().end()) return it->second;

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
    AudioClipCache()[key] = clip;
    AudioClipDecoder::Get().Queue(clip);
    return clip;
}

namespace {
bool DecodeBytes(const std::string& bytes, bool ogg, PcmBuffer& pcm, std::string& error) {
    bool ok = ogg ? VorbisDecoder::Decode(bytes, pcm, error) : WavReader::Decode(bytes, pcm, error);
    if (!ok) {
        pcm = PcmBuffer{};
        if (error.empty()) error = "cannot be decoded";
    }
    return ok;
}
}  // namespace

void AudioClip::DecodeHere() const {
    std::lock_guard lock(_mutex);
    if (_ready.load(std::memory_order_relaxed)) return;
    PcmBuffer pcm;
    std::string error;
    if (!_encoded.empty()) DecodeBytes(_encoded, _ogg, pcm, error);
    Publish(std::move(pcm), error);
}

void AudioClip::DecodeAside() const {
    std::string bytes;
    {
        std::lock_guard lock(_mutex);
        if (_ready.load(std::memory_order_relaxed) || _encoded.empty()) return;
        bytes = _encoded;
    }
    PcmBuffer pcm;
    std::string error;
    DecodeBytes(bytes, _ogg, pcm, error);
    std::lock_guard lock(_mutex);
    if (!_ready.load(std::memory_order_relaxed)) Publish(std::move(pcm), error);
}

// Under _mutex.
void AudioClip::Publish(PcmBuffer pcm, const std::string& error) const {
    _pcm = std::move(pcm);
    // A broken file stays cached as silence: one line for it, not one per play.
    _decodeError = error;
    _encoded.clear();
    _encoded.shrink_to_fit();
    _ready.store(true, std::memory_order_release);
}

void AudioClip::LogDecodeError() const {
    _errorLogged = true;
    Log::Error("AudioClip '" + _path + "': " + _decodeError);
}

std::shared_ptr<const AudioClip> AudioClip::FromPcm(std::string name, PcmBuffer pcm) {
    auto clip = std::make_shared<AudioClip>();
    clip->_name = std::move(name);
    clip->_pcm = std::move(pcm);
    clip->_ready = true;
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
