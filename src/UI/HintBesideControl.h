#pragma once

#include "Platform/Core/Component.h"
#include "Platform/Core/Math.h"
#include "Platform/Core/Ref.h"
#include "Platform/SceneData/EnumTraits.h"
#include "Platform/UI/RectTransform.h"

/// Where a hint bubble sits against its control.
enum class HintSide {
    Above,  // over the control (under it when there is no room), shifted toward the screen's middle
    Inner,  // beside the control on the side of the screen's middle (the other side without room)
};
MG_ENUM_NAMES(HintSide, {"Above", HintSide::Above}, {"Inner", HintSide::Inner});

/// Keeps a hint bubble next to the touch control it explains, wherever the player put that
/// control: measured where the control is drawn, through the screen, since the bubble may be on
/// another canvas. On the other half of the screen the bubble goes to the mirrored side; it never
/// leaves the screen.
class HintBesideControl : public mg::Component {
    MG_COMPONENT(HintBesideControl)
public:
    void Visit(mg::FieldVisitor& v) override;
    void OnEnable() override;
    void LateUpdate() override;

    /// Puts the bubble beside the control as it is drawn now.
    void Place();

private:
    mg::Ref<mg::RectTransform> _control;
    HintSide _side = HintSide::Inner;
    float _gap = 20.f;   // canvas units between the control's edge and the bubble's
    float _shift = 0.f;  // along the control's edge, toward the screen's middle (Above) or up (Inner)
};
