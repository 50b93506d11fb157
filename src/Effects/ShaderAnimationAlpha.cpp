/*
 * Writes the animated value into the alpha of the named colour on each collected renderer's
 * material, keeping red, green and blue as they were.
 */
#include "Effects/ShaderAnimationAlpha.h"

#include "Platform/Rendering/Material.h"
#include "Platform/Rendering/MeshRenderer.h"

void ShaderAnimationAlpha::Apply(float value) {
    for (auto& ref : renderers) {
        auto* r = ref.Get();
        if (!r || !r->material) continue;
        mg::Color c = r->material->GetColor(propertyName);
        c.a = value;
        r->material->SetColor(propertyName, c);
    }
}
