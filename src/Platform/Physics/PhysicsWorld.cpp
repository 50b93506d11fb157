/*
 * Keeps a Bullet collision world in step with colliders and their transforms, answers ray, sweep
 * and overlap queries, and reports trigger enter, stay and exit. Each collider has a PhysicsBody,
 * which Bullet's objects point back to; it holds a Bullet shape and, except for meshes, an exact
 * primitive that rays and trigger tests prefer. Public queries are counted and logged, then Sync
 * runs, then the matching Impl method does the work. Nothing is simulated: objects are static, and
 * a fixed step only runs a trigger round, which compares the touching pairs with those of the
 * round before.
 */
#include "Platform/Physics/PhysicsWorld.h"

#include <btBulletCollisionCommon.h>

#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_map>

#include "Platform/Core/Engine.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Log.h"
#include "Platform/Physics/Collider.h"
#include "Platform/Physics/PrimitiveShape.h"
#include "Platform/Physics/TriangleMesh.h"

namespace mg {

namespace {

// Not owned. The first world constructed claims it, and that world's destructor clears it.
PhysicsWorld* g_currentPhysics = nullptr;
bool g_reportedMissing = false;
// Each engine (each run, each test) reports a missing system once.
const bool g_physicsResetRegistered = [] {
    Engine::RegisterStaticReset([] { g_reportedMissing = false; });
    return true;
}();

// Bullet keeps a thin shell of margin around convex shapes; boxes keep it inside their faces.
constexpr float kBoxMargin = 0.04f;
// Queries without a length still need a finite ray: past the world's box plus this much.
constexpr float kRayPastWorld = 1.f;
// Hits whose normal does not face the motion are surfaces we slide along or leave.
constexpr float kFacingEpsilon = 1e-4f;

btVector3 ToBt(const Vector3& v) {
    return {v.x, v.y, v.z};
}
Vector3 ToMg(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
// btQuaternion takes w last.
btQuaternion ToBt(const Quaternion& q) {
    return {q.x, q.y, q.z, q.w};
}

// The range test comes first because shifting an int by 32 or more, or by a negative count, is
// undefined. Layer 2 is in mask 4 but not in mask 3.
bool InMask(int layer, int mask) {
    return layer >= 0 && layer < 32 && (mask & (1 << layer)) != 0;
}

}  // namespace

/// One collider's collision object and what it was built from.
struct PhysicsBody {
    // One transform on the way from the body to its root, with the version it had when the pose
    // was last taken.
    struct Link {
        const Transform* transform;
        std::uint32_t version;
    };

    Collider* collider = nullptr;
    // The collider's instance id. It orders pairs and query results, so they do not depend on
    // memory addresses.
    std::uint64_t id = 0;
    // This body's place in Impl::bodies, which lets RemoveBody find it without a search.
    std::size_t index = 0;
    // The collider's flag as of the last AddToWorld. Filters read this copy, so changing the flag
    // takes effect only through a re-add.
    bool trigger = false;
    // Bullet, the watcher lists and the collider all keep pointers into this struct, so a body
    // must stay at one address for life.
    btCollisionObject object;
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btTriangleIndexVertexArray> meshArrays;
    // Already scaled. The Bullet mesh shape reads this list and meshIndices in place, so neither
    // may change or reallocate while that shape is in use.
    std::vector<btScalar> meshVertices;
    std::vector<int> meshIndices;
    std::shared_ptr<const TriangleMesh> mesh;
    // Signed scale the shape was built with; a different scale on the transform forces a rebuild.
    Vector3 builtScale{0.f};
    // The same shape in world space for the exact primitive tests (None for meshes).
    PrimitiveShape prim;
    // Once the body is in the world, true also means that it already waits in Impl::shapeDirty.
    bool shapeDirty = true;
    // The body's own transform first, then each parent up to the root.
    std::vector<Link> chain;
    // The last sync that visited this body, so that one filed under several moved ancestors is
    // handled once.
    std::uint64_t syncStamp = 0;
    // When its pose was last set, on the world's pose clock.
    std::uint64_t poseStamp = 0;
    // Whether its object had a stay handler, as last looked at in a trigger round, and how many
    // components it had then: handlers only ever stop wanting stays, so "none" holds until one
    // is added.
    std::uint64_t stayRound = 0;
    std::size_t stayComponents = 0;
    bool stayWanted = true;
};

namespace {

// An object without a user pointer, such as a query's temporary one, gives null, which the filters
// reject.
PhysicsBody* BodyOf(const btCollisionObject* o) {
    return o ? static_cast<PhysicsBody*>(o->getUserPointer()) : nullptr;
}
PhysicsBody* BodyOf(const btBroadphaseProxy* p) {
    return p ? BodyOf(static_cast<const btCollisionObject*>(p->m_clientObject)) : nullptr;
}

// Trigger pairs are the only ones the pair cache needs to hold; queries walk the broadphase
// themselves, so static level geometry never pays for overlapping its neighbours.
struct TriggerPairFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        PhysicsBody* a = BodyOf(p0);
        PhysicsBody* b = BodyOf(p1);
        if (!a || !b || !(a->trigger || b->trigger)) return false;
        // Colliders on one object never form a pair, so a trigger does not report its own
        // siblings.
        return &a->collider->gameObject() != &b->collider->gameObject();
    }
};

// Decides which bodies a query may see. The same rules serve rays, sweeps and overlaps.
struct QueryFilter {
    int mask = -1;
    bool hitTriggers = false;
    const GameObject* ignore = nullptr;

