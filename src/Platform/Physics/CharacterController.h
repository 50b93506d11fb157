#pragma once

#include "Platform/Physics/Collider.h"
#include "Platform/Physics/CollisionFlags.h"
#include "Platform/Physics/RaycastHit.h"

namespace mg {

/// An upright capsule moved by game code: Move slides it along walls, climbs steps up to
/// stepOffset, refuses slopes steeper than slopeLimit and keeps it on the ground going down
/// steps. Triggers never block it. It is also a collider: rays hit it and triggers see it.
class CharacterController : public Collider {
    MG_COMPONENT(CharacterController)
public:
    void Visit(FieldVisitor& v) override;
    ColliderShape shape() const override;

    /// Moves by `motion` (world units, this step). Does nothing while disabled.
    CollisionFlags Move(const Vector3& motion);

    /// Touched ground during the last Move.
    bool isGrounded() const { return HasFlag(_flags, CollisionFlags::Below); }
    /// The last Move's actual displacement over the step's time, world units per second.
    Vector3 velocity() const { return _velocity; }
    CollisionFlags collisionFlags() const { return _flags; }

    Vector3 center() const { return _center; }
    void SetCenter(const Vector3& center);
    float radius() const { return _radius; }
    /// [Limits: > 0]
    void SetRadius(float radius);
    /// Total height including both caps. [Limits: >= 2 * radius]
    float height() const { return _height; }
    void SetHeight(float height);
    /// Tallest step climbed without jumping, world units. [Limits: >= 0]
    float stepOffset() const { return _stepOffset; }
    void SetStepOffset(float v) { _stepOffset = v < 0.f ? 0.f : v; }
    /// Steepest walkable slope, degrees. [Limits: 0..90]
    float slopeLimit() const { return _slopeLimit; }
    void SetSlopeLimit(float v) { _slopeLimit = v < 0.f ? 0.f : v > 90.f ? 90.f : v; }
    /// Gap kept between the capsule and what it touches, world units. [Limits: >= 0]
    float skinWidth() const { return _skinWidth; }
    void SetSkinWidth(float v) { _skinWidth = v < 0.f ? 0.f : v; }
    /// Moves shorter than this are ignored.
    float minMoveDistance() const { return _minMoveDistance; }

private:
    struct Capsule {
        float radius;
        float height;
    };
    struct Ground {
        Vector3 point{0.f};
        Vector3 normal{0.f, 1.f, 0.f};
    };
    struct Attempt {
        Vector3 pos{0.f};
        CollisionFlags flags = CollisionFlags::None;
        Ground ground;
        float progress = 0.f;
        float highestSideHit = -1e30f;
        bool stepped = false;
    };
    Capsule WorldCapsule() const;
    float SweepFree(const Vector3& from, const Vector3& dir, float distance, RaycastHit* hitOut) const;
    void SlideSideways(Vector3& pos, const Vector3& motion, CollisionFlags& flags, float& highestHit) const;
    bool DropDown(Vector3& pos, float distance, float snap, Ground& ground) const;
    Attempt TryMove(const Vector3& origin, const Vector3& motion, float step, bool wasGrounded) const;
    bool IsSteep(const Vector3& normal) const;
    Vector3 SurfaceNormal(const Vector3& contact, const Vector3& capsuleCenter,
                          const Vector3& fallback) const;
    void Depenetrate(Vector3& pos) const;

    Vector3 _center{0.f, 1.f, 0.f};
    float _radius = 0.5f;
    float _height = 2.f;
    float _stepOffset = 0.3f;
    float _slopeLimit = 45.f;
    float _skinWidth = 0.08f;
    float _minMoveDistance = 0.001f;
    Vector3 _velocity{0.f};
    CollisionFlags _flags = CollisionFlags::None;
};

}  // namespace mg
