/*
 * Keeps a capsule in local space and copies it into a ColliderShape on request; a bad axis is
 * reported on loading but clamped by the setter.
 */
#include "Platform/Physics/CapsuleCollider.h"

#include <algorithm>

#include "Platform/SceneData/FieldVisitor.h"

namespace mg {

void CapsuleCollider::Visit(FieldVisitor& v) {
    Collider::Visit(v);
    v("center", _center);
    v("radius", _radius);
    v("height", _height);
    v("direction", _direction);
    if (v.loading()) {
        if (_direction < 0 || _direction > 2) v.Error("direction must be 0 (X), 1 (Y) or 2 (Z)");
        // With 0 as the first argument, a NaN also becomes 0, because the comparison inside
        // std::max is then false.
        _radius = std::max(0.f, _radius);
        _height = std::max(0.f, _height);
    }
}

ColliderShape CapsuleCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Capsule;
    s.center = _center;
    s.radius = _radius;
    s.height = _height;
    s.direction = _direction;
    return s;
}

void CapsuleCollider::SetCenter(const Vector3& center) {
    _center = center;
    ShapeChanged();
}

void CapsuleCollider::SetRadius(float radius) {
    _radius = std::max(0.f, radius);
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
    _height = std::max(0.f, height);
    ShapeChanged();
}

void CapsuleCollider::SetDirection(int direction) {
    // Snaps to the nearest valid axis: 5 becomes 2 (Z), -1 becomes 0 (X).
    _direction = std::clamp(direction, 0, 2);
    ShapeChanged();
}

}  // namespace mg