    bool Accepts(const PhysicsBody* b) const {
        if (!b || !b->collider) return false;
        if (b->trigger && !hitTriggers) return false;
        const GameObject& g = b->collider->gameObject();
        // Compares objects, not colliders, so a character's ground check skips every collider on
        // the character.
        if (&g == ignore) return false;
        return InMask(g.layer(), mask);
    }
};

// Walks the broadphase along a ray and tests each candidate exactly; only meshes go to Bullet.
struct RayVisitor : btBroadphaseRayCallback {
    struct Hit {
        PhysicsBody* body;
        float distance;
        Vector3 normal;
    };
    // `d` must be a unit vector, because distances along it are then world units. The constructor
    // also fills the base fields that Bullet's tree walk reads: inverse direction, signs and
    // length.
    RayVisitor(const Vector3& o, const Vector3& d, float length, QueryFilter f, bool all)
        : origin(o), direction(d), limit(length), filter(f), collectAll(all) {
        for (int i = 0; i < 3; ++i) {
            // A zero component gets a huge inverse instead of a division by zero, so a ray
            // parallel to an axis plane still works.
            m_rayDirectionInverse[i] = d[i] == 0.f ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / d[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0.0;
        }
        m_lambda_max = length;
    }
    bool process(const btBroadphaseProxy* proxy) override {
        PhysicsBody* b = BodyOf(proxy);
        if (!filter.Accepts(b)) return true;
        float t = 0.f;
        Vector3 n(0.f);
        if (b->prim.kind != PrimitiveShape::Kind::None) {
            // `limit` shrinks as nearer hits are found, so later candidates are tested against a
            // shorter ray.
            if (!b->prim.Raycast(origin, direction, limit, t, n)) return true;
        } else {
            btTransform from(btQuaternion::getIdentity(), ToBt(origin));
            btTransform to(btQuaternion::getIdentity(), ToBt(origin + direction * limit));
            btCollisionWorld::ClosestRayResultCallback cb(from.getOrigin(), to.getOrigin());
            btCollisionWorld::rayTestSingle(from, to, &b->object, b->object.getCollisionShape(),
                                            b->object.getWorldTransform(), cb);
            if (!cb.hasHit()) return true;
            // The fraction is of the segment just tested, which ends at `limit`: 0.25 of a limit
            // of 8 is 2 units. It must be converted before `limit` is lowered below.
            t = cb.m_closestHitFraction * limit;
            n = Math::Normalized(ToMg(cb.m_hitNormalWorld));
        }
        // Here `limit` keeps its full length, so nothing behind a near hit is lost. The list is in
        // tree order until RaycastAll sorts it.
        if (collectAll) {
            hits.push_back({b, t, n});
        } else if (!best.body || t < best.distance) {
            best = {b, t, n};
            limit = t;  // nothing farther can win now
        }
        return true;
    }
    Vector3 origin, direction;
    float limit;
    QueryFilter filter;
    bool collectAll;
    Hit best{nullptr, 0.f, Vector3(0.f)};
    std::vector<Hit> hits;
};

// Keeps the nearest surface that a swept shape runs into. Surfaces it merely slides along or moves
// away from do not count, which lets a capsule resting on a floor move sideways.
struct ClosestSweep : btCollisionWorld::ClosestConvexResultCallback {
    // `from` and `to` must differ, since their difference is normalized; both callers turn away
    // zero directions and distances first.
    ClosestSweep(const btVector3& from, const btVector3& to, QueryFilter f, bool skipStartOverlaps)
        : ClosestConvexResultCallback(from, to),
          filter(f),
          direction((to - from).normalized()),
          skipStart(skipStartOverlaps) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.Accepts(BodyOf(proxy)); }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        // Bullet may give the normal in the hit object's own space, and it has to be in world
        // space to be compared with the motion.
        btVector3 n = normalInWorldSpace
                          ? r.m_hitNormalLocal
                          : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        // Head-on into a wall the dot product is -1 and the hit counts; along a floor it is 0 and
        // the hit is dropped. Returning the current fraction leaves the best hit as it was.
        if (n.dot(direction) > -kFacingEpsilon) return m_closestHitFraction;
        // Fraction 0 means the shape already touched this body at the start. SphereCast drops such
        // hits; CapsuleCast keeps them, so motion into a touching wall stops at distance 0.
        if (skipStart && r.m_hitFraction <= btScalar(0)) return m_closestHitFraction;
        // The base class records the hit and lowers m_closestHitFraction, which cuts the rest of
        // the sweep short.
        return ClosestConvexResultCallback::addSingleResult(r, normalInWorldSpace);
    }
    QueryFilter filter;
    btVector3 direction;
    bool skipStart;
};

// Gathers the bodies that a query object touches, and the sum of the pushes that would separate
// them. OverlapSphere uses the bodies; CapsulePenetration uses `push` and `deepest`.
struct OverlapCollector : btCollisionWorld::ContactResultCallback {
    OverlapCollector(const btCollisionObject* q, QueryFilter f) : query(q), filter(f) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.Accepts(BodyOf(proxy)); }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper* w1, int, int) override {
        // Bullet also reports near misses with a positive distance. Exactly zero passes as a touch
        // of no depth.
        if (cp.getDistance() > 0) return 0;
        // The query can arrive on either side of the pair, and both the other body and the
        // normal's sign depend on which.
        bool queryIsFirst = w0->getCollisionObject() == query;
        const btCollisionObject* other = queryIsFirst ? w1->getCollisionObject() : w0->getCollisionObject();
        // The normal points from the second object to the first; turn it to push the query out.
        btVector3 out = queryIsFirst ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB;
        float depth = -cp.getDistance();
        if (PhysicsBody* b = BodyOf(other)) {
            // A body can yield several contacts but is listed once, while each contact still adds
            // to `push`.
            if (std::find(bodies.begin(), bodies.end(), b) == bodies.end()) bodies.push_back(b);
            push += out * depth;
            deepest = std::max(deepest, depth);
        }
        return 0;
    }
    const btCollisionObject* query;
    QueryFilter filter;
    std::vector<PhysicsBody*> bodies;
    btVector3 push{0, 0, 0};
    float deepest = 0.f;
};

}  // namespace

struct PhysicsWorld::Impl {
    // Two touching colliders, at least one of them a trigger. `delivered` becomes true as Enter
    // goes out, and Stay and Exit are sent only for pairs that have it.
    struct Pair {
        std::uint64_t a, b;  // a < b
        // Plain pointers are enough here because RemoveBody erases a leaving collider's pairs.
        Collider* ca;
        Collider* cb;
        bool delivered;
    };
    enum class EventKind { Exit, Enter, Stay };
    // Enter and Stay carry only ids and are looked up again just before delivery, so a pair that
    // an earlier handler broke up is skipped.
    struct Event {
        EventKind kind;
        std::uint64_t a, b;
        Ref<Collider> ca, cb;  // exits only: the pair has already left the overlap set
    };

    // The order of these members matters: each is built from the addresses of those above it and
    // is destroyed before them.
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btCollisionWorld world{&dispatcher, &broadphase, &config};
    TriggerPairFilter pairFilter;
    std::vector<std::unique_ptr<PhysicsBody>> bodies;
    std::vector<PhysicsBody*> shapeDirty;
    // The largest value, which no real change count should equal, so the first Sync does not
    // return early.
    std::uint64_t syncedChangeCount = std::numeric_limits<std::uint64_t>::max();
    // Which bodies sit at or below each transform, so a sync visits only what moved.
    std::unordered_map<const Transform*, std::vector<PhysicsBody*>> watchers;
    // Older log entries are of no interest, as Add poses each body from its current transform.
    std::uint64_t changeCursor = Transform::changeLogEnd();
    std::uint64_t syncStamp = 0;
    // Goes up with each UpdatePose. Comparing stamps from it tells whether a body moved after a
    // pair was tested.
    std::uint64_t poseClock = 0;
    std::vector<Transform*> changed;
    std::vector<PhysicsBody*> moved;
    std::vector<Pair> pairs;  // sorted by (a, b)
    // Trades storage with `pairs` on each round, so a steady scene needs no new allocations; the
    // event lists are kept for the same reason.
    std::vector<Pair> scratchPairs;
    std::vector<Event> events;
    std::vector<Event> enterEvents;
    std::vector<Event> stayEvents;
    btManifoldArray manifolds;
    bool delivering = false;
    std::uint64_t triggerRound = 0;
    // Not owned; null means that queries are counted but not recorded.
    std::vector<PhysicsQuery>* log = nullptr;
    std::uint64_t queries = 0;

