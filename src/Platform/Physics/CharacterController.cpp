#include "Platform/Physics/CharacterController.h"

#include <algorithm>
#include <cmath>

#include "Platform/Core/GameObject.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Time.h"
#include "Platform/Physics/PhysicsWorld.h"
#include "Platform/SceneData/FieldVisitor.h"

namespace mg {
namespace {
// Stop this far short of a hit so the next sweep does not start touching.
constexpr float kStopShort = 1e-4f;
constexpr int kSlideIterations = 4;
constexpr int kDepenetrationIterations = 3;
const Vector3 kUp{0.f, 1.f, 0.f};
}  // namespace

void CharacterController::Visit(FieldVisitor& v) {
    Collider::Visit(v);
    v("center", _center);
    v("radius", _radius);
    v("height", _height);
    v("stepOffset", _stepOffset);
    v("slopeLimit", _slopeLimit);
    v("skinWidth", _skinWidth);
    v("minMoveDistance", _minMoveDistance);
    v.State("velocity", _velocity);
    if (v.loading()) {
        if (!(_radius > 0.f)) v.Error("radius must be above 0");
        _height = std::max(_height, 2.f * _radius);
        SetStepOffset(_stepOffset);
        SetSlopeLimit(_slopeLimit);
        SetSkinWidth(_skinWidth);
    }
}

ColliderShape CharacterController::shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Capsule;
    s.center = _center;
    s.radius = _radius;
    s.height = _height;
    s.direction = 1;
    return s;
}

void CharacterController::SetCenter(const Vector3& center) {
    _center = center;
    ShapeChanged();
}

void CharacterController::SetRadius(float radius) {
    _radius = std::max(1e-3f, radius);
    _height = std::max(_height, 2.f * _radius);
    ShapeChanged();
}

void CharacterController::SetHeight(float height) {
    _height = std::max(height, 2.f * _radius);
    ShapeChanged();
}

CharacterController::Capsule CharacterController::WorldCapsule() const {
    Vector3 s = glm::abs(transform().lossyScale());
    float r = _radius * std::max(s.x, s.z);
    return {r, std::max(_height * s.y, 2.f * r)};
}

// Distance the capsule can travel before its skin touches something it moves into.
float CharacterController::SweepFree(const Vector3& from, const Vector3& dir, float distance,
                                     RaycastHit* hitOut) const {
    if (distance <= 0.f) return 0.f;
    PhysicsWorld* world = PhysicsWorld::Current();
    Capsule c = WorldCapsule();
    RaycastHit hit;
    if (!world->CapsuleCast(from, c.radius + _skinWidth, c.height + 2.f * _skinWidth, dir, distance, this,
                            hit))
        return distance;
    if (hitOut) *hitOut = hit;
    return std::clamp(hit.distance - kStopShort, 0.f, distance);
}

bool CharacterController::IsSteep(const Vector3& n) const {
    return Math::Angle(n, kUp) > _slopeLimit + 0.5f;
}

// A capsule resting on the lip of a step reports the edge's rounded normal; the face just
// beyond the contact (away from the capsule's axis) is what decides whether it is walkable.
Vector3 CharacterController::SurfaceNormal(const Vector3& contact, const Vector3& capsuleCenter,
                                           const Vector3& fallback) const {
    Vector3 outward = Vector3(contact.x - capsuleCenter.x, 0.f, contact.z - capsuleCenter.z);
    float len = Math::Magnitude(outward);
    Vector3 nudge = len > 1e-5f ? outward / len * 0.02f : Vector3(0.f);
    Vector3 origin = contact + nudge + kUp * 0.05f;
    RaycastHit hit;
    if (PhysicsWorld::Current()->Raycast(origin, -kUp, 0.1f, -1, hit, false, this)) return hit.normal;
    return fallback;
}

void CharacterController::Depenetrate(Vector3& pos) const {
    PhysicsWorld* world = PhysicsWorld::Current();
    Capsule c = WorldCapsule();
    for (int i = 0; i < kDepenetrationIterations; ++i) {
        Vector3 push;
        if (!world->CapsulePenetration(pos, c.radius, c.height, this, push)) break;
        pos += push * 1.01f;
    }
}

void CharacterController::SlideSideways(Vector3& pos, const Vector3& motion, CollisionFlags& flags,
                                        float& highestHit) const {
    Vector3 remaining = motion;
    Vector3 wanted = motion;
    for (int i = 0; i < kSlideIterations; ++i) {
        float len = Math::Magnitude(remaining);
        if (len < 1e-6f) return;
        Vector3 dir = remaining / len;
        RaycastHit hit;
        hit.distance = -1.f;
        float free = SweepFree(pos, dir, len, &hit);
        pos += dir * free;
        if (hit.distance < 0.f) return;
        flags |= CollisionFlags::Sides;
        highestHit = std::max(highestHit, hit.point.y);
        // Slide along the wall's upright plane: sideways moves never lift the capsule.
        Vector3 n(hit.normal.x, 0.f, hit.normal.z);
        float nlen = Math::Magnitude(n);
        if (nlen < 1e-3f) return;
        n /= nlen;
        remaining = dir * (len - free);
        remaining -= n * glm::dot(remaining, n);
        remaining.y = 0.f;
        if (glm::dot(remaining, wanted) <= 0.f) return;  // wedged in a corner
    }
}

