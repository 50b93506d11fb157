/*
 * Renders voices through OpenAL. Start finds or builds a buffer for the clip, attaches a new AL
 * source to it and files the source under a fresh id, by which Update, SetPaused and Stop find it;
 * they ignore unknown ids. Voices of the same clip and channel layout share a buffer, which is
 * freed on a later Stop once nobody holds the clip. The AL calls need the context that Open makes
 * current, so the destructor gives it up only after deleting sources and buffers.
 */
#include "Platform/Audio/OpenALAudioOutput.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <map>
#include <vector>

#include "Platform/Core/Log.h"

namespace mg {
namespace {

// Our world is left-handed with +Z forward; OpenAL's is right-handed with -Z forward.
void ToAl(const Vector3& v, ALfloat* out) {
    // Only Z changes sign: (1, 2, 3) is handed over as (1, 2, -3).
    out[0] = v.x;
    out[1] = v.y;
    out[2] = -v.z;
}

}  // namespace

// Holds the AL handles, which it does not free by itself: Open does so when it fails, the output's
// destructor otherwise.
struct OpenALAudioOutput::State {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    struct Voice {
        ALuint source;
        AudioClipHandle clip;  // keeps the buffer's clip alive while it sounds
    };
    struct Buffer {
        // Weak, so that the cache does not keep a clip alive; its expiry marks the buffer as ready
        // to delete.
        std::weak_ptr<const AudioClip> clip;
        bool mono;
        ALuint buffer;
    };
    std::map<VoiceId, Voice> voices;
    std::vector<Buffer> buffers;
    VoiceId next = 1;
    bool reportedNoSource = false;

    ALuint BufferFor(const AudioClipHandle& clip, bool mono) {
        // Everything but stereo ends up mono, so a one-channel clip uses the same buffer for flat
        // and spatial voices, while a stereo clip may get one of each.
        mono = mono || clip->channels() != 2;
        for (auto& b : buffers)
            if (!b.clip.expired() && b.clip.lock() == clip && b.mono == mono) return b.buffer;
        std::vector<ALshort> data;
        const auto& samples = clip->samples();
        const std::size_t frames = clip->frames();
        const int channels = clip->channels();
        if (mono && channels > 1) {
            data.resize(frames);
            for (std::size_t f = 0; f < frames; ++f) {
                int sum = 0;
                for (int c = 0; c < channels; ++c)
                    sum += samples[f * channels + c];
                // The average stays within 16 bits where the sum might not: 30000 and 20000 give
                // 25000, not 50000.
                data[f] = static_cast<ALshort>(sum / channels);
            }
        } else {
            data.assign(samples.begin(), samples.end());
        }
        // Clears any earlier error, so the check below answers for these buffer calls alone.
        alGetError();
        ALuint buffer = 0;
        alGenBuffers(1, &buffer);
        alBufferData(buffer, mono ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16, data.data(),
                     static_cast<ALsizei>(data.size() * sizeof(ALshort)), clip->frequency());
        if (alGetError() != AL_NO_ERROR) {
            if (alIsBuffer(buffer)) alDeleteBuffers(1, &buffer);
            Log::Error("OpenAL: cannot hold the sound of '" + clip->name() + "'");
            return 0;
        }
        buffers.push_back(Buffer{clip, mono, buffer});
        return buffer;
    }

    void DropUnusedBuffers() {
        std::erase_if(buffers, [](Buffer& b) {
            if (!b.clip.expired()) return false;
            alDeleteBuffers(1, &b.buffer);
            return true;
        });
    }

