/*
 * Writes the animated value to a float property of each collected renderer's material.
 */
#include "Effects/ShaderAnimationValue.h"

#include "Platform/Rendering/Material.h"
#include "Platform/Rendering/MeshRenderer.h"

void ShaderAnimationValue::Apply(float value) {
    for (auto& ref : renderers)
        if (auto* r = ref.Get(); r && r->material) r->material->SetFloat(propertyName, value);
}

void ShaderAnimationValue::Disable() {
    // The base only raises the flag that stops Update; without the zero below, the last value
    // would stay on the material.
    ShaderKeyAnimation::Disable();
    Apply(0.f);
}
