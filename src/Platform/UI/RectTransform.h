#pragma once

#include "Platform/Core/Component.h"
#include "Platform/Core/Math.h"

namespace mg {

/// A rectangle in canvas units: x, y of the bottom-left corner, width, height.
struct Rect {
    float x = 0.f, y = 0.f, width = 0.f, height = 0.f;
    bool Contains(const Vector2& p) const {
        return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
    }
    Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
};

/// Layout of an interface widget relative to its parent's rectangle.
class RectTransform : public Component {
    MG_COMPONENT(RectTransform)
public:
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition{0.f, 0.f};
    Vector2 sizeDelta{100.f, 100.f};

    void Visit(FieldVisitor& v) override;

    /// Rectangle in the canvas's reference units, given the parent's rectangle.
    Rect Compute(const Rect& parent) const;
    /// Stretches over the whole parent.
    void Stretch();
};

}  // namespace mg
