/*
 * Hands the fields of one animation to the visitor by name.
 */
#include "Effects/SpriteAnimation.h"

#include "Platform/SceneData/FieldVisitor.h"

void SpriteAnimation::Visit(mg::FieldVisitor& v) {
    v("Name", Name);
    v("Frames", Frames);
    v("FPS", FPS);
    v("Delay", Delay);
    v("Loop", Loop);
}
