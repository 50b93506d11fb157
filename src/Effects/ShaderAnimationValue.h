#pragma once

#include "Effects/ShaderKeyAnimation.h"

/// Runs a float property of the shared materials through its key values.
class ShaderAnimationValue : public ShaderKeyAnimation {
    MG_COMPONENT(ShaderAnimationValue)
public:
    /// Also zeroes the property, so the look goes back to plain.
    void Disable() override;

protected:
    void Apply(float value) override;
};
