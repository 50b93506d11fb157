/*
 * Moves a knob by setting its horizontal anchors to the slider's position within its range.
 */
#include "Platform/UI/SliderHandle.h"

#include "Platform/Core/GameObject.h"
#include "Platform/UI/RectTransform.h"
#include "Platform/UI/Slider.h"

namespace mg {

void SliderHandle::Sync() {
    auto* rect = GetComponent<RectTransform>();
    auto* slider = gameObject().GetComponentInParent<Slider>();
    if (!rect || !slider) return;
    float t = Math::Clamp01(slider->normalizedValue());
    // Equal anchors keep the knob's width independent of its parent's.
    rect->anchorMin.x = rect->anchorMax.x = t;
}

}  // namespace mg