    Impl() {
        world.getPairCache()->setOverlapFilterCallback(&pairFilter);
        // UpdatePose refreshes the box of each body it changes, so Bullet need not recompute the
        // boxes of static geometry.
        world.setForceUpdateAllAabbs(false);
    }

    // `bodies` is declared after `world` and so dies before it; taking the objects out here keeps
    // Bullet from holding dead pointers. Clearing _body lets colliders outlive the world. No exits
    // are sent.
    ~Impl() {
        for (auto& b : bodies) {
            world.removeCollisionObject(&b->object);
            if (b->collider) b->collider->_body = nullptr;
        }
    }

    // Compares the live parent chain with the recorded one, and so notices a moved ancestor, a new
    // parent and a longer chain.
    static bool ChainChanged(const PhysicsBody& b) {
        std::size_t i = 0;
        for (const Transform* t = &b.collider->transform(); t; t = t->parent(), ++i)
            if (i >= b.chain.size() || b.chain[i].transform != t || b.chain[i].version != t->version())
                return true;
        // Catches a chain that became shorter: three links recorded but only two walked means the
        // body lost an ancestor.
        return i != b.chain.size();
    }

    void Watch(PhysicsBody& b) {
        for (const auto& link : b.chain)
            watchers[link.transform].push_back(&b);
    }

    // Uses the recorded chain, so it must run before that is overwritten. Emptied lists are
    // dropped, so the map keeps no key for a transform that no body depends on.
    void Unwatch(PhysicsBody& b) {
        for (const auto& link : b.chain) {
            auto it = watchers.find(link.transform);
            if (it == watchers.end()) continue;
            std::erase(it->second, &b);
            if (it->second.empty()) watchers.erase(it);
        }
    }

    // Stores the current chain and versions. Watch lists are touched only if the transforms
    // themselves differ; for plain movement the versions alone are refreshed, which keeps the
    // common case cheap.
    void RecordChain(PhysicsBody& b) {
        std::size_t i = 0;
        bool same = true;
        for (const Transform* t = &b.collider->transform(); t && same; t = t->parent(), ++i)
            same = i < b.chain.size() && b.chain[i].transform == t;
        same = same && i == b.chain.size();
        if (!same) Unwatch(b);
        b.chain.clear();
        for (const Transform* t = &b.collider->transform(); t; t = t->parent())
            b.chain.push_back({t, t->version()});
        if (!same) Watch(b);
    }

    // Builds the Bullet shape at world scale, freeing the old one. The caller must then give the
    // new shape to the collision object, which still points at the old one.
    void BuildShape(PhysicsBody& b, const ColliderShape& s, const Vector3& signedScale) {
        Vector3 scale = glm::abs(signedScale);
        b.meshArrays.reset();
        b.mesh.reset();
        switch (s.kind) {
            case ColliderShape::Kind::Box: {
                // The small minimum keeps a box with a zero side, or under zero scale, from
                // collapsing entirely.
                Vector3 half = glm::max(s.size * scale * 0.5f, Vector3(1e-4f));
                // At most a quarter of the thinnest half side: a half side of 0.04 gets a margin
                // of 0.01, and from 0.16 upward the full 0.04 applies.
                float margin = std::min(kBoxMargin, 0.25f * std::min({half.x, half.y, half.z}));
                auto box = std::make_unique<btBoxShape>(ToBt(half));
                box->setMargin(margin);
                b.shape = std::move(box);
                break;
            }
            case ColliderShape::Kind::Sphere:
                b.shape = std::make_unique<btSphereShape>(
                    std::max(1e-4f, s.radius * std::max({scale.x, scale.y, scale.z})));
                break;
            case ColliderShape::Kind::Capsule: {
                int d = std::clamp(s.direction, 0, 2);
                float r = std::max(1e-4f, s.radius * std::max(scale[(d + 1) % 3], scale[(d + 2) % 3]));
                // Bullet's capsule height leaves out the caps: height 2 with radius 0.5 gives a
                // cylinder of 1. With nothing left between the caps the shape is a sphere.
                float cylinder = s.height * scale[d] - 2.f * r;
                if (cylinder <= 0.f)
                    b.shape = std::make_unique<btSphereShape>(r);
                else if (d == 0)
                    b.shape = std::make_unique<btCapsuleShapeX>(r, cylinder);
                else if (d == 2)
                    b.shape = std::make_unique<btCapsuleShapeZ>(r, cylinder);
                else
                    b.shape = std::make_unique<btCapsuleShape>(r, cylinder);
                break;
            }
            case ColliderShape::Kind::Mesh: {
                // An empty shape lets the collider stay in the world, touching nothing, until it
                // gets triangles.
                if (!s.mesh || s.mesh->empty()) {
                    b.shape = std::make_unique<btEmptyShape>();
                    break;
                }
                b.mesh = s.mesh;
                b.meshVertices.clear();
                for (const Vector3& v : s.mesh->vertices()) {
                    // Keeps the sign of the scale, so a mirrored object has mirrored triangles.
                    // The other shapes are symmetric and use the absolute scale.
                    Vector3 p = v * signedScale;
                    b.meshVertices.insert(b.meshVertices.end(), {p.x, p.y, p.z});
                }
                b.meshIndices = s.mesh->indices();
                // Stores pointers into the two vectors, not copies, hence the lists kept on the
                // body.
                b.meshArrays = std::make_unique<btTriangleIndexVertexArray>(
                    s.mesh->triangleCount(), b.meshIndices.data(), 3 * static_cast<int>(sizeof(int)),
                    static_cast<int>(s.mesh->vertices().size()), b.meshVertices.data(),
                    3 * static_cast<int>(sizeof(btScalar)));
                auto shape = std::make_unique<btBvhTriangleMeshShape>(b.meshArrays.get(), true);
                shape->setMargin(0.f);
                b.shape = std::move(shape);
                break;
            }
        }
        // Kept with its sign because UpdatePose compares it with the transform's scale; an
        // absolute value would never match a mirrored transform and would rebuild the shape on
        // every move.
        b.builtScale = signedScale;
        b.shapeDirty = false;
    }

    // Sizes come from builtScale, so this has to follow BuildShape whenever the scale has changed.
    static void UpdatePrimitive(PhysicsBody& b, const ColliderShape& s, const Quaternion& q,
                                const Vector3& origin) {
        PrimitiveShape& p = b.prim;
        Vector3 scale = glm::abs(b.builtScale);
        p.center = origin;
        p.axes = glm::mat3_cast(q);
        switch (s.kind) {
            case ColliderShape::Kind::Box:
                p.kind = PrimitiveShape::Kind::Box;
                p.halfExtents = s.size * scale * 0.5f;
                break;
            case ColliderShape::Kind::Sphere:
                p.kind = PrimitiveShape::Kind::Sphere;
                p.radius = s.radius * std::max({scale.x, scale.y, scale.z});
                break;
            case ColliderShape::Kind::Capsule: {
                int d = std::clamp(s.direction, 0, 2);
                p.kind = PrimitiveShape::Kind::Capsule;
                p.radius = s.radius * std::max(scale[(d + 1) % 3], scale[(d + 2) % 3]);
                p.halfSegment = std::max(0.f, s.height * scale[d] * 0.5f - p.radius);
                // Column d of the rotation matrix is the local axis d in world space.
                p.axis = p.axes[d];
                break;
            }
            case ColliderShape::Kind::Mesh:
                // With no primitive, rays and trigger tests against this body go to Bullet.
                p.kind = PrimitiveShape::Kind::None;
                break;
        }
    }

