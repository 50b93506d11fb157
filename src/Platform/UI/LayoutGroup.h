#pragma once

#include "Platform/Core/Component.h"

namespace mg {

/// Lines up the active children of its widget: side by side, centred (a strip of icons), or
/// one under the other from the top edge (a list). Children keep their own sizes; the group
/// only sets their anchors and positions along its axis, every frame, so added and removed
/// children close up at once.
class LayoutGroup : public Component {
    MG_COMPONENT(LayoutGroup)
public:
    /// False: a row centred in the group. True: a column from the top.
    bool vertical = false;
    /// Canvas units between neighbours. [Limits: >= 0]
    float spacing = 0.f;

    void Visit(FieldVisitor& v) override;
    void Start() override { Arrange(); }
    void LateUpdate() override { Arrange(); }
    void Arrange();
};

}  // namespace mg
