/*
 * Hands the scene's ambient light, fog and exposure values to a field visitor by name.
 */
#include "Platform/Rendering/RenderSettings.h"

#include "Platform/SceneData/FieldVisitor.h"

namespace mg {

void RenderSettings::Visit(FieldVisitor& v) {
    v("ambientColor", ambientColor);
    v("fog", fog);
    v("fogColor", fogColor);
    v("fogDensity", fogDensity);
    v("exposure", exposure);
}

}  // namespace mg
