/*
 * Treats playback as a clock in seconds and leaves pictures to the video system. Play resets the
 * clock and opens the clip, the system then calls Advance with real time, and reaching the length
 * raises loopPointReached. Sound is played from here only when it is routed to an audio source. A
 * clip that fails to open ends through the same event, so listeners need no separate path for
 * failure.
 */
#include "Platform/Video/VideoPlayer.h"

#include "Platform/Audio/AudioSource.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Log.h"
#include "Platform/Files/Files.h"
#include "Platform/SceneData/FieldVisitor.h"
#include "Platform/Video/VideoProbe.h"
#include "Platform/Video/VideoSoundTrack.h"
#include "Platform/Video/VideoSystem.h"

namespace mg {

void VideoPlayer::Visit(FieldVisitor& v) {
    v("clip", clip);
    v("playOnAwake", playOnAwake);
    v("isLooping", isLooping);
    v("audioOutputMode", audioOutputMode);
    v("controlledAudioTrackCount", controlledAudioTrackCount);
    v("_targetAudioSource", _targetAudioSource);
    v.State("_playing", _playing);
    v.State("_time", _time);
}

void VideoPlayer::OnEnable() {
    if (auto* s = VideoSystem::Current()) s->Add(*this);
    // Play sets the clock back to 0, so a player that is already playing is left as it is.
    if (playOnAwake && !_playing) Play();
}

void VideoPlayer::OnDisable() {
    if (auto* s = VideoSystem::Current()) s->Remove(*this);
    StopSound();
    _playing = false;
}

void VideoPlayer::SetTargetAudioSource(std::uint16_t track, AudioSource* source) {
    if (track == 0) _targetAudioSource.Reset(source);
}

AudioSource* VideoPlayer::GetTargetAudioSource(std::uint16_t track) const {
    return track == 0 ? _targetAudioSource.Get() : nullptr;
}

void VideoPlayer::PlaySound() {
    if (audioOutputMode != VideoAudioOutputMode::AudioSource || controlledAudioTrackCount == 0) return;
    AudioSource* source = _targetAudioSource.Get();
    if (!source) return;
    // Decoded once a clip: the same source plays it again from memory.
    if (_soundOf != clip) {
        // Noted before decoding, so a clip without usable sound is tried, and warned about, once
        // and not at every Play.
        _soundOf = clip;
        std::string error;
        _sound = VideoSoundTrack::Decode(Files::ContentPath() / clip, clip, &error);
        if (!_sound) Log::Warning("VideoPlayer on '" + gameObject().name() + "' plays no sound: " + error);
    }
    if (!_sound) return;
    source->clip = _sound;
    source->loop = isLooping;
    source->Play();
}

void VideoPlayer::StopSound() {
    if (audioOutputMode != VideoAudioOutputMode::AudioSource) return;
    AudioSource* source = _targetAudioSource.Get();
    // The source may have been given another clip meanwhile. It is stopped only while it still
    // holds this video's sound.
    if (source && _sound && source->clip == _sound) source->Stop();
}

// The answer is kept for as long as the clip's name stays the same. A failed clip keeps length 0,
// so later calls return false without probing or logging again.
bool VideoPlayer::Open() {
    // A new clip on the same player (the story's language changed) is opened afresh.
    if (_opened && _openedClip == clip) return _length > 0.0;
    _opened = true;
    _openedClip = clip;
    _length = 0.0;
    std::string error;
    auto duration = VideoProbe::Duration(Files::ContentPath() / clip, &error);
    if (!duration) {
        Log::Error("VideoPlayer on '" + gameObject().name() + "': " + error);
        return false;
    }
    _length = *duration;
    // Called after the length is set, so a system can already read it.
    if (auto* s = VideoSystem::Current()) s->OnOpened(*this);
    return true;
}

void VideoPlayer::Play() {
    _time = 0.0;
    _playing = true;
    _ended = false;
    _endPending = false;
    if (Open()) {
        PlaySound();
        return;
    }
    // A broken clip must not strand the player on a black screen. Play runs from OnEnable, before
    // the listeners' Start, so the end is raised from the next frame; with no video system to
    // bring that frame, at once.
    _playing = false;
    _ended = true;
    if (VideoSystem::Current() && isActiveAndEnabled())
        _endPending = true;
    else
        loopPointReached.Invoke(*this);
}

Subscription VideoPlayer::OnEnd(std::function<void(VideoPlayer&)> handler) {
    Subscription s = loopPointReached.Subscribe(handler);
    // While the end is still pending, the handler just subscribed will get it from the next
    // Advance. Calling it here too would tell it twice.
    if (_ended && !_endPending) handler(*this);
    return s;
}

void VideoPlayer::Stop() {
    StopSound();
    _playing = false;
    _endPending = false;
    _time = 0.0;
}

void VideoPlayer::Advance(double seconds) {
    if (_endPending) {
        _endPending = false;
        loopPointReached.Invoke(*this);
        return;
    }
    if (!_playing) return;
    _time += seconds;
    // With a length of 2.0 s and steps of 0.75 s, the third step reaches 2.25 and ends the round.
    // The margin lets a sum that rounding left just short of the length count as the end.
    if (_time + 1e-9 < _length) return;
    if (isLooping) {
        // The extra 0.25 s of that example is dropped. The next round starts at exactly 0.
        _time = 0.0;
    } else {
        _time = _length;
        _playing = false;
        _ended = true;
    }
    // Raised last, when all state is settled, so a handler can call Play or Stop without having it
    // overwritten here.
    loopPointReached.Invoke(*this);
}

}  // namespace mg
