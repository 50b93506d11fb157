#pragma once

#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/Animation/AnimationClip.h"
#include "Platform/Animation/AnimationState.h"
#include "Platform/Core/Component.h"

namespace mg {

/// Plays clips on its object directly, without a state machine (doors, lids, props). One clip
/// plays at a time; a clip that does not loop stops on its last pose (its first, backwards).
class Animation : public Component {
    MG_COMPONENT(Animation)
public:
    /// The clip Play() plays.
    AnimationClipHandle clip;
    std::vector<AnimationClipHandle> clips;
    /// Plays `clip` when the animation system first steps it after being enabled; switching
    /// this off in an Awake or Start is early enough.
    bool playAutomatically = true;

    void Visit(FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;

    /// Plays `clip` (added to the list when it is not there). False when there is none.
    bool Play();
    /// Stops the others and plays this one from where its state stands; a state already at the
    /// end it runs towards (the end forwards, the start backwards) starts over from the other end.
    bool Play(std::string_view clipName);
    /// Stops every clip and rewinds it.
    void Stop();
    void Stop(std::string_view clipName);
    bool isPlaying() const;
    bool IsPlaying(std::string_view clipName) const;
    /// The state of a clip by name, null when there is none.
    AnimationState* GetState(std::string_view clipName);
    AnimationState* operator[](std::string_view clipName) { return GetState(clipName); }
    void AddClip(AnimationClipHandle newClip);
    int GetClipCount() const;

    /// The animation system's step.
    void Advance(float dt);

private:
    void SyncStates();

    std::vector<std::unique_ptr<AnimationState>> _states;
    bool _autoPlayPending = false;
    bool _registered = false;
    bool _reportedNoSystem = false;
    std::set<std::string> _reportedEvents;
};

}  // namespace mg
