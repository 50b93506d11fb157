#pragma once

#include "Platform/Physics/Collider.h"

namespace mg {

/// A box about `center` in the object's local space.
class BoxCollider : public Collider {
    MG_COMPONENT(BoxCollider)
public:
    void Visit(FieldVisitor& v) override;
    ColliderShape shape() const override;

    Vector3 center() const { return _center; }
    void SetCenter(const Vector3& center);
    Vector3 size() const { return _size; }
    /// [Limits: >= 0 on each axis]
    void SetSize(const Vector3& size);

private:
    Vector3 _center{0.f};
    Vector3 _size{1.f};
};

}  // namespace mg
