/*
 * Copies the slider's position within its range to the image's fill amount, doing nothing if
 * either component is absent.
 */
#include "Platform/UI/SliderFill.h"

#include "Platform/Core/GameObject.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/Slider.h"

namespace mg {

void SliderFill::Sync() {
    auto* image = GetComponent<Image>();
    auto* slider = gameObject().GetComponentInParent<Slider>();
    if (image && slider) image->fillAmount = Math::Clamp01(slider->normalizedValue());
}

}  // namespace mg