    // Brings the shape, pose, primitive, broadphase box and recorded chain up to date together.
    // Add calls it before the object is in the world, so the broadphase steps depend on there
    // being a handle.
    void UpdatePose(PhysicsBody& b, bool forceShape) {
        Transform& t = b.collider->transform();
        ColliderShape s = b.collider->shape();
        Vector3 scale = t.lossyScale();
        // Moving and turning reuse the shape. Scale is baked into it, so only a new scale or an
        // edited shape pays for a rebuild.
        bool rebuild = forceShape || b.shapeDirty || scale != b.builtScale;
        if (rebuild) {
            // Shape-specific pair algorithms would outlive the old shape.
            if (b.object.getBroadphaseHandle())
                broadphase.getOverlappingPairCache()->cleanProxyFromPairs(b.object.getBroadphaseHandle(),
                                                                          &dispatcher);
            BuildShape(b, s, scale);
            b.object.setCollisionShape(b.shape.get());
        }
        Quaternion q = t.rotation();
        // The offset goes through the full transform: centre (0, 1, 0) under scale 2 lies 2 units
        // along the object's up axis.
        Vector3 origin = t.TransformPoint(s.center);
        b.object.setWorldTransform(btTransform(ToBt(q), ToBt(origin)));
        UpdatePrimitive(b, s, q, origin);
        // A newer stamp makes the remembered answers of this body's trigger pairs out of date.
        b.poseStamp = ++poseClock;
        if (b.object.getBroadphaseHandle()) world.updateSingleAabb(&b.object);
        RecordChain(b);
    }

    // Applies queued shape edits, then transform changes. When neither has happened it costs two
    // comparisons, which is why each public query can afford to call it.
    void Sync() {
        if (!shapeDirty.empty()) {
            // The queue is emptied before the work starts, so the loop walks a list that nothing
            // else can append to.
            auto dirty = std::move(shapeDirty);
            shapeDirty.clear();
            for (PhysicsBody* b : dirty)
                if (b->shapeDirty) UpdatePose(*b, true);
        }
        // Read before the updates and stored at the end, so a transform changed in between still
        // differs from the stored count next time.
        std::uint64_t now = Transform::changeCount();
        if (now == syncedChangeCount) return;
        changed.clear();
        // When the log can supply the changes, only bodies filed under those transforms are
        // visited; otherwise each body's chain is checked.
        if (Transform::TakeChanges(changeCursor, changed)) {
            // Gathered first: a pose update may re-file a body that changed parents.
            moved.clear();
            for (const Transform* t : changed)
                if (auto it = watchers.find(t); it != watchers.end())
                    moved.insert(moved.end(), it->second.begin(), it->second.end());
            ++syncStamp;
            for (PhysicsBody* b : moved) {
                // A body whose own transform and parent both moved is in `moved` twice; the stamp
                // lets it through once.
                if (b->syncStamp == syncStamp) continue;
                b->syncStamp = syncStamp;
                if (ChainChanged(*b)) UpdatePose(*b, false);
            }
        } else {
            for (auto& b : bodies)
                if (ChainChanged(*b)) UpdatePose(*b, false);
        }
        syncedChangeCount = now;
    }

    void AddToWorld(PhysicsBody& b) {
        // Must precede addCollisionObject, as the pair filter reads this flag when the object's
        // box meets others.
        b.trigger = b.collider->isTrigger();
        int flags = btCollisionObject::CF_STATIC_OBJECT;
        if (b.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        b.object.setCollisionFlags(flags);
        // Group and mask stay wide open because TriggerPairFilter and QueryFilter do the
        // selecting.
        world.addCollisionObject(&b.object, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    }

    // Shortens a ray or sweep to just past everything in the world. With the origin at zero and a
    // world box from (-3, 0, -4) to (3, 0, 4), the reach is 5 + 1 = 6: an infinite request becomes
    // 6, while a request for 2 stays 2.
    float RayLength(const Vector3& origin, float maxDistance) {
        btVector3 lo, hi;
        broadphase.getBroadphaseAabb(lo, hi);
        // Takes the farther side of the box on each axis, so the result holds for origins inside
        // and outside it.
        Vector3 far = glm::max(glm::abs(ToMg(lo) - origin), glm::abs(ToMg(hi) - origin));
        float reach = Math::Magnitude(far) + kRayPastWorld;
        return std::min(maxDistance, reach);
    }

    // The exact test behind a broadphase pair: boxes first, then primitives, and Bullet's contact
    // algorithms when a mesh is involved.
    bool Touching(btBroadphasePair& pair) {
        auto* o0 = static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject);
        auto* o1 = static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject);
        // The pair cache can still hold pairs whose boxes have since parted.
        if (!TestAabbAgainstAabb2(pair.m_pProxy0->m_aabbMin, pair.m_pProxy0->m_aabbMax,
                                  pair.m_pProxy1->m_aabbMin, pair.m_pProxy1->m_aabbMax))
            return false;
        PhysicsBody* b0 = BodyOf(o0);
        PhysicsBody* b1 = BodyOf(o1);
        if (b0->prim.kind != PrimitiveShape::Kind::None && b1->prim.kind != PrimitiveShape::Kind::None)
            return b0->prim.Overlaps(b1->prim);
        btCollisionObjectWrapper w0(nullptr, o0->getCollisionShape(), o0, o0->getWorldTransform(), -1, -1);
        btCollisionObjectWrapper w1(nullptr, o1->getCollisionShape(), o1, o1->getWorldTransform(), -1, -1);
        // Created once and kept on the pair. UpdatePose clears a body's pairs before swapping its
        // shape, so the algorithm never meets a shape it was not made for.
        if (!pair.m_algorithm)
            pair.m_algorithm = dispatcher.findAlgorithm(&w0, &w1, nullptr, BT_CONTACT_POINT_ALGORITHMS);
        if (!pair.m_algorithm) return false;
        btManifoldResult result(&w0, &w1);
        pair.m_algorithm->processCollision(&w0, &w1, world.getDispatchInfo(), &result);
        manifolds.resize(0);
        pair.m_algorithm->getAllContactManifolds(manifolds);
        for (int m = 0; m < manifolds.size(); ++m) {
            btPersistentManifold* pm = manifolds[m];
            // Strictly below zero: on this path surfaces that only touch do not count as
            // overlapping.
            for (int c = 0; c < pm->getNumContacts(); ++c)
                if (pm->getContactPoint(c).getDistance() < 0) return true;
        }
        return false;
    }

