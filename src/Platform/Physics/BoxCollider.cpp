/*
 * Keeps a box in local space and copies it into a ColliderShape on request.
 */
#include "Platform/Physics/BoxCollider.h"

#include "Platform/SceneData/FieldVisitor.h"

namespace mg {

void BoxCollider::Visit(FieldVisitor& v) {
    Collider::Visit(v);
    v("center", _center);
    v("size", _size);
    // Loading writes _size without going through SetSize, so the sign is dropped here too: -2
    // becomes 2.
    if (v.loading()) _size = glm::abs(_size);
}

ColliderShape BoxCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Box;
    s.center = _center;
    s.size = _size;
    return s;
}

void BoxCollider::SetCenter(const Vector3& center) {
    _center = center;
    ShapeChanged();
}

void BoxCollider::SetSize(const Vector3& size) {
    _size = glm::abs(size);
    ShapeChanged();
}

}  // namespace mg
