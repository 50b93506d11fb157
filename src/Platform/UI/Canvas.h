#pragma once

#include "Platform/Core/Component.h"
#include "Platform/Core/Math.h"
#include "Platform/UI/RectTransform.h"

namespace mg {

/// Root of an interface tree, laid out at a reference resolution and scaled to the screen.
class Canvas : public Component {
    MG_COMPONENT(Canvas)
public:
    Vector2 referenceResolution{1920.f, 1080.f};
    /// 0 matches the width, 1 the height, between blends them.
    float matchWidthOrHeight = 0.5f;
    int sortingOrder = 0;

    void Visit(FieldVisitor& v) override;

    /// Canvas units to screen pixels.
    float ScaleFactor(const Vector2& screenSize) const;
    /// The canvas's own rectangle in canvas units.
    Rect RootRect(const Vector2& screenSize) const;
};

}  // namespace mg
