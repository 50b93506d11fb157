#pragma once

#include <cstdint>

#include "Platform/Core/Component.h"
#include "Platform/Core/Math.h"
#include "Platform/Navigation/NavMeshPath.h"

namespace mg {

class NavigationSystem;

/// Walks its object over the navigation mesh along a path, after Update each frame: speeds up
/// and brakes with `acceleration`, turns the body toward its motion (`updateRotation`) and stops
/// with zero velocity at the end (or within `stoppingDistance`). The path stays set after
/// arrival; ResetPath drops it. Paths are computed at once: nothing is ever pending.
class NavMeshAgent : public Component {
    MG_COMPONENT(NavMeshAgent)
public:
    /// Top speed, world units per second. [Limits: >= 0]
    float speed = 3.5f;
    /// World units per second squared, for starting and braking. [Limits: > 0]
    float acceleration = 8.f;
    /// Body turning, degrees per second.
    float angularSpeed = 120.f;
    /// Stop this far from the end of the path, world units.
    float stoppingDistance = 0.f;
    /// Slow down before the end of the path instead of stopping dead.
    bool autoBraking = true;
    /// Height of the object's origin above the mesh.
    float baseOffset = 0.f;
    /// Turn the body toward its motion.
    bool updateRotation = true;
    /// Write the agent's position to the transform.
    bool updatePosition = true;
    /// Brakes to a halt while set, keeping the path.
    bool isStopped = false;

    void Visit(FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;

    /// Plans a path from where the agent stands. False when no path exists (invalid).
    bool SetDestination(const Vector3& target);
    /// Follows a path computed elsewhere. False for an invalid or empty path.
    bool SetPath(const NavMeshPath& path);
    void ResetPath();
    bool hasPath() const { return _hasPath; }
    bool pathPending() const { return false; }
    NavMeshPathStatus pathStatus() const {
        return _hasPath ? _path.status() : NavMeshPathStatus::PathInvalid;
    }
    const NavMeshPath& path() const { return _path; }
    /// The end of the current path, or where the agent stands without one.
    Vector3 destination() const;
    /// World units per second, as moved last frame.
    Vector3 velocity() const { return _velocity; }
    void SetVelocity(const Vector3& v);
    /// The next corner of the path the agent is heading for.
    Vector3 steeringTarget() const;
    /// Along the path from the agent to its end; 0 without a path.
    float remainingDistance() const;
    bool isOnNavMesh() const { return _placed; }
    /// Puts the agent on the mesh point nearest `position` and drops its path.
    bool Warp(const Vector3& position);

    /// One frame of movement; the navigation system calls it after Update.
    void Step(float dt);

private:
    bool EnsurePlaced(NavigationSystem& nav);
    bool Place(NavigationSystem& nav, const Vector3& feet);
    void Follow(const NavMeshPath& path);
    void WriteTransform(float dt, const Vector3& moved);
    Vector3 Feet() const;

    NavMeshPath _path;
    bool _hasPath = false;
    bool _followsDestination = false;
    bool _arrived = false;
    std::size_t _corner = 0;
    Vector3 _requested{0.f};
    Vector3 _position{0.f};
    Vector3 _written{0.f};
    std::uint64_t _polygon = 0;
    std::uint64_t _meshVersion = 0;
    bool _placed = false;
    bool _warnedOffMesh = false;
    Vector3 _velocity{0.f};
    float _currentSpeed = 0.f;
};

}  // namespace mg
