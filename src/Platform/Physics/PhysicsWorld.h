#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "Platform/Core/EngineSystem.h"
#include "Platform/Core/Math.h"
#include "Platform/Physics/PhysicsQuery.h"
#include "Platform/Physics/RaycastHit.h"

namespace mg {

class Collider;
class GameObject;

/// The collision world (no dynamics): keeps one collision object per enabled collider in step
/// with its transform, answers ray, sweep and overlap queries, and reports trigger overlaps at
/// each fixed step. Game code reaches it through Physics.
class PhysicsWorld : public EngineSystem {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    static PhysicsWorld* Current();
    /// Logs once per engine that colliders exist without a collision world.
    static void ReportMissing();

    void FixedStep(float) override;

    // Collider bookkeeping (Collider calls these).
    void Add(Collider& collider);
    /// Reports an exit for every overlap the collider was in, at once, while both sides are whole.
    void Remove(Collider& collider);
    void OnTriggerFlagChanged(Collider& collider);
    void OnShapeChanged(Collider& collider);

    /// Brings collision objects up to date with transforms that changed; cheap when nothing moved.
    void Sync();
    /// Finds this step's trigger overlaps and reports enter, stay and exit, in order of the pairs' ids.
    void UpdateTriggers();

    // Queries. One made on behalf of a collider (`self`: its own ground check, its own sweeps)
    // skips that collider and its object's other colliders before any shape is tested.

    /// Nearest hit along a ray. [Limits: maxDistance > 0; direction non-zero]
    bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
                 RaycastHit& hit, bool hitTriggers, const Collider* self = nullptr);
    /// Every hit along a ray, nearest first.
    std::vector<RaycastHit> RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                                       int layerMask, bool hitTriggers, const Collider* self = nullptr);
    /// A sphere swept along a direction; colliders it starts inside of are not reported.
    bool SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hit,
                    float maxDistance, int layerMask, bool hitTriggers, const Collider* self = nullptr);
    /// Colliders that overlap a sphere, ordered by id.
    std::vector<Collider*> OverlapSphere(const Vector3& center, float radius, int layerMask, bool hitTriggers,
                                         const Collider* self = nullptr);

    /// Sweeps an upright capsule (total `height`, centred on `center`) against non-trigger
    /// colliders. Surfaces it moves away from or along do not stop it.
    bool CapsuleCast(const Vector3& center, float radius, float height, const Vector3& direction,
                     float distance, const Collider* self, RaycastHit& hit);
    /// How far an upright capsule must move to leave the non-trigger colliders it overlaps.
    bool CapsulePenetration(const Vector3& center, float radius, float height, const Collider* self,
                            Vector3& push);

    /// Every query from now on is appended to `log` (null stops it); the log must outlive that.
    void SetQueryLog(std::vector<PhysicsQuery>* log);
    /// Queries asked since the world was made.
    std::uint64_t queryCount() const;
    /// Asks a logged query again against the world as it is now, neither counting nor logging it.
    /// True when it hit something.
    bool Replay(const PhysicsQuery& query);

    int colliderCount() const;
    /// Pairs currently overlapping (for tools and tests).
    int triggerPairCount() const;

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

}  // namespace mg
