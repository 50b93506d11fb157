/*
 * Multiplies the step on the left of the rotation, which turns the object about world axes. The
 * speeds are degrees per physics step: 2 at 50 steps a second makes 100 degrees a second.
 */
#include "World/SimpleRotater.h"

#include "Platform/Core/Transform.h"
#include "Platform/SceneData/FieldVisitor.h"

void SimpleRotater::Visit(mg::FieldVisitor& v) {
    v("XSpeed", XSpeed);
    v("YSpeed", YSpeed);
    v("ZSpeed", ZSpeed);
}

void SimpleRotater::FixedUpdate() {
    transform().SetRotation(mg::Math::Euler({XSpeed, YSpeed, ZSpeed}) * transform().rotation());
}
