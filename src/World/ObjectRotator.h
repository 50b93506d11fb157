#pragma once

#include "Platform/Core/Component.h"
#include "Platform/Core/Math.h"

/// A prop that keeps spinning about the chosen axes, each copy from its own random start.
class ObjectRotator : public mg::Component {
    MG_COMPONENT(ObjectRotator)
public:
    void Visit(mg::FieldVisitor& v) override;
    void Awake() override;
    void OnEnable() override;
    void LateUpdate() override;

    float rotationSpeed() const { return _rotationSpeed; }

private:
    mg::Vector3 Axes() const;

    float _rotationSpeed = 0.f;
    bool _randomizeStartRotation = true;
    bool _x = false;
    bool _y = false;
    bool _z = false;
};
