/*
 * Hands the text's fields to a visitor, after those of its Graphic base.
 */
#include "Platform/UI/Text.h"

#include "Platform/SceneData/FieldVisitor.h"

namespace mg {

void Text::Visit(FieldVisitor& v) {
    Graphic::Visit(v);
    v("text", text);
    v("font", font);
    v("fontSize", fontSize);
    v("alignment", alignment);
    v("bold", bold);
}

}  // namespace mg
