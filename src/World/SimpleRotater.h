#pragma once

#include "Platform/Core/Component.h"

/// Turns by fixed degrees every physics step, in world space.
class SimpleRotater : public mg::Component {
    MG_COMPONENT(SimpleRotater)
public:
    void Visit(mg::FieldVisitor& v) override;
    void FixedUpdate() override;

    float XSpeed = 0.f;
    float YSpeed = 0.f;
    float ZSpeed = 0.f;
};
