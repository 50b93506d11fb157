#pragma once

#include "Platform/Core/GameObject.h"
#include "Platform/Core/Math.h"
#include "Platform/Core/Ref.h"

namespace mg {

class Collider;

/// What a ray or a sweep hit.
struct RaycastHit {
    Ref<Collider> collider;
    Ref<GameObject> gameObject;
    /// World point of contact.
    Vector3 point{0.f};
    /// Unit surface normal at the point, facing the query.
    Vector3 normal{0.f};
    /// Distance travelled from the origin to the hit, world units.
    float distance = 0.f;

    /// The hit object's transform, or null once it is gone.
    Transform* transform() const;
};

}  // namespace mg
