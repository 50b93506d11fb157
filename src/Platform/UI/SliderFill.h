#pragma once

#include "Platform/Core/Component.h"

namespace mg {

/// Put on a slider's fill image: the image shows as much of itself as the slider's value is of
/// its range, so a progress bar grows from the left as the value rises.
class SliderFill : public Component {
    MG_COMPONENT(SliderFill)
public:
    void Visit(FieldVisitor&) override {}
    void OnEnable() override { Sync(); }
    void LateUpdate() override { Sync(); }

private:
    void Sync();
};

}  // namespace mg
