/*
 * Holds a sphere's centre and radius, passes them through the field visitor, and hands them out as
 * a ColliderShape.
 */
#include "Platform/Physics/SphereCollider.h"

#include <algorithm>

#include "Platform/SceneData/FieldVisitor.h"

namespace mg {

void SphereCollider::Visit(FieldVisitor& v) {
    Collider::Visit(v);
    v("center", _center);
    v("radius", _radius);
    // Loading writes the field directly, bypassing SetRadius, so its clamp is repeated: -2 becomes
    // 0.
    if (v.loading()) _radius = std::max(0.f, _radius);
}

ColliderShape SphereCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Sphere;
    s.center = _center;
    s.radius = _radius;
    return s;
}

void SphereCollider::SetCenter(const Vector3& center) {
    _center = center;
    ShapeChanged();
}

void SphereCollider::SetRadius(float radius) {
    _radius = std::max(0.f, radius);
    ShapeChanged();
}

}  // namespace mg
