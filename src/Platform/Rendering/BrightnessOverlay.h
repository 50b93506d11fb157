#pragma once

#include <string>

#include "Platform/Core/Component.h"
#include "Platform/SceneData/EnumTraits.h"

namespace mg {

/// How the overlay meets the rendered view.
enum class OverlayBlendMode { Additive, ScreenBlend, Multiply, Overlay, AlphaBlend };

/// A full-screen picture blended over the view of the camera it sits on; the brightness setting
/// drives its intensity. The component's enabled flag switches it.
class BrightnessOverlay : public Component {
    MG_COMPONENT(BrightnessOverlay)
public:
    float intensity = 1.f;
    OverlayBlendMode blendMode = OverlayBlendMode::Overlay;
    /// A picture under content/; empty means flat mid-grey.
    std::string texture;

    void Visit(FieldVisitor& v) override;
};

}  // namespace mg

MG_ENUM_NAMES(mg::OverlayBlendMode, {"Additive", mg::OverlayBlendMode::Additive},
              {"ScreenBlend", mg::OverlayBlendMode::ScreenBlend},
              {"Multiply", mg::OverlayBlendMode::Multiply}, {"Overlay", mg::OverlayBlendMode::Overlay},
              {"AlphaBlend", mg::OverlayBlendMode::AlphaBlend});
