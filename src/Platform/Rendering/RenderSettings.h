#pragma once

#include "Platform/Core/Color.h"
#include "Platform/Core/Component.h"

namespace mg {

/// The mood of a scene: the light that reaches everywhere and the fog that swallows distance.
/// One per scene; without one the renderer uses these same dark defaults.
class RenderSettings : public Component {
    MG_COMPONENT(RenderSettings)
public:
    /// Light every surface gets regardless of lamps; keep it low, the dark is the point.
    Color ambientColor{0.018f, 0.017f, 0.024f, 1.f};
    bool fog = true;
    /// What distant things fade into; also the colour of empty space.
    Color fogColor{0.006f, 0.006f, 0.009f, 1.f};
    /// Exponential fog: a surface d metres away keeps exp(-density * d) of its colour. [Limits: >= 0]
    float fogDensity = 0.09f;
    /// Scales all light before it is squeezed into the screen's range. [Limits: > 0]
    float exposure = 1.f;

    void Visit(FieldVisitor& v) override;
};

}  // namespace mg
