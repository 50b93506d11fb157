#pragma once

#include "Effects/ShaderKeyAnimation.h"

/// Pulses the alpha of a colour (the outline of a hinted object by default).
class ShaderAnimationAlpha : public ShaderKeyAnimation {
    MG_COMPONENT(ShaderAnimationAlpha)
public:
    ShaderAnimationAlpha() {
        propertyName = "_OutlineColor";
        floatValues = {0.f, 0.85f};
        time = 0.8f;
    }

protected:
    void Apply(float value) override;
};
