#pragma once

#include "Platform/Physics/Collider.h"

namespace mg {

/// A capsule about `center` along one local axis; `height` includes both caps.
class CapsuleCollider : public Collider {
    MG_COMPONENT(CapsuleCollider)
public:
    void Visit(FieldVisitor& v) override;
    ColliderShape shape() const override;

    Vector3 center() const { return _center; }
    void SetCenter(const Vector3& center);
    float radius() const { return _radius; }
    /// [Limits: >= 0]
    void SetRadius(float radius);
    float height() const { return _height; }
    /// [Limits: >= 0] a height below twice the radius makes a sphere.
    void SetHeight(float height);
    /// 0 = X, 1 = Y, 2 = Z.
    int direction() const { return _direction; }
    void SetDirection(int direction);

private:
    Vector3 _center{0.f};
    float _radius = 0.5f;
    float _height = 2.f;
    int _direction = 1;
};

}  // namespace mg
