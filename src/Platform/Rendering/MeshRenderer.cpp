/*
 * Lists the surface fields for loading and saving, and finds the MeshFilter that supplies the
 * shape.
 */
#include "Platform/Rendering/MeshRenderer.h"

#include "Platform/Core/GameObject.h"
#include "Platform/Rendering/Material.h"
#include "Platform/Rendering/MeshFilter.h"
#include "Platform/SceneData/FieldVisitor.h"

namespace mg {

void MeshRenderer::Visit(FieldVisitor& v) {
    v("color", color);
    v("texture", texture);
    v("textureScale", textureScale);
    v("emission", emission);
    v("transparent", transparent);
    v("specular", specular);
    v("reflectivity", reflectivity);
    v("doubleSided", doubleSided);
    v("material", material);
}

MeshFilter* MeshRenderer::filter() {
    // Searched again as long as nothing is held, so a MeshFilter added later is still found.
    if (!_filter) _filter.Reset(gameObject().GetComponent<MeshFilter>());
    return _filter.Get();
}

}  // namespace mg
