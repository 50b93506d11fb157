/*
 * Passes the grain's strength and size, by name, to a visitor.
 */
#include "Platform/Rendering/FilmGrain.h"

#include "Platform/SceneData/FieldVisitor.h"

namespace mg {

void FilmGrain::Visit(FieldVisitor& v) {
    v("intensity", intensity);
    v("size", size);
}

}  // namespace mg
