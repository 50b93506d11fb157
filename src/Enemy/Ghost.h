#pragma once

#include <string>

#include "Platform/Core/Component.h"
#include "Platform/Core/Ref.h"

namespace mg {
class Animator;
}
class ShaderAlphaFadeing;

/// One figure of a ghost scene: it shows up, drifts through its animation and fades away.
class Ghost : public mg::Component {
    MG_COMPONENT(Ghost)
public:
    void Visit(mg::FieldVisitor& v) override;
    void Awake() override;

    /// Shown at alpha 0; after the motion delay its animation starts and it fades in.
    void SetInMotion();
    /// Fades out and is hidden once the fade is over.
    void StopMotion();
    void Disable();

private:
    mg::Routine Motion();
    mg::Routine Vanish();
    void SetAlpha(float alpha);

    mg::Ref<ShaderAlphaFadeing> _alphaFadeing;
    mg::Ref<mg::Animator> _animationController;
    std::string _animationStateName;
    float _fadeInTime = 1.f;
    float _fadeOutTime = 1.f;
    float _fadeAlpha = 0.6f;
    float _motionDelayTime = 0.f;
};
