#pragma once

#include "Platform/Core/Component.h"
#include "Platform/Core/Math.h"
#include "Platform/Core/Ref.h"

namespace mg {
class RectTransform;
}

/// Drifts a screen element from one random point to the next around where it started.
class Random2DMovement : public mg::Component {
    MG_COMPONENT(Random2DMovement)
public:
    void Visit(mg::FieldVisitor& v) override;
    void Awake() override;
    void Update() override;

    mg::Vector2 Target() const { return _randomPoint; }
    /// The element's place: its anchored position on a canvas, else its local x and y.
    mg::Vector2 Position() const;

private:
    void SetPosition(const mg::Vector2& p);
    static mg::Vector2 InsideUnitCircle();

    float _speed = 2.f;
    float _sizeMultiplayer = 10.f;
    mg::Vector2 _offset{0.f};
    mg::Vector2 _startPoint{0.f};
    mg::Vector2 _randomPoint{0.f};
    mg::Ref<mg::RectTransform> _rect;
};
