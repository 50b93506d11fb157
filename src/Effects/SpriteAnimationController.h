#pragma once

#include <vector>

#include "Effects/AnimationState.h"
#include "Effects/SpriteAnimation.h"
#include "Platform/Core/Component.h"
#include "Platform/Core/Ref.h"

namespace mg {
class Image;
}

/// Plays its list of sprite animations on its image as a sequence: a one-shot hands over to
/// the next, a looping one repeats until stopped, and stopping it hands over too.
class SpriteAnimationController : public mg::Component {
    MG_COMPONENT(SpriteAnimationController)
public:
    void Visit(mg::FieldVisitor& v) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    /// The first animation of the list.
    void Play();
    void Play(const SpriteAnimation& spriteAnimation);
    void StopAnimating() { animationState = ::AnimationState::Stopping; }

    ::AnimationState State() const { return animationState; }
    int NextIndex() const { return nextIndex; }

    std::vector<SpriteAnimation> Animations;
    bool PlayOnAwake = false;

private:
    mg::Routine Animate(SpriteAnimation animation);

    mg::Ref<mg::Image> thisImage;
    ::AnimationState animationState = ::AnimationState::Wait;
    int nextIndex = 0;
};
