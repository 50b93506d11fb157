#pragma once

#include <string>
#include <vector>

#include "Platform/Core/Component.h"
#include "Platform/Core/Ref.h"
#include "UI/TouchControlPlacement.h"

namespace mg {
class GameObject;
}

/// Puts the play screen's touch controls where the player laid them out for this screen's
/// shape: when the screen starts, when the window changes shape and when the layout editor
/// closes.
class TouchLayoutApplier : public mg::Component {
    MG_COMPONENT(TouchLayoutApplier)
public:
    void Visit(mg::FieldVisitor& v) override;
    void Awake() override;
    void Start() override;
    void Update() override;

    /// Reads the stored layout for the current screen and places the controls.
    void Apply();

private:
    std::vector<mg::Ref<mg::GameObject>> _controls;

    std::vector<TouchControlPlacement> _placements;
    mg::Vector2 _appliedScreen{0.f};
};
