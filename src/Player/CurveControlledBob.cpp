/*
 * Turns speed and time into a camera position swaying on two sine waves around an origin. Setup
 * supplies that origin and the interval that scales progress; each DoHeadBob call then advances
 * both phases.
 */
#include "Player/CurveControlledBob.h"

#include <cmath>
#include <numbers>

#include "Platform/SceneData/FieldVisitor.h"

void CurveControlledBob::Visit(mg::FieldVisitor& v) {
    v("HorizontalBobRange", HorizontalBobRange);
    v("VerticalBobRange", VerticalBobRange);
    v("VerticaltoHorizontalRatio", VerticaltoHorizontalRatio);
}

void CurveControlledBob::Setup(const mg::Vector3& origin, float bobBaseInterval) {
    _origin = origin;
    _bobBaseInterval = bobBaseInterval > 0.f ? bobBaseInterval : 1.f;
}

mg::Vector3 CurveControlledBob::DoHeadBob(float speed, float dt) {
    // One cycle of the curve is two units long: a step to each side.
    auto curve = [](float t) { return std::sin(t * std::numbers::pi_v<float>); };
    const float x = _origin.x + curve(_cyclePositionX) * HorizontalBobRange;
    const float y = _origin.y + curve(_cyclePositionY) * VerticalBobRange;
    // Phases wrap at 2, a full sine period, so they stay small and precise without a visible jump.
    // At speed 5 and interval 5, the sideways phase gains 1 per second and repeats every two
    // seconds.
    _cyclePositionX = std::fmod(_cyclePositionX + speed * dt / _bobBaseInterval, 2.f);
    _cyclePositionY =
        std::fmod(_cyclePositionY + speed * dt / _bobBaseInterval * VerticaltoHorizontalRatio, 2.f);
    return {x, y, _origin.z};
}