    // A pair keeps its last answer, and the pose clock's time of it, in the slot Bullet leaves to
    // its users: most trigger pairs are two things standing still, and need no test again.
    bool TouchingNow(btBroadphasePair& pair, const PhysicsBody& b0, const PhysicsBody& b1) {
        // The lowest bit is the answer and the bits above it are the clock: touching at clock 5 is
        // stored as 11. Zero means not tested yet, and since Add advances the clock, a stored
        // value is never zero.
        const auto memo = reinterpret_cast<std::uintptr_t>(pair.m_internalInfo1);
        const std::uint64_t testedAt = memo >> 1;
        // If neither body has been posed since the test, the old answer still holds.
        if (memo != 0 && b0.poseStamp <= testedAt && b1.poseStamp <= testedAt) return (memo & 1) != 0;
        const bool touching = Touching(pair);
        pair.m_internalInfo1 =
            reinterpret_cast<void*>(static_cast<std::uintptr_t>(poseClock << 1 | touching));
        return touching;
    }

    // A binary search, so `pairs` must stay sorted by (a, b) with the smaller id first. The
    // pointer is good only until `pairs` next changes.
    Pair* FindPair(std::uint64_t a, std::uint64_t b) {
        auto it = std::lower_bound(pairs.begin(), pairs.end(), std::make_pair(a, b),
                                   [](const Pair& p, const std::pair<std::uint64_t, std::uint64_t>& k) {
                                       return p.a < k.first || (p.a == k.first && p.b < k.second);
                                   });
        return (it != pairs.end() && it->a == a && it->b == b) ? &*it : nullptr;
    }

    // Most pairs in a trigger stand in it on every step, and most objects have no stay handler:
    // the player's many components are looked through once a round, not once a pair.
    bool WantsStay(const Collider& c) {
        PhysicsBody* b = c._body;
        const auto& components = c.gameObject().components();
        // Only a "no" is reused, and only within the same round and with the same number of
        // components. A "yes" is looked up again, because the handler that wanted stays may since
        // have stopped.
        if (b && b->stayRound == triggerRound && b->stayComponents == components.size() && !b->stayWanted)
            return false;
        bool wanted = false;
        for (const auto& component : components)
            if (!component->IsDestroyRequested() && component->HandlesTriggerStay()) {
                wanted = true;
                break;
            }
        if (b) {
            b->stayRound = triggerRound;
            b->stayComponents = components.size();
            b->stayWanted = wanted;
        }
        return wanted;
    }

    // Calls the handler on each component of self's object, with `other` as the argument. Inactive
    // or doomed objects hear nothing, not even an exit.
    void Deliver(EventKind kind, Collider& self, Collider& other) {
        GameObject& g = self.gameObject();
        if (!g.activeInHierarchy() || g.IsDestroyRequested()) return;
        if (kind == EventKind::Stay && !WantsStay(self)) return;
        // By index: a handler may add components while we walk the list.
        const auto& components = g.components();
        for (std::size_t i = 0; i < components.size(); ++i) {
            Component* c = components[i].get();
            if (c->IsDestroyRequested() || (kind == EventKind::Stay && !c->HandlesTriggerStay())) continue;
            switch (kind) {
                case EventKind::Enter:
                    c->OnTriggerEnter(other);
                    break;
                case EventKind::Stay:
                    c->OnTriggerStay(other);
                    break;
                case EventKind::Exit:
                    c->OnTriggerExit(other);
                    break;
            }
            // A handler may have switched its own object off, and the remaining components should
            // then stay silent.
            if (!g.activeInHierarchy()) return;
        }
    }

    void DeliverToBoth(EventKind kind, Collider& a, Collider& b, const Ref<Collider>& ra,
                       const Ref<Collider>& rb) {
        Deliver(kind, a, b);
        // The first side's handlers may have destroyed either collider, so both are checked again
        // before the second side is told.
        if (ra.Get() && rb.Get()) Deliver(kind, b, a);
    }

    // One trigger round: sync, list the pairs touching now, compare them with the last round's
    // list, then call handlers. Handlers run last, when the new list is already in place, because
    // they may remove colliders and so edit it.
    void UpdateTriggers() {
        if (delivering) return;  // a handler cannot start another round inside this one
        // A new number retires the "no stay handler" answers remembered during the last round.
        ++triggerRound;
        Sync();
        broadphase.calculateOverlappingPairs(&dispatcher);
        std::vector<Pair>& current = scratchPairs;
        current.clear();
        btBroadphasePairArray& cache = world.getPairCache()->getOverlappingPairArray();
        for (int i = 0; i < cache.size(); ++i) {
            btBroadphasePair& p = cache[i];
            PhysicsBody* b0 = BodyOf(p.m_pProxy0);
            PhysicsBody* b1 = BodyOf(p.m_pProxy1);
            if (!b0 || !b1 || !(b0->trigger || b1->trigger)) continue;
            // Doomed colliders leave now, while both sides are still whole.
            if (b0->collider->IsDestroyRequested() || b1->collider->IsDestroyRequested()) continue;
            if (!TouchingNow(p, *b0, *b1)) continue;
            // The smaller id goes first, so a pair has the same key in each round whichever way
            // Bullet lists it.
            if (b0->id > b1->id) std::swap(b0, b1);
            current.push_back({b0->id, b1->id, b0->collider, b1->collider, false});
        }
        auto less = [](const Pair& x, const Pair& y) { return x.a < y.a || (x.a == y.a && x.b < y.b); };
        std::sort(current.begin(), current.end(), less);

        events.clear();
        enterEvents.clear();
        stayEvents.clear();
        std::size_t i = 0, j = 0;
        // Walks two sorted lists side by side. Old {1-2, 1-5} against new {1-5, 3-4} gives an exit
        // for 1-2, a stay for 1-5 and an enter for 3-4.
        while (i < pairs.size() || j < current.size()) {
            if (j == current.size() || (i < pairs.size() && less(pairs[i], current[j]))) {
                if (pairs[i].delivered)
                    events.push_back({EventKind::Exit, pairs[i].a, pairs[i].b, pairs[i].ca, pairs[i].cb});
                ++i;
            } else if (i == pairs.size() || less(current[j], pairs[i])) {
                enterEvents.push_back({EventKind::Enter, current[j].a, current[j].b, {}, {}});
                ++j;
            } else {
                // The new entry starts as not delivered, so the flag must be carried over or the
                // pair would lose its stays and its later exit.
                current[j].delivered = pairs[i].delivered;
                if (pairs[i].delivered)
                    stayEvents.push_back({EventKind::Stay, current[j].a, current[j].b, {}, {}});
                ++i;
                ++j;
            }
        }
        // Handlers hear exits first, then enters, then stays, each group in order of pair ids.
        events.insert(events.end(), enterEvents.begin(), enterEvents.end());
        events.insert(events.end(), stayEvents.begin(), stayEvents.end());
        // Done before any handler runs, since FindPair and RemoveBody must work on the new set
        // while events go out.
        std::swap(pairs, current);

        delivering = true;
        for (std::size_t e = 0; e < events.size(); ++e) {
            Event& ev = events[e];
            if (ev.kind == EventKind::Exit) {
                if (Collider* a = ev.ca.Get())
                    if (ev.cb.Get()) DeliverToBoth(EventKind::Exit, *a, *ev.cb.Get(), ev.ca, ev.cb);
                continue;
            }
            Pair* p = FindPair(ev.a, ev.b);
            if (!p) continue;  // one side left the world during an earlier handler
            // Set before the handlers run, so if one of them removes a collider, RemoveBody knows
            // to send the matching exit.
            if (ev.kind == EventKind::Enter) p->delivered = true;
            // Copied out because a handler can erase from `pairs` and leave `p` dangling.
            Collider* a = p->ca;
            Collider* b = p->cb;
            Deliver(ev.kind, *a, *b);
            // A handler may have removed either side; its exit has then been reported.
            if (FindPair(ev.a, ev.b)) Deliver(ev.kind, *b, *a);
        }
        delivering = false;
    }

