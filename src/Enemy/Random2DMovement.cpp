/*
 * Moves the element at constant speed toward a random target and draws a new one on arrival. Awake
 * fixes the start point that later targets are measured from, so the drift never wanders off step
 * by step. Reading and writing the place both go through the same choice between anchored and
 * local position.
 */
#include "Enemy/Random2DMovement.h"

#include <cmath>

#include "Platform/Core/GameObject.h"
#include "Platform/Core/Random.h"
#include "Platform/Core/Time.h"
#include "Platform/Core/Transform.h"
#include "Platform/SceneData/FieldVisitor.h"
#include "Platform/UI/RectTransform.h"

namespace {
// Compared with a squared distance, so arrival means closer than about 0.32 units.
constexpr float kArrived = 0.1f;
}

void Random2DMovement::Visit(mg::FieldVisitor& v) {
    v("_speed", _speed);
    v("_sizeMultiplayer", _sizeMultiplayer);
    v("_offset", _offset);
    v.State("_startPoint", _startPoint);
    v.State("_randomPoint", _randomPoint);
}

// The square root evens out the spread: a draw of 0.25 gives radius 0.5, so a quarter of the
// points fall in the inner circle, which has a quarter of the area.
mg::Vector2 Random2DMovement::InsideUnitCircle() {
    // Uniform over the disc, not bunched at the centre.
    const float r = std::sqrt(mg::Random::Value());
    const float a = mg::Random::Range(0.f, 2.f * 3.14159265f);
    return {r * std::cos(a), r * std::sin(a)};
}

mg::Vector2 Random2DMovement::Position() const {
    if (auto* rect = _rect.Get()) return rect->anchoredPosition;
    const mg::Vector3 p = transform().localPosition();
    return {p.x, p.y};
}

void Random2DMovement::SetPosition(const mg::Vector2& p) {
    if (auto* rect = _rect.Get()) {
        rect->anchoredPosition = p;
        return;
    }
    transform().SetLocalPosition({p.x, p.y, 0.f});
}

void Random2DMovement::Awake() {
    _rect.Reset(GetComponent<mg::RectTransform>());
    _startPoint = Position();
    _randomPoint = _startPoint + InsideUnitCircle();
}

void Random2DMovement::Update() {
    const mg::Vector2 at = Position();
    const mg::Vector2 gap = _randomPoint - at;
    // The offset shifts the centre of the disc: with size 10 and offset (5, 0), targets lie from 5
    // left to 15 right of the start.
    if (gap.x * gap.x + gap.y * gap.y < kArrived)
        _randomPoint = _startPoint + InsideUnitCircle() * _sizeMultiplayer + _offset;
    const mg::Vector2 to = _randomPoint - at;
    const float length = std::sqrt(to.x * to.x + to.y * to.y);
    const float step = _speed * mg::Time::deltaTime();
    // Within one step of the target it lands exactly there instead of overshooting, which also
    // avoids dividing by a zero length.
    SetPosition(length <= step || length <= 0.f ? _randomPoint : at + to / length * step);
}
