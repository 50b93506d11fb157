#pragma once

#include "Platform/Core/Math.h"

namespace mg {
class FieldVisitor;
}

/// The head's sway while walking: a figure of eight around the camera's rest position that
/// advances with the distance walked, two vertical bobs to one sideways sway.
class CurveControlledBob {
public:
    void Visit(mg::FieldVisitor& v);

    void Setup(const mg::Vector3& origin, float bobBaseInterval);
    /// One step of `speed` (units per second) over `dt` seconds; the camera's new local position.
    mg::Vector3 DoHeadBob(float speed, float dt);

    float HorizontalBobRange = 0.04f;
    float VerticalBobRange = 0.06f;
    float VerticaltoHorizontalRatio = 2.f;

private:
    mg::Vector3 _origin{0.f};
    float _bobBaseInterval = 1.f;
    float _cyclePositionX = 0.f;
    float _cyclePositionY = 0.f;
};
