#pragma once

#include <string>

#include "World/InvolveComponent.h"

/// A trap the player sets; the enemy walks into it on its own side.
class InvolveTrap : public InvolveComponent {
    MG_COMPONENT(InvolveTrap)
public:
    void Visit(mg::FieldVisitor& v) override;
    void Involve(bool makeNoize, Callback callback) override;

private:
    std::string _animationTrigger = "Close";
};
