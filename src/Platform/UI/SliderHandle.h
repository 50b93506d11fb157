#pragma once

#include "Platform/Core/Component.h"

namespace mg {

/// Put on a slider's knob: its anchors follow the slider's value along the slider's width, so
/// the knob sits where a finger would drag it.
class SliderHandle : public Component {
    MG_COMPONENT(SliderHandle)
public:
    void Visit(FieldVisitor&) override {}
    void OnEnable() override { Sync(); }
    void LateUpdate() override { Sync(); }

private:
    void Sync();
};

}  // namespace mg
