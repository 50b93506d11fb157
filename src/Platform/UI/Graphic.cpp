/*
 * Visits the fields that graphics share, for derived classes to build on.
 */
#include "Platform/UI/Graphic.h"

#include "Platform/SceneData/FieldVisitor.h"

namespace mg {

void Graphic::Visit(FieldVisitor& v) {
    v("color", color);
    v("raycastTarget", raycastTarget);
}

}  // namespace mg
