#pragma once

#include "Platform/Core/Color.h"
#include "Platform/Core/Component.h"
#include "Platform/Core/Math.h"

namespace mg {

/// Darkens the edges of the view. The component's enabled flag switches it.
class Vignette : public Component {
    MG_COMPONENT(Vignette)
public:
    /// 0 (none) to 1 (edges fully covered).
    float intensity = 0.45f;
    /// 0 (hard edge) to 1 (soft).
    float smoothness = 0.2f;
    Color color = Color::Black();
    /// Centre in viewport units, (0.5, 0.5) is the middle of the screen.
    Vector2 center{0.5f, 0.5f};

    void Visit(FieldVisitor& v) override;
};

}  // namespace mg
