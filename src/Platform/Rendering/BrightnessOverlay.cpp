/*
 * Passes the overlay's fields, by name, to a visitor that can handle them.
 */
#include "Platform/Rendering/BrightnessOverlay.h"

#include "Platform/SceneData/FieldVisitor.h"

namespace mg {

void BrightnessOverlay::Visit(FieldVisitor& v) {
    v("intensity", intensity);
    v("blendMode", blendMode);
    v("texture", texture);
}

}  // namespace mg
