#pragma once

#include "Platform/Physics/Collider.h"

namespace mg {

/// A sphere about `center`; the largest axis of the object's scale scales its radius.
class SphereCollider : public Collider {
    MG_COMPONENT(SphereCollider)
public:
    void Visit(FieldVisitor& v) override;
    ColliderShape shape() const override;

    Vector3 center() const { return _center; }
    void SetCenter(const Vector3& center);
    float radius() const { return _radius; }
    /// [Limits: >= 0]
    void SetRadius(float radius);

private:
    Vector3 _center{0.f};
    float _radius = 0.5f;
};

}  // namespace mg