    // The queries proper (PhysicsWorld's public ones count, log and sync, then call these).
    bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
                 RaycastHit& hit, bool hitTriggers, const Collider* self);
    std::vector<RaycastHit> RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                                       int layerMask, bool hitTriggers, const Collider* self);
    bool SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hit,
                    float maxDistance, int layerMask, bool hitTriggers, const Collider* self);
    std::vector<Collider*> OverlapSphere(const Vector3& center, float radius, int layerMask, bool hitTriggers,
                                         const Collider* self);
    bool CapsuleCast(const Vector3& center, float radius, float height, const Vector3& direction,
                     float distance, const Collider* self, RaycastHit& hit);
    bool CapsulePenetration(const Vector3& center, float radius, float height, const Collider* self,
                            Vector3& push);
    void Note(PhysicsQuery::Kind kind, const Vector3& origin, const Vector3& direction, float distance,
              float radius, float height, int layerMask, bool hitTriggers, const Collider* self);

    // Takes a body out of all the bookkeeping and only then sends exits for its pairs. By the time
    // a handler runs, the collider is out of the world and may even be added again.
    void RemoveBody(PhysicsBody& b) {
        // The collider and id are kept aside because `b` is freed before they are last used.
        Collider& c = *b.collider;
        std::uint64_t id = b.id;
        world.removeCollisionObject(&b.object);
        // Otherwise the next Sync would follow a pointer to a freed body.
        std::erase(shapeDirty, &b);
        Unwatch(b);
        std::size_t index = b.index;
        // Fills the gap with the last body instead of shifting the rest: removing index 1 of 4
        // moves the body at 3 to 1, whose stored index must follow.
        if (index != bodies.size() - 1) {
            std::swap(bodies[index], bodies.back());
            bodies[index]->index = index;
        }
        bodies.pop_back();  // frees b
        c._body = nullptr;

        // Collected first and sent after the loop, since a handler may remove another collider and
        // change `pairs` during the walk.
        std::vector<Event> exits;
        for (auto it = pairs.begin(); it != pairs.end();) {
            if (it->a == id || it->b == id) {
                if (it->delivered) exits.push_back({EventKind::Exit, it->a, it->b, it->ca, it->cb});
                it = pairs.erase(it);
            } else {
                ++it;
            }
        }
        for (Event& ev : exits)
            if (Collider* a = ev.ca.Get())
                if (ev.cb.Get()) DeliverToBoth(EventKind::Exit, *a, *ev.cb.Get(), ev.ca, ev.cb);
    }
};

// Only the first world becomes current. A second one works through its own methods but is not what
// Current() returns.
PhysicsWorld::PhysicsWorld() : _impl(std::make_unique<Impl>()) {
    if (!g_currentPhysics) g_currentPhysics = this;
}

PhysicsWorld::~PhysicsWorld() {
    _impl.reset();
    if (g_currentPhysics == this) g_currentPhysics = nullptr;
}

PhysicsWorld* PhysicsWorld::Current() {
    return g_currentPhysics;
}

void PhysicsWorld::ReportMissing() {
    if (g_reportedMissing) return;
    g_reportedMissing = true;
    Log::Error("Colliders need the collision world, and none is installed");
}

// The step's length plays no part: trigger events depend only on where things are now.
void PhysicsWorld::FixedStep(float) {
    UpdateTriggers();
}

// Adding twice does nothing. The collider is visible to queries at once, but its trigger events
// wait for the next round.
void PhysicsWorld::Add(Collider& collider) {
    if (collider._body) return;
    auto body = std::make_unique<PhysicsBody>();
    PhysicsBody& b = *body;
    b.collider = &collider;
    b.id = collider.InstanceId();
    b.index = _impl->bodies.size();
    // The pair filter and the queries find the body through this pointer, so it is set before the
    // object enters the world.
    b.object.setUserPointer(&b);
    // The object needs a shape and pose first, because Bullet works out its box while adding it.
    _impl->UpdatePose(b, true);
    _impl->AddToWorld(b);
    collider._body = &b;
    _impl->bodies.push_back(std::move(body));
}

// Exit handlers run before this returns, so the caller must expect game code to have run.
void PhysicsWorld::Remove(Collider& collider) {
    if (!collider._body) return;
    _impl->RemoveBody(*collider._body);
}

// Touches only Bullet's side; `pairs` still holds the old set, so the next round reports the exits
// or enters that the new flag brings.
void PhysicsWorld::OnTriggerFlagChanged(Collider& collider) {
    PhysicsBody* b = collider._body;
    if (!b) return;
    // Re-adding runs the pair filter again, so pairs appear or vanish with the new flag.
    _impl->world.removeCollisionObject(&b->object);
    _impl->AddToWorld(*b);
}

void PhysicsWorld::OnShapeChanged(Collider& collider) {
    PhysicsBody* b = collider._body;
    // The early return keeps a body from being queued twice.
    if (!b || b->shapeDirty) return;
    b->shapeDirty = true;
    _impl->shapeDirty.push_back(b);
}

void PhysicsWorld::Sync() {
    _impl->Sync();
}

void PhysicsWorld::UpdateTriggers() {
    _impl->UpdateTriggers();
}

namespace {

// Built along Y, which is btCapsuleShape's own axis. A height of no more than two radii gives a
// plain sphere.
std::unique_ptr<btConvexShape> UprightCapsule(float radius, float height) {
    float cylinder = height - 2.f * radius;
    if (cylinder <= 0.f) return std::make_unique<btSphereShape>(radius);
    return std::make_unique<btCapsuleShape>(radius, cylinder);
}

const GameObject* ObjectOf(const Collider* self) {
    return self ? &self->gameObject() : nullptr;
}

void Fill(RaycastHit& hit, PhysicsBody& b, float distance, const Vector3& point, const Vector3& normal) {
    hit.collider = Ref<Collider>(b.collider);
    hit.gameObject = Ref<GameObject>(&b.collider->gameObject());
    hit.distance = distance;
    hit.point = point;
    hit.normal = normal;
}

}  // namespace

