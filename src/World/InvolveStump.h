#pragma once

#include "World/InvolveComponent.h"

/// A stump that is simply cleared away.
class InvolveStump : public InvolveComponent {
    MG_COMPONENT(InvolveStump)
public:
    void Involve(bool makeNoize, Callback callback) override;
};
