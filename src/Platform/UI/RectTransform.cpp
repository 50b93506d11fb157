/*
 * Turns a widget's anchors, pivot, offset and size into a rectangle inside its parent's.
 */
#include "Platform/UI/RectTransform.h"

#include "Platform/Core/GameObject.h"
#include "Platform/SceneData/FieldVisitor.h"

namespace mg {

void RectTransform::Visit(FieldVisitor& v) {
    v("anchorMin", anchorMin);
    v("anchorMax", anchorMax);
    v("pivot", pivot);
    v("anchoredPosition", anchoredPosition);
    v("sizeDelta", sizeDelta);
}

// With the default fields, unit scale and a parent of 200 x 100 at 0,0, both anchors land on
// 100,50, the size is 100 x 100 and the result starts at 50,0.
Rect RectTransform::Compute(const Rect& parent) const {
    Vector2 pmin{parent.x, parent.y};
    Vector2 psize{parent.width, parent.height};
    Vector2 amin = pmin + psize * anchorMin;
    Vector2 amax = pmin + psize * anchorMax;
    Vector3 s = transform().localScale();
    Vector2 size = (amax - amin + sizeDelta) * Vector2(s.x, s.y);
    // Scale is left out here, so a scaled widget grows or shrinks around its pivot point.
    Vector2 pivotPoint = amin + (amax - amin) * pivot + anchoredPosition;
    Vector2 min = pivotPoint - size * pivot;
    return Rect{min.x, min.y, size.x, size.y};
}

void RectTransform::Stretch() {
    anchorMin = {0.f, 0.f};
    anchorMax = {1.f, 1.f};
    sizeDelta = {0.f, 0.f};
    anchoredPosition = {0.f, 0.f};
}

}  // namespace mg
