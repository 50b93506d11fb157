#pragma once

#include "Platform/Core/Component.h"

namespace mg {

/// Put on a toggle's mark (a child with an image or text): the mark is drawn only while the
/// toggle above it is on, so a switch shows its state however it was set.
class ToggleGraphic : public Component {
    MG_COMPONENT(ToggleGraphic)
public:
    void Visit(FieldVisitor&) override {}
    void OnEnable() override { Sync(); }
    void LateUpdate() override { Sync(); }

private:
    void Sync();
};

}  // namespace mg
