#pragma once

#include <string>

#include "World/InvolveComponent.h"

/// Something in the way that breaks when used with its tool and then goes away.
class InvolveObstacle : public InvolveComponent {
    MG_COMPONENT(InvolveObstacle)
public:
    void Visit(mg::FieldVisitor& v) override;
    void Involve(bool makeNoize, Callback callback) override;

private:
    std::string _animationTrigger = "Destroy";
    float _destroyDelay = 1.f;
};
