/*
 * Plays clips on an object through one AnimationState per clip name, holding its time, speed and
 * enabled flag. Play and Stop only change those states; the object is posed in Advance, which
 * moves each enabled state, samples it into a shared pose, applies the pose and then dispatches
 * the collected events. OnEnable registers with the current AnimationSystem, and OnDisable removes
 * the component and stops its states.
 */
#include "Platform/Animation/Animation.h"

#include <cmath>

#include "Platform/Animation/AnimationEventReceiver.h"
#include "Platform/Animation/AnimationPose.h"
#include "Platform/Animation/AnimationSystem.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Log.h"
#include "Platform/SceneData/FieldVisitor.h"

namespace mg {

void Animation::Visit(FieldVisitor& v) {
    v("clip", clip);
    v("clips", clips);
    v("playAutomatically", playAutomatically);
}

void Animation::OnEnable() {
    _autoPlayPending = true;
    if (auto* system = AnimationSystem::Current()) {
        system->Add(*this);
        _registered = true;
    } else if (!_reportedNoSystem) {
        _reportedNoSystem = true;
        Log::Error("Animation on '" + transform().Path() + "': no animation system is installed");
    }
}

void Animation::OnDisable() {
    if (_registered)
        if (auto* system = AnimationSystem::Current()) system->Remove(*this);
    _registered = false;
    _autoPlayPending = false;
    // Times are kept, so a later Play can resume a clip that was cut off midway.
    for (auto& s : _states)
        s->enabled = false;
}

void Animation::SyncStates() {
    auto ensure = [&](const AnimationClipHandle& c) {
        if (!c) return;
        // The first clip with a given name wins; a later one of the same name gets no state of its
        // own.
        for (auto& s : _states)
            if (s->_clip == c || s->name() == c->name()) return;
        // States are held by pointer, so one returned by GetState stays valid when the list grows.
        _states.push_back(std::make_unique<AnimationState>(c->name(), c));
    };
    ensure(clip);
    for (auto& c : clips)
        ensure(c);
}

void Animation::AddClip(AnimationClipHandle newClip) {
    if (!newClip) return;
    for (auto& c : clips)
        if (c == newClip) return;
    clips.push_back(std::move(newClip));
    SyncStates();
}

int Animation::GetClipCount() const {
    const_cast<Animation*>(this)->SyncStates();
    return static_cast<int>(_states.size());
}

AnimationState* Animation::GetState(std::string_view clipName) {
    SyncStates();
    for (auto& s : _states)
        if (s->name() == clipName) return s.get();
    return nullptr;
}

bool Animation::Play() {
    _autoPlayPending = false;
    if (!clip) return false;
    SyncStates();
    for (auto& s : _states)
        if (s->_clip == clip) return Play(s->name());
    return false;
}

bool Animation::Play(std::string_view clipName) {
    // An explicit request replaces the pending automatic start, even if the clip is not found.
    _autoPlayPending = false;
    AnimationState* state = GetState(clipName);
    if (!state) {
        Log::Warning("Animation on '" + transform().Path() + "' has no clip '" + std::string(clipName) + "'");
        return false;
    }
    for (auto& s : _states)
        if (s.get() != state) s->enabled = false;
    // A clip already at its far end starts over, others resume: with length 2 and speed 1, time 2
    // goes back to 0 but time 1 stays.
    if (state->speed >= 0.f && state->time >= state->length()) state->time = 0.f;
    if (state->speed < 0.f && state->time <= 0.f) state->time = state->length();
    state->enabled = true;
    state->_fresh = true;
    return true;
}

void Animation::Stop() {
    for (auto& s : _states) {
        s->enabled = false;
        s->time = 0.f;
    }
}

void Animation::Stop(std::string_view clipName) {
    if (AnimationState* s = GetState(clipName)) {
        s->enabled = false;
        s->time = 0.f;
    }
}

bool Animation::isPlaying() const {
    for (auto& s : _states)
        if (s->enabled) return true;
    return false;
}

bool Animation::IsPlaying(std::string_view clipName) const {
    for (auto& s : _states)
        if (s->name() == clipName) return s->enabled;
    return false;
}

void Animation::Advance(float dt) {
    // Automatic play waits for the first Advance after enabling, so a Play call in between takes
    // precedence.
    if (_autoPlayPending) {
        _autoPlayPending = false;
        if (playAutomatically) Play();
    }
    SyncStates();
    std::vector<const AnimationEvent*> events;
    std::vector<AnimationClipHandle> keep;  // handlers may drop clips from the list
    AnimationPose pose;
    for (auto& s : _states) {
        if (!s->enabled || !s->_clip) continue;
        const AnimationClip& c = *s->_clip;
        keep.push_back(s->_clip);
        const double pass = c.passLength();
        // Positions are counted in passes: with a pass of 2, time 1.5 and a step of 1, from is
        // 0.75 and to is 1.25, so a looping clip lands on time 0.5.
        double from = s->time / pass;
        double to = (s->time + static_cast<double>(dt) * s->speed) / pass;
        bool ended = false;
        if (s->loop && c.length() > 0.f) {
            if (to < 0.0) {
                // Running backwards past the start, both ends move up by whole passes to keep to
                // at or above zero: 0.25 to -0.25 becomes 1.25 to 0.75.
                double shift = std::ceil(-to);
                from += shift;
                to += shift;
            }
            c.CollectEvents(from, to, s->_fresh, true, events);
            s->time = static_cast<float>((to - std::floor(to)) * pass);
        } else {
            // A clip that does not loop, or has no length, is clamped to its ends and marked as
            // ended.
            double end = c.length() / pass;
            if (to >= end && s->speed >= 0.f) {
                to = end;
                ended = true;
            } else if (to <= 0.0 && s->speed <= 0.f) {
                to = 0.0;
                ended = true;
            }
            c.CollectEvents(from, to, s->_fresh, false, events);
            s->time = static_cast<float>(to * pass);
        }
        s->_fresh = false;
        c.Sample(transform(), s->time, 1.f, pose);
        // Switched off only after sampling, so the final pose is still applied.
        if (ended) s->enabled = false;
    }
    // Applied before the events go out, so handlers see the object in this step's pose.
    pose.Apply();
    for (const AnimationEvent* e : events) {
        AnimationEventReceiver::Dispatch(gameObject(), *e, _reportedEvents);
        // A handler may destroy or disable this component; the remaining events are then dropped.
        if (!IsAlive() || IsDestroyRequested() || !isActiveAndEnabled()) break;
    }
}

}  // namespace mg