// The queries proper, on a world already in step with its transforms.

bool PhysicsWorld::Impl::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                                 int layerMask, RaycastHit& hit, bool hitTriggers, const Collider* self) {
    float len = Math::Magnitude(direction);
    // The direction may have any length except nearly zero. Written as a negated comparison so
    // that a NaN distance is refused too.
    if (len < Math::kEpsilon || !(maxDistance > 0.f)) return false;
    Vector3 dir = direction / len;
    float length = RayLength(origin, maxDistance);
    RayVisitor visitor(origin, dir, length, QueryFilter{layerMask, hitTriggers, ObjectOf(self)}, false);
    // The broadphase only proposes bodies whose boxes the ray meets; the visitor does the exact
    // tests and keeps the nearest.
    broadphase.rayTest(ToBt(origin), ToBt(origin + dir * length), visitor);
    // On a miss `hit` is left as the caller passed it.
    if (!visitor.best.body) return false;
    Fill(hit, *visitor.best.body, visitor.best.distance, origin + dir * visitor.best.distance,
         visitor.best.normal);
    return true;
}

std::vector<RaycastHit> PhysicsWorld::Impl::RaycastAll(const Vector3& origin, const Vector3& direction,
                                                       float maxDistance, int layerMask, bool hitTriggers,
                                                       const Collider* self) {
    std::vector<RaycastHit> out;
    float len = Math::Magnitude(direction);
    if (len < Math::kEpsilon || !(maxDistance > 0.f)) return out;
    Vector3 dir = direction / len;
    float length = RayLength(origin, maxDistance);
    RayVisitor visitor(origin, dir, length, QueryFilter{layerMask, hitTriggers, ObjectOf(self)}, true);
    broadphase.rayTest(ToBt(origin), ToBt(origin + dir * length), visitor);
    // Equal distances are ordered by id, so the result does not depend on how the tree happened to
    // be walked.
    std::sort(visitor.hits.begin(), visitor.hits.end(), [](auto& x, auto& y) {
        return x.distance < y.distance || (x.distance == y.distance && x.body->id < y.body->id);
    });
    for (auto& h : visitor.hits) {
        RaycastHit r;
        Fill(r, *h.body, h.distance, origin + dir * h.distance, h.normal);
        out.push_back(std::move(r));
    }
    return out;
}

bool PhysicsWorld::Impl::SphereCast(const Vector3& origin, float radius, const Vector3& direction,
                                    RaycastHit& hit, float maxDistance, int layerMask, bool hitTriggers,
                                    const Collider* self) {
    float len = Math::Magnitude(direction);
    if (len < Math::kEpsilon || !(maxDistance > 0.f) || !(radius > 0.f)) return false;
    Vector3 dir = direction / len;
    float length = RayLength(origin, maxDistance);
    btSphereShape sphere(radius);
    btTransform from(btQuaternion::getIdentity(), ToBt(origin));
    btTransform to(btQuaternion::getIdentity(), ToBt(origin + dir * length));
    // The final true drops bodies that the sphere already touches at its start.
    ClosestSweep cb(from.getOrigin(), to.getOrigin(), QueryFilter{layerMask, hitTriggers, ObjectOf(self)},
                    true);
    world.convexSweepTest(&sphere, from, to, cb);
    if (!cb.hasHit()) return false;
    PhysicsBody* b = BodyOf(cb.m_hitCollisionObject);
    if (!b) return false;
    // The distance is how far the sphere's centre travelled, not how far away the contact point
    // is: a sphere of radius 0.5 whose centre starts 3 units from a wall and moves straight at it
    // reports about 2.5.
    Fill(hit, *b, cb.m_closestHitFraction * length, ToMg(cb.m_hitPointWorld),
         Math::Normalized(ToMg(cb.m_hitNormalWorld)));
    return true;
}

std::vector<Collider*> PhysicsWorld::Impl::OverlapSphere(const Vector3& center, float radius, int layerMask,
                                                         bool hitTriggers, const Collider* self) {
    std::vector<Collider*> out;
    if (!(radius > 0.f)) return out;
    btSphereShape sphere(radius);
    // A temporary object that is never added to the world, so it forms no pairs and other queries
    // cannot see it.
    btCollisionObject query;
    query.setCollisionShape(&sphere);
    query.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
    OverlapCollector cb(&query, QueryFilter{layerMask, hitTriggers, ObjectOf(self)});
    world.contactTest(&query, cb);
    // Contacts arrive in no promised order; sorting by id makes the result repeatable.
    std::sort(cb.bodies.begin(), cb.bodies.end(), [](auto* x, auto* y) { return x->id < y->id; });
    for (PhysicsBody* b : cb.bodies)
        out.push_back(b->collider);
    return out;
}

// The distance is used as given, without RayLength, so it must be finite. All layers block and
// triggers do not.
bool PhysicsWorld::Impl::CapsuleCast(const Vector3& center, float radius, float height,
                                     const Vector3& direction, float distance, const Collider* self,
                                     RaycastHit& hit) {
    float len = Math::Magnitude(direction);
    if (len < Math::kEpsilon || !(distance > 0.f) || !(radius > 0.f)) return false;
    Vector3 dir = direction / len;
    auto shape = UprightCapsule(radius, height);
    btTransform from(btQuaternion::getIdentity(), ToBt(center));
    btTransform to(btQuaternion::getIdentity(), ToBt(center + dir * distance));
    // The final false keeps contacts at the start: a capsule already against a wall and moving
    // into it gets a hit at distance 0.
    ClosestSweep cb(from.getOrigin(), to.getOrigin(), QueryFilter{-1, false, ObjectOf(self)}, false);
    world.convexSweepTest(shape.get(), from, to, cb);
    if (!cb.hasHit()) return false;
    PhysicsBody* b = BodyOf(cb.m_hitCollisionObject);
    if (!b) return false;
    Fill(hit, *b, cb.m_closestHitFraction * distance, ToMg(cb.m_hitPointWorld),
         Math::Normalized(ToMg(cb.m_hitNormalWorld)));
    return true;
}

