/*
 * Visits the base Graphic fields first, then adds the image's own.
 */
#include "Platform/UI/Image.h"

#include "Platform/SceneData/FieldVisitor.h"

namespace mg {

void Image::Visit(FieldVisitor& v) {
    Graphic::Visit(v);
    v("sprite", sprite);
    v("fillAmount", fillAmount);
    v("preserveAspect", preserveAspect);
}

}  // namespace mg
