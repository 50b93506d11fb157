/*
 * Hands the four vignette settings to a visitor, each under a fixed string key.
 */
#include "Platform/Rendering/Vignette.h"

#include "Platform/SceneData/FieldVisitor.h"

namespace mg {

void Vignette::Visit(FieldVisitor& v) {
    v("intensity", intensity);
    v("smoothness", smoothness);
    v("color", color);
    v("center", center);
}

}  // namespace mg
