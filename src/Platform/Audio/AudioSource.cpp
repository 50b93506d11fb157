/*
 * Keeps the clocks of one main voice and a list of one-shots, and passes each change on to the
 * audio output. Enabling registers the source with the audio system, whose per-frame Advance moves
 * the clocks, ends or wraps voices and sends fresh parameters. Whether something plays is judged
 * from these voices, not from the output, so a voice that got id 0 still runs its full length.
 * Play, PlayOneShot and SetTime start output voices; Stop, disabling and reaching the end release
 * them.
 */
#include "Platform/Audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "Platform/Audio/AudioMixer.h"
#include "Platform/Audio/AudioSystem.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Log.h"
#include "Platform/SceneData/FieldVisitor.h"

namespace mg {

void AudioSource::Visit(FieldVisitor& v) {
    v("clip", clip);
    v("outputAudioMixerGroup", outputAudioMixerGroup);
    v("volume", volume);
    v("pitch", pitch);
    v("loop", loop);
    v("playOnAwake", playOnAwake);
    v("mute", mute);
    v("spatialBlend", spatialBlend);
    v("minDistance", minDistance);
    v("maxDistance", maxDistance);
}

void AudioSource::OnEnable() {
    if (auto* system = AudioSystem::Current()) {
        system->Add(*this);
        _registered = true;
    }
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
    // Voices are released before the source leaves the system, because no Advance would end them
    // afterwards.
    Stop();
    if (_registered)
        if (auto* system = AudioSystem::Current()) system->Remove(*this);
    _registered = false;
}

AudioOutput* AudioSource::Output(const char* action) {
    auto* system = AudioSystem::Current();
    if (!system) {
        // Reported once per source, since the flag is not reset; a call while disabled warns each
        // time.
        if (!_reportedNoSystem)
            Log::Error("AudioSource on '" + transform().Path() + "': no audio system is installed");
        _reportedNoSystem = true;
        return nullptr;
    }
    if (!isActiveAndEnabled()) {
        Log::Warning("AudioSource on '" + transform().Path() + "' cannot " + action + " while disabled");
        return nullptr;
    }
    return &system->output();
}

float AudioSource::EffectiveVolume() const {
    if (mute) return 0.f;
    float g = Math::Clamp01(volume);
    if (outputAudioMixerGroup) g *= outputAudioMixerGroup->effectiveGain();
    return g;
}

AudioVoiceParams AudioSource::Params(const Voice& v) const {
    AudioVoiceParams p;
    p.gain = EffectiveVolume() * std::max(0.f, v.volumeScale);
    p.pitch = pitch;
    // A one-shot ignores the source's loop setting, as it has to end by its own clock.
    p.loop = !v.oneShot && loop;
    p.spatial = spatialBlend > 0.f;
    p.position = transform().position();
    p.minDistance = minDistance;
    p.maxDistance = maxDistance;
    return p;
}

void AudioSource::StopMain() {
    if (!_main) return;
    if (auto* system = AudioSystem::Current(); system && _main->id) system->output().Stop(_main->id);
    _main.reset();
}

void AudioSource::Play() {
    // Raised before the output is looked up, so handlers hear of the clip even with no audio
    // system. They run before the previous voice is stopped.
    if (clip && !clip->empty() && isActiveAndEnabled()) onPlay.Invoke(clip);
    AudioOutput* out = Output("play");
    if (!out) return;
    StopMain();
    // Play lifts a pause. The one-shots were paused along with the clip, so they have to be
    // resumed here too.
    if (_paused) {
        _paused = false;
        for (auto& v : _oneShots)
            out->SetPaused(v.id, false);
    }
    // The stored time is used up by one Play: after SetTime(3) on a stopped source this call
    // starts at 3 s and the next at 0. A start at or past the clip's end plays nothing.
    double start = std::exchange(_startAt, 0.0);
    if (!clip || clip->empty() || start >= clip->length()) return;
    Voice v{clip, start, 1.f, false, 0};
    v.id = out->Start(clip, start, Params(v));
    _main = std::move(v);
}

void AudioSource::Stop() {
    StopMain();
    if (auto* system = AudioSystem::Current())
        for (auto& v : _oneShots)
            system->output().Stop(v.id);
    _oneShots.clear();
    _paused = false;
    _startAt = 0.0;
}

void AudioSource::Pause() {
    if (_paused) return;
    _paused = true;
    if (auto* system = AudioSystem::Current()) {
        if (_main) system->output().SetPaused(_main->id, true);
        for (auto& v : _oneShots)
            system->output().SetPaused(v.id, true);
    }
}

void AudioSource::UnPause() {
    if (!_paused) return;
    _paused = false;
    if (auto* system = AudioSystem::Current()) {
        if (_main) system->output().SetPaused(_main->id, false);
        for (auto& v : _oneShots)
            system->output().SetPaused(v.id, false);
    }
}

void AudioSource::PlayOneShot(const AudioClipHandle& oneShot, float volumeScale) {
    if (oneShot && !oneShot->empty() && isActiveAndEnabled()) onPlay.Invoke(oneShot);
    AudioOutput* out = Output("play a one-shot");
    if (!out || !oneShot || oneShot->empty()) return;
    Voice v{oneShot, 0.0, volumeScale, true, 0};
    v.id = out->Start(oneShot, 0.0, Params(v));
    // A one-shot begun during a pause is held at its start until UnPause or Play releases it.
    if (_paused) out->SetPaused(v.id, true);
    _oneShots.push_back(std::move(v));
}

bool AudioSource::isPlaying() const {
    return !_paused && (_main || !_oneShots.empty());
}

double AudioSource::time() const {
    return _main ? _main->time : _startAt;
}

void AudioSource::SetTime(double seconds) {
    seconds = std::max(0.0, seconds);
    // With no main voice the time is only remembered for the next Play, and time() reports it
    // meanwhile.
    if (!_main) {
        _startAt = seconds;
        return;
    }
    auto* system = AudioSystem::Current();
    if (!system) return;
    // A device voice cannot jump, so it starts again at the new place.
    system->output().Stop(_main->id);
    _main->time = std::min(seconds, _main->clip->length());
    _main->id = system->output().Start(_main->clip, _main->time, Params(*_main));
    if (_paused) system->output().SetPaused(_main->id, true);
}

void AudioSource::Advance(double seconds, AudioOutput& output) {
    if (_paused) return;
    // A negative pitch counts as 0, so clocks never run backwards. At pitch 2 a step of 0.02 s
    // moves them 0.04 s.
    const double step = seconds * std::max(0.f, pitch);
    if (_main && _main->clip != clip) StopMain();  // a new clip set while playing silences the old one
    if (_main) {
        _main->time += step;
        const double length = _main->clip->length();
        if (_main->time >= length) {
            // The remainder keeps the overshoot: 10.03 s into a 10 s clip becomes 0.03 s. The
            // output voice is not restarted, as it loops by its own loop parameter.
            if (loop)
                _main->time = std::fmod(_main->time, length);
            else
                StopMain();
        }
    }
    // The output voice is stopped before its entry goes, because the id needed to stop it is lost
    // with the entry.
    std::erase_if(_oneShots, [&](Voice& v) {
        v.time += step;
        if (v.time < v.clip->length()) return false;
        output.Stop(v.id);
        return true;
    });
    // Sent after the ended voices are gone, so changes to volume, pitch or position reach just the
    // voices that go on.
    if (_main) output.Update(_main->id, Params(*_main));
    for (auto& v : _oneShots)
        output.Update(v.id, Params(v));
}

}  // namespace mg