    static void Apply(ALuint source, const AudioVoiceParams& p) {
        alSourcef(source, AL_GAIN, std::max(0.f, p.gain));
        // AL requires a pitch above zero, so a source pitch of 0 is sent as 0.01.
        alSourcef(source, AL_PITCH, std::max(0.01f, p.pitch));
        alSourcei(source, AL_LOOPING, p.loop ? AL_TRUE : AL_FALSE);
        // Both branches set the relative flag, position and rolloff, so an update can switch a
        // voice either way without leftovers from the other mode.
        if (p.spatial) {
            ALfloat pos[3];
            ToAl(p.position, pos);
            alSourcei(source, AL_SOURCE_RELATIVE, AL_FALSE);
            alSourcefv(source, AL_POSITION, pos);
            alSourcef(source, AL_REFERENCE_DISTANCE, std::max(0.01f, p.minDistance));
            alSourcef(source, AL_MAX_DISTANCE, std::max(p.minDistance, p.maxDistance));
            alSourcef(source, AL_ROLLOFF_FACTOR, 1.f);
        } else {
            const ALfloat zero[3] = {0.f, 0.f, 0.f};
            // Sitting at zero offset from the listener with no rolloff, the sound keeps its level
            // wherever the listener goes.
            alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
            alSourcefv(source, AL_POSITION, zero);
            alSourcef(source, AL_ROLLOFF_FACTOR, 0.f);
        }
    }
};

OpenALAudioOutput::OpenALAudioOutput(std::unique_ptr<State> state) : _state(std::move(state)) {}

std::unique_ptr<OpenALAudioOutput> OpenALAudioOutput::Open(const std::string& device, std::string& error) {
    auto state = std::make_unique<State>();
    // A null name asks OpenAL for the default device.
    state->device = alcOpenDevice(device.empty() ? nullptr : device.c_str());
    if (!state->device) {
        error = device.empty() ? "no OpenAL device could be opened"
                               : "OpenAL device '" + device + "' could not be opened";
        return nullptr;
    }
    state->context = alcCreateContext(state->device, nullptr);
    if (!state->context || !alcMakeContextCurrent(state->context)) {
        // The context belongs to the device, so it is destroyed before the device is closed.
        if (state->context) alcDestroyContext(state->context);
        alcCloseDevice(state->device);
        error = "the OpenAL device gave no context";
        return nullptr;
    }
    // Gain falls as minDistance over distance: with a minDistance of 1, a sound 4 units away plays
    // at a quarter. Nearer than minDistance it gets no louder, and beyond maxDistance no quieter.
    alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
    return std::unique_ptr<OpenALAudioOutput>(new OpenALAudioOutput(std::move(state)));
}

OpenALAudioOutput::~OpenALAudioOutput() {
    // Sources go first, since AL refuses to delete a buffer that is still attached to one.
    for (auto& [id, v] : _state->voices) {
        alSourceStop(v.source);
        alDeleteSources(1, &v.source);
    }
    _state->voices.clear();
    for (auto& b : _state->buffers)
        alDeleteBuffers(1, &b.buffer);
    _state->buffers.clear();
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(_state->context);
    alcCloseDevice(_state->device);
}

AudioOutput::VoiceId OpenALAudioOutput::Start(const AudioClipHandle& clip, double offset,
                                              const AudioVoiceParams& params) {
    if (!clip || clip->empty()) return 0;
    ALuint buffer = _state->BufferFor(clip, params.spatial);
    if (!buffer) return 0;
    alGetError();
    ALuint source = 0;
    alGenSources(1, &source);
    if (alGetError() != AL_NO_ERROR) {
        // Every AL source is busy; this sound is dropped, as a full mixer would drop it.
        if (!_state->reportedNoSource) Log::Warning("OpenAL: out of sources; some sounds are dropped");
        _state->reportedNoSource = true;
        return 0;
    }
    alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
    // AL caps a source at gain 1 by default, which would undo a mixer group's boost. With 8, a
    // group at +12 dB (about 4) passes whole, while +20 dB (10) is held to 8.
    alSourcef(source, AL_MAX_GAIN, 8.f);
    State::Apply(source, params);
    // The offset applies to the attached buffer, so it follows AL_BUFFER; set before playing, it
    // keeps the clip's opening from being heard.
    if (offset > 0.0) alSourcef(source, AL_SEC_OFFSET, static_cast<ALfloat>(offset));
    alSourcePlay(source);
    VoiceId id = _state->next++;
    _state->voices[id] = State::Voice{source, clip};
    return id;
}

void OpenALAudioOutput::Update(VoiceId voice, const AudioVoiceParams& params) {
    auto it = _state->voices.find(voice);
    if (it != _state->voices.end()) State::Apply(it->second.source, params);
}

void OpenALAudioOutput::SetPaused(VoiceId voice, bool paused) {
    auto it = _state->voices.find(voice);
    if (it == _state->voices.end()) return;
    // Playing a paused AL source resumes it where it was paused.
    if (paused)
        alSourcePause(it->second.source);
    else
        alSourcePlay(it->second.source);
}

void OpenALAudioOutput::Stop(VoiceId voice) {
    auto it = _state->voices.find(voice);
    if (it == _state->voices.end()) return;
    alSourceStop(it->second.source);
    alSourcei(it->second.source, AL_BUFFER, 0);
    alDeleteSources(1, &it->second.source);
    // Erasing the voice lets go of its clip handle. It has to come before the sweep, or a clip
    // held by this voice alone would not yet count as expired.
    _state->voices.erase(it);
    _state->DropUnusedBuffers();
}

void OpenALAudioOutput::SetListener(const Vector3& position, const Quaternion& rotation) {
    ALfloat pos[3];
    ToAl(position, pos);
    // AL takes the orientation as six floats, the forward vector followed by the up vector.
    ALfloat orientation[6];
    ToAl(rotation * Math::Forward(), orientation);
    ToAl(rotation * Math::Up(), orientation + 3);
    alListenerfv(AL_POSITION, pos);
    alListenerfv(AL_ORIENTATION, orientation);
}

int OpenALAudioOutput::activeVoices() const {
    // A voice whose sound has run out still counts until Stop is called for it.
    return static_cast<int>(_state->voices.size());
}

}  // namespace mg
