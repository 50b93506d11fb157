/*
 * Runs an animation as a coroutine that puts its frames on the image and then starts the next in
 * the list. Coroutines meet only through animationState: a newcomer that finds InLoop sets
 * Stopping, the loop sees this before its next frame and sets Wait, and the newcomer goes on.
 * nextIndex is the entry OnEnable starts from.
 */
#include "Effects/SpriteAnimationController.h"

#include "Platform/Core/Log.h"
#include "Platform/SceneData/FieldVisitor.h"
#include "Platform/UI/Image.h"

void SpriteAnimationController::Visit(mg::FieldVisitor& v) {
    v("Animations", Animations);
    v("PlayOnAwake", PlayOnAwake);
    v.State("animationState", animationState);
    v.State("nextIndex", nextIndex);
}

void SpriteAnimationController::Awake() {
    thisImage.Reset(gameObject().GetComponent<mg::Image>());
    for (std::size_t i = 0; i < Animations.size(); ++i)
        if (Animations[i].Name.empty()) Animations[i].Name = std::to_string(i);
    if (PlayOnAwake) Play();
}

void SpriteAnimationController::OnEnable() {
    // The check also covers an empty list, where index 0 is out of range.
    if (nextIndex >= 0 && std::size_t(nextIndex) < Animations.size())
        StartRoutine(Animate(Animations[nextIndex]));
}

void SpriteAnimationController::OnDisable() {
    // A leftover InLoop or Stopping would make the Animate started by the next OnEnable wait for a
    // loop to answer.
    animationState = ::AnimationState::Wait;
}

void SpriteAnimationController::Play() {
    if (Animations.empty()) {
        mg::Log::Error("SpriteAnimationController on " + gameObject().name() + " has no animations");
        return;
    }
    Play(Animations.front());
}

void SpriteAnimationController::Play(const SpriteAnimation& spriteAnimation) {
    if (!isActiveAndEnabled()) return;
    StartRoutine(Animate(spriteAnimation));
}

// Taken by value: the coroutine keeps its own copy across its waits, whatever happens to the
// caller's animation.
mg::Routine SpriteAnimationController::Animate(SpriteAnimation animation) {
    if (animationState == ::AnimationState::InLoop) animationState = ::AnimationState::Stopping;
    while (animationState == ::AnimationState::Stopping)
        co_await mg::NextFrame();
    animationState = ::AnimationState::InProgress;
    co_await mg::Wait(animation.Delay);
    if (animation.Loop) animationState = ::AnimationState::InLoop;
    // 25 FPS gives 0.04 s a frame; 0 or less gives no wait instead of a division by zero.
    float frameTime = animation.FPS > 0 ? 1.f / float(animation.FPS) : 0.f;
    bool stopped = false;
    while (!stopped) {
        for (const auto& frame : animation.Frames) {
            if (animationState == ::AnimationState::Stopping) {
                stopped = true;
                break;
            }
            if (auto* image = thisImage.Get()) image->sprite = frame;
            co_await mg::Wait(frameTime);
        }
        // A one-shot is still InProgress here and ends after one pass. A loop without frames must
        // end too, because it would spin without ever reaching a co_await.
        if (animationState != ::AnimationState::InLoop || animation.Frames.empty()) stopped = true;
    }
    animationState = ::AnimationState::Wait;
    // With three animations and nextIndex 2, 3 < 3 fails and the sequence ends.
    if (std::size_t(nextIndex + 1) < Animations.size()) {
        ++nextIndex;
        StartRoutine(Animate(Animations[nextIndex]));
    }
}