bool CharacterController::DropDown(Vector3& pos, float distance, float snap, Ground& ground) const {
    float total = distance + snap;
    if (total <= 0.f) return false;
    RaycastHit hit;
    hit.distance = -1.f;
    float free = SweepFree(pos, -kUp, total, &hit);
    if (hit.distance < 0.f) {
        pos -= kUp * distance;
        return false;
    }
    pos -= kUp * free;
    ground.point = hit.point;
    ground.normal = hit.normal;
    if (IsSteep(ground.normal)) ground.normal = SurfaceNormal(hit.point, pos, ground.normal);
    return true;
}

CharacterController::Attempt CharacterController::TryMove(const Vector3& origin, const Vector3& motion,
                                                          float step, bool wasGrounded) const {
    Attempt a;
    a.pos = origin;
    const Vector3 side(motion.x, 0.f, motion.z);
    const float rise = std::max(motion.y, 0.f);
    const float fall = std::max(-motion.y, 0.f);
    // Up: the wanted rise plus the step we may need; then sideways; then down again.
    float climbed = SweepFree(a.pos, kUp, rise + step, nullptr);
    a.pos += kUp * climbed;
    if (climbed < rise - 1e-5f) a.flags |= CollisionFlags::Above;
    float lifted = std::max(0.f, climbed - rise);
    a.stepped = lifted > 1e-5f;
    if (Math::Magnitude(side) > 1e-6f) SlideSideways(a.pos, side, a.flags, a.highestSideHit);
    // Walking down steps: look one step further for the ground we stood on a moment ago.
    float snap = (wasGrounded && motion.y <= 0.f) ? _stepOffset : 0.f;
    if (DropDown(a.pos, lifted + fall, snap, a.ground)) a.flags |= CollisionFlags::Below;
    a.progress = std::hypot(a.pos.x - origin.x, a.pos.z - origin.z);
    return a;
}

CollisionFlags CharacterController::Move(const Vector3& motion) {
    if (!isActiveAndEnabled()) return CollisionFlags::None;
    if (!inWorld()) {
        PhysicsWorld::ReportMissing();
        return CollisionFlags::None;
    }
    float dt = Time::inFixedTimeStep() ? Time::fixedDeltaTime() : Time::deltaTime();
    if (Math::Magnitude(motion) < _minMoveDistance) {
        _velocity = Vector3(0.f);
        return _flags;
    }
    Transform& t = transform();
    const Vector3 start = t.TransformPoint(_center);
    Vector3 origin = start;
    Depenetrate(origin);

    const bool wasGrounded = isGrounded();
    const bool movesSideways = std::hypot(motion.x, motion.z) > 1e-6f;
    const float groundLevel = origin.y - WorldCapsule().height * 0.5f - _skinWidth;
    auto stepIsFair = [&](const Attempt& a) {
        if (!a.stepped || !HasFlag(a.flags, CollisionFlags::Below) || a.pos.y <= origin.y + 1e-3f)
            return true;
        // Landing higher is a step only if what we stand on is low enough and flat enough;
        // otherwise we rode up the lip of something taller, or a slope we may not climb.
        if (a.ground.point.y - groundLevel > _stepOffset + 0.01f) return false;
        return !IsSteep(a.ground.normal);
    };

    Attempt best = TryMove(origin, motion, movesSideways && wasGrounded ? _stepOffset : 0.f, wasGrounded);
    // Something struck above the unlifted capsule's head caught it only because it was lifted.
    const float headTop = origin.y + WorldCapsule().height * 0.5f + _skinWidth * 0.5f;
    if (movesSideways && wasGrounded && (!stepIsFair(best) || best.highestSideHit > headTop)) {
        // Without the step: what we could not climb is a wall, and a low lintel no longer catches
        // the capsule. Keep whichever attempt got further.
        Attempt flat = TryMove(origin, motion, 0.f, wasGrounded);
        if (!stepIsFair(best) || flat.progress > best.progress + 1e-4f) best = flat;
    }

    t.SetPosition(t.position() + (best.pos - start));
    _velocity = dt > 0.f ? (best.pos - start) / dt : Vector3(0.f);
    _flags = best.flags;
    return best.flags;
}

}  // namespace mg
