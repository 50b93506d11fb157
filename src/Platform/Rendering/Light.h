#pragma once

#include "Platform/Core/Color.h"
#include "Platform/Core/Component.h"
#include "Platform/SceneData/EnumTraits.h"

namespace mg {

enum class LightType { Point, Spot };

/// A light that lights surfaces within its range. A spot shines along the object's forward
/// direction (the player's lamp is one under the camera). Switch it with the component's
/// enabled flag or its object's active flag.
class Light : public Component {
    MG_COMPONENT(Light)
public:
    /// Scene data calls it "lightType".
    LightType type = LightType::Point;
    /// A warm bulb by default.
    Color color{1.f, 0.78f, 0.52f, 1.f};
    /// Multiplies the colour. [Limits: >= 0]
    float intensity = 1.f;
    /// Metres; nothing beyond it is lit. [Limits: > 0]
    float range = 6.f;
    /// Full cone angle of a spot in degrees. [Limits: 1..179]
    float spotAngle = 50.f;
    /// Share of the cone that fades to its edge: 0 hard, 1 soft from the centre. [Limits: 0..1]
    float spotBlend = 0.45f;
    /// How far the light dips while flickering: 0 steady, 1 down to black. [Limits: 0..1]
    float flickerAmount = 0.f;
    /// Dips per second, roughly.
    float flickerSpeed = 6.f;

    void Visit(FieldVisitor& v) override;

    /// Intensity at a moment of game time, flicker included. Two lights with different names
    /// flicker out of step.
    float IntensityAt(double time) const;
};

}  // namespace mg

MG_ENUM_NAMES(mg::LightType, {"Point", mg::LightType::Point}, {"Spot", mg::LightType::Spot});
