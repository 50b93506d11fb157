#pragma once

#include <string>

#include "World/InvolveComponent.h"

/// A totem that shows its hidden figure once used with its item.
class InvolveTotem : public InvolveComponent {
    MG_COMPONENT(InvolveTotem)
public:
    void Visit(mg::FieldVisitor& v) override;
    void Awake() override;
    void Involve(bool makeNoize, Callback callback) override;

private:
    mg::Ref<mg::GameObject> _totem;
    std::string _animationTrigger = "Destroy";
    float _destroyDelay = 1.f;
};
