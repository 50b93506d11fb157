#include "Platform/UI/Canvas.h"

#include <cmath>

#include "Platform/SceneData/FieldVisitor.h"

namespace mg {

void Canvas::Visit(FieldVisitor& v) {
    v("referenceResolution", referenceResolution);
    v("matchWidthOrHeight", matchWidthOrHeight);
    v("sortingOrder", sortingOrder);
}

float Canvas::ScaleFactor(const Vector2& screen) const {
    if (referenceResolution.x <= 0.f || referenceResolution.y <= 0.f || screen.x <= 0.f || screen.y <= 0.f)
        return 1.f;
    // Blend in log space so that halving one side and doubling the other cancels out.
    float lw = std::log2(screen.x / referenceResolution.x);
    float lh = std::log2(screen.y / referenceResolution.y);
    return std::exp2(lw + (lh - lw) * Math::Clamp01(matchWidthOrHeight));
}

Rect Canvas::RootRect(const Vector2& screen) const {
    float s = ScaleFactor(screen);
    return Rect{0.f, 0.f, screen.x / s, screen.y / s};
}

}  // namespace mg
