/*
 * Copies the target's world position onto this object in each Update; rotation and scale are left
 * alone.
 */
#include "World/TransformSnap.h"

#include "Platform/Core/Transform.h"
#include "Platform/SceneData/FieldVisitor.h"

void TransformSnap::Visit(mg::FieldVisitor& v) {
    v("_target", _target);
}

void TransformSnap::Update() {
    if (auto* target = _target.Get()) transform().SetPosition(target->transform().position());
}
