#pragma once

#include <functional>
#include <string>
#include <vector>

#include "Platform/Animation/Animation.h"
#include "Platform/Animation/Animator.h"
#include "Platform/Audio/AudioSource.h"
#include "Platform/Core/Ref.h"
#include "Platform/Core/Routine.h"

namespace mg {
class GameObject;
}

/// A component's companion: finds its object's animation, audio and collider parts and
/// plays them, runs delayed calls and makes noise.
class MonoHelper {
public:
    /// Binds to `from`: its own parts first, else the first among its children.
    void Init(mg::GameObject& from);

    /// A routine for the caller to start on its own component: waits `time` game seconds
    /// (paused at time scale 0), then calls `action` once.
    static mg::Routine Delay(std::function<void()> action, float time);

    void PlayAudio(const mg::AudioClipHandle& clip = nullptr);
    void PlayOneShotAudio(const mg::AudioClipHandle& clip);
    void PlayAudios();
    void StopAudio();
    void StopAudios();

    void PlayAnimation(const std::string& triggerName, bool triggerActive);
    void PlayAnimation(const std::string& triggerName);
    void PlayAnimation(const mg::AnimationClipHandle& animationClip);
    void ColliderEnable(bool enable);
    /// Blamed on the player, who passes it on to the enemy; nothing happens without a player.
    void MakeNoize();

    mg::Animator* animationController() const { return _animationController.Get(); }
    mg::Animation* animation() const { return _animation.Get(); }
    mg::AudioSource* audioSource() const { return _audioSource.Get(); }
    std::size_t audioSourceCount() const { return _audioSources.size(); }

private:
    mg::Ref<mg::Animator> _animationController;
    mg::Ref<mg::Animation> _animation;
    std::vector<mg::Ref<mg::AudioSource>> _audioSources;
    mg::Ref<mg::AudioSource> _audioSource;
    mg::Ref<mg::Component> _collider;
};
