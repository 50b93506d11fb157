#pragma once

#include <vector>

#include "Platform/Core/Component.h"
#include "Platform/Core/Math.h"
#include "Platform/Physics/Bounds.h"
#include "Platform/Physics/ColliderShape.h"

namespace mg {

struct PhysicsBody;

/// A shape in the collision world. It blocks rays and character capsules, or, as a trigger,
/// reports what enters, stays in and leaves it. Its layer is its object's layer.
class Collider : public Component {
public:
    void Visit(FieldVisitor& v) override;

    bool isTrigger() const { return _isTrigger; }
    /// A trigger stops blocking rays and capsules and starts reporting overlaps.
    void SetIsTrigger(bool trigger);
    /// Static level geometry that the navigation mesh is built from.
    bool navigationStatic() const { return _navigationStatic; }
    void SetNavigationStatic(bool value) { _navigationStatic = value; }

    /// The local shape, before the transform's scale.
    virtual ColliderShape shape() const = 0;
    /// World axis-aligned box around the collider.
    Bounds bounds() const;
    /// Appends the collider's surface as world-space triangles.
    void AppendTriangles(std::vector<Vector3>& vertices, std::vector<int>& indices) const;
    /// True while it is in the collision world (enabled, active, and a world exists).
    bool inWorld() const { return _body != nullptr; }

    void OnEnable() final;
    void OnDisable() final;

protected:
    /// Call when a shape field changes at run time, so the collision world rebuilds it.
    void ShapeChanged();

private:
    friend class PhysicsWorld;
    PhysicsBody* _body = nullptr;
    bool _isTrigger = false;
    bool _navigationStatic = false;
};

}  // namespace mg
