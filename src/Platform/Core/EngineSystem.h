#pragma once

namespace mg {

class Scene;

/// A service the frame loop drives (physics, input, animation, audio...).
/// Each hook runs at its fixed place in Engine::Frame.
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    /// Before anything else in the frame (input).
    virtual void BeginFrame() {}
    /// One fixed step of Time::fixedDeltaTime(), before components' FixedUpdate.
    virtual void FixedStep(float) {}
    /// After Update and the routines: animation, tweens, audio clocks.
    virtual void Animate(float) {}
    /// After the destroy queue and scene operations.
    virtual void EndFrame() {}
    /// A scene's objects are about to be destroyed.
    virtual void OnSceneUnloading(Scene&) {}
};

}  // namespace mg