bool PhysicsWorld::Impl::CapsulePenetration(const Vector3& center, float radius, float height,
                                            const Collider* self, Vector3& push) {
    // Cleared first, so that each false return leaves a zero push.
    push = Vector3(0.f);
    if (!(radius > 0.f)) return false;
    // Nearly always the capsule is clear of everything: settle that with the exact primitive
    // tests and leave Bullet's penetration solver for the moves that really need it.
    PrimitiveShape capsule;
    capsule.kind = PrimitiveShape::Kind::Capsule;
    capsule.center = center;
    capsule.radius = radius;
    capsule.halfSegment = std::max(0.f, height * 0.5f - radius);
    struct Candidates : btBroadphaseAabbCallback {
        bool process(const btBroadphaseProxy* proxy) override {
            PhysicsBody* b = BodyOf(proxy);
            if (!filter.Accepts(b)) return true;
            // A mesh has no primitive to rule it out, so its box alone sends the question on to
            // Bullet.
            if (b->prim.kind == PrimitiveShape::Kind::None || b->prim.Overlaps(*query)) overlapping = true;
            // One possible overlap settles the matter, so false asks for no more candidates.
            return !overlapping;
        }
        const PrimitiveShape* query = nullptr;
        QueryFilter filter;
        bool overlapping = false;
    } candidates;
    candidates.query = &capsule;
    candidates.filter = QueryFilter{-1, false, ObjectOf(self)};
    // Half the size of the capsule's box: radius 0.5 with half segment 0.5 gives (0.5, 1, 0.5).
    Vector3 reach(radius, capsule.halfSegment + radius, radius);
    broadphase.aabbTest(ToBt(center - reach), ToBt(center + reach), candidates);
    if (!candidates.overlapping) return false;
    auto shape = UprightCapsule(radius, height);
    btCollisionObject query;
    query.setCollisionShape(shape.get());
    query.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
    OverlapCollector cb(&query, QueryFilter{-1, false, ObjectOf(self)});
    world.contactTest(&query, cb);
    if (cb.bodies.empty() || cb.deepest <= 0.f) return false;
    push = ToMg(cb.push);
    // Several contacts on one face add up; never push further than the deepest one.
    float m = Math::Magnitude(push);
    // Two contacts pushing up by 0.1 each add to 0.2; with a deepest of 0.1 the sum is halved back
    // to 0.1.
    if (m > cb.deepest) push *= cb.deepest / m;
    // Pushes from opposite sides can cancel out, and with no direction left the result is false.
    return m > 0.f;
}

// The count goes up whether or not a log is attached.
void PhysicsWorld::Impl::Note(PhysicsQuery::Kind kind, const Vector3& origin, const Vector3& direction,
                              float distance, float radius, float height, int layerMask, bool hitTriggers,
                              const Collider* self) {
    ++queries;
    if (!log) return;
    PhysicsQuery q;
    q.kind = kind;
    q.origin = origin;
    q.direction = direction;
    q.distance = distance;
    q.radius = radius;
    q.height = height;
    q.layerMask = layerMask;
    q.hitTriggers = hitTriggers;
    // Ref takes a non-const pointer; nothing is changed through it here. Being a Ref, it lets
    // Replay notice that the collider has gone.
    q.self.Reset(const_cast<Collider*>(self));
    log->push_back(std::move(q));
}

// The pattern shared by the public queries: note the arguments as given, before any clamping,
// bring bodies in step with their transforms, then ask Impl. Skipping Sync would answer from old
// poses.
bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
                           RaycastHit& hit, bool hitTriggers, const Collider* self) {
    _impl->Note(PhysicsQuery::Kind::Raycast, origin, direction, maxDistance, 0.f, 0.f, layerMask, hitTriggers,
                self);
    Sync();
    return _impl->Raycast(origin, direction, maxDistance, layerMask, hit, hitTriggers, self);
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const Vector3& origin, const Vector3& direction,
                                                 float maxDistance, int layerMask, bool hitTriggers,
                                                 const Collider* self) {
    _impl->Note(PhysicsQuery::Kind::RaycastAll, origin, direction, maxDistance, 0.f, 0.f, layerMask,
                hitTriggers, self);
    Sync();
    return _impl->RaycastAll(origin, direction, maxDistance, layerMask, hitTriggers, self);
}

bool PhysicsWorld::SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hit,
                              float maxDistance, int layerMask, bool hitTriggers, const Collider* self) {
    _impl->Note(PhysicsQuery::Kind::SphereCast, origin, direction, maxDistance, radius, 0.f, layerMask,
                hitTriggers, self);
    Sync();
    return _impl->SphereCast(origin, radius, direction, hit, maxDistance, layerMask, hitTriggers, self);
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(const Vector3& center, float radius, int layerMask,
                                                   bool hitTriggers, const Collider* self) {
    _impl->Note(PhysicsQuery::Kind::OverlapSphere, center, Vector3(0.f), 0.f, radius, 0.f, layerMask,
                hitTriggers, self);
    Sync();
    return _impl->OverlapSphere(center, radius, layerMask, hitTriggers, self);
}

bool PhysicsWorld::CapsuleCast(const Vector3& center, float radius, float height, const Vector3& direction,
                               float distance, const Collider* self, RaycastHit& hit) {
    // Records the mask and trigger setting that Impl::CapsuleCast applies itself, so the log shows
    // what was really asked.
    _impl->Note(PhysicsQuery::Kind::CapsuleCast, center, direction, distance, radius, height, -1, false,
                self);
    Sync();
    return _impl->CapsuleCast(center, radius, height, direction, distance, self, hit);
}

bool PhysicsWorld::CapsulePenetration(const Vector3& center, float radius, float height, const Collider* self,
                                      Vector3& push) {
    _impl->Note(PhysicsQuery::Kind::CapsulePenetration, center, Vector3(0.f), 0.f, radius, height, -1, false,
                self);
    Sync();
    return _impl->CapsulePenetration(center, radius, height, self, push);
}

// The vector stays the caller's and must outlive its use here; pass null to stop recording.
void PhysicsWorld::SetQueryLog(std::vector<PhysicsQuery>* log) {
    _impl->log = log;
}

std::uint64_t PhysicsWorld::queryCount() const {
    return _impl->queries;
}

// Calls Impl directly, so a replayed query is not counted, logged or preceded by a Sync; it sees
// the poses of the last one. Returns whether anything was found and drops the details.
bool PhysicsWorld::Replay(const PhysicsQuery& q) {
    // A query for a collider that has gone since is asked as if for nobody.
    const Collider* self = q.self.Get();
    RaycastHit hit;
    Vector3 push;
    switch (q.kind) {
        case PhysicsQuery::Kind::Raycast:
            return _impl->Raycast(q.origin, q.direction, q.distance, q.layerMask, hit, q.hitTriggers, self);
        case PhysicsQuery::Kind::RaycastAll:
            return !_impl->RaycastAll(q.origin, q.direction, q.distance, q.layerMask, q.hitTriggers, self)
                        .empty();
        case PhysicsQuery::Kind::SphereCast:
            return _impl->SphereCast(q.origin, q.radius, q.direction, hit, q.distance, q.layerMask,
                                     q.hitTriggers, self);
        case PhysicsQuery::Kind::OverlapSphere:
            return !_impl->OverlapSphere(q.origin, q.radius, q.layerMask, q.hitTriggers, self).empty();
        case PhysicsQuery::Kind::CapsuleCast:
            return _impl->CapsuleCast(q.origin, q.radius, q.height, q.direction, q.distance, self, hit);
        case PhysicsQuery::Kind::CapsulePenetration:
            return _impl->CapsulePenetration(q.origin, q.radius, q.height, self, push);
    }
    return false;
}

int PhysicsWorld::colliderCount() const {
    return static_cast<int>(_impl->bodies.size());
}

// Touching pairs as of the last trigger round, less those of colliders removed since.
int PhysicsWorld::triggerPairCount() const {
    return static_cast<int>(_impl->pairs.size());
}

}  // namespace mg
