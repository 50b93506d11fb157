/*
 * Forwards static query calls to the current PhysicsWorld, passing arguments and results through
 * unchanged. With no world, World() logs the lack and the query returns false or an empty list.
 */
#include "Platform/Physics/Physics.h"

#include "Platform/Physics/PhysicsWorld.h"

namespace mg {
namespace {
// Looks the world up on each call instead of caching it, so a world that is replaced or destroyed
// is noticed at once. ReportMissing keeps repeated calls from flooding the log.
PhysicsWorld* World() {
    PhysicsWorld* w = PhysicsWorld::Current();
    if (!w) PhysicsWorld::ReportMissing();
    return w;
}
}  // namespace

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
                      RaycastHit& hit, bool hitTriggers, const Collider* self) {
    PhysicsWorld* w = World();
    // With no world the call stops at the null test and `hit` keeps whatever the caller had in it.
    return w && w->Raycast(origin, direction, maxDistance, layerMask, hit, hitTriggers, self);
}

bool Physics::Raycast(const Ray& ray, float maxDistance, int layerMask, RaycastHit& hit, bool hitTriggers,
                      const Collider* self) {
    // Goes through the overload above, so the missing-world check stays in one place.
    return Raycast(ray.origin, ray.direction, maxDistance, layerMask, hit, hitTriggers, self);
}

std::vector<RaycastHit> Physics::RaycastAll(const Vector3& origin, const Vector3& direction,
                                            float maxDistance, int layerMask, bool hitTriggers,
                                            const Collider* self) {
    PhysicsWorld* w = World();
    return w ? w->RaycastAll(origin, direction, maxDistance, layerMask, hitTriggers, self)
             : std::vector<RaycastHit>{};
}

bool Physics::SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hit,
                         float maxDistance, int layerMask, bool hitTriggers, const Collider* self) {
    PhysicsWorld* w = World();
    return w && w->SphereCast(origin, radius, direction, hit, maxDistance, layerMask, hitTriggers, self);
}

std::vector<Collider*> Physics::OverlapSphere(const Vector3& center, float radius, int layerMask,
                                              bool hitTriggers, const Collider* self) {
    PhysicsWorld* w = World();
    return w ? w->OverlapSphere(center, radius, layerMask, hitTriggers, self) : std::vector<Collider*>{};
}

}  // namespace mg
