/*
 * Moves an agent along path corners on the navigation mesh. Step first makes sure the agent stands
 * on the current mesh, then eases its speed, spends the frame's distance corner by corner and
 * writes the result to the transform. _position is the agent's own point on the mesh, without
 * baseOffset; _written remembers it as last set, so that a transform moved by other code is
 * noticed. SetDestination, SetPath and Warp change the path or the place between steps.
 */
#include "Platform/Navigation/NavMeshAgent.h"

#include <algorithm>
#include <cmath>

#include "Platform/Core/GameObject.h"
#include "Platform/Core/Log.h"
#include "Platform/Navigation/NavigationSystem.h"
#include "Platform/SceneData/FieldVisitor.h"

namespace mg {
namespace {
const Vector3 kAgentUp{0.f, 1.f, 0.f};
// Corners nearer than this count as reached.
constexpr float kReached = 1e-3f;
// A transform this far from where the agent last put it was moved by someone else.
constexpr float kMovedAway = 1e-3f;

float FlatDistance(const Vector3& a, const Vector3& b) {
    return std::hypot(b.x - a.x, b.z - a.z);
}
}  // namespace

void NavMeshAgent::Visit(FieldVisitor& v) {
    v("speed", speed);
    v("acceleration", acceleration);
    v("angularSpeed", angularSpeed);
    v("stoppingDistance", stoppingDistance);
    v("autoBraking", autoBraking);
    v("baseOffset", baseOffset);
    v("updateRotation", updateRotation);
    v("updatePosition", updatePosition);
    v("isStopped", isStopped);
    v.State("velocity", _velocity);
    // Written as a negated test so that a NaN acceleration is refused too.
    if (v.loading() && (speed < 0.f || !(acceleration > 0.f)))
        v.Error("speed must be >= 0 and acceleration > 0");
}

void NavMeshAgent::OnEnable() {
    _placed = false;
    _warnedOffMesh = false;
    if (auto* nav = NavigationSystem::Current())
        nav->AddAgent(*this);
    else
        NavigationSystem::ReportMissing();
}

void NavMeshAgent::OnDisable() {
    if (auto* nav = NavigationSystem::Current()) nav->RemoveAgent(*this);
    // A later enable starts at rest, without a path and with a fresh search for the mesh.
    ResetPath();
    _placed = false;
    _velocity = Vector3(0.f);
    _currentSpeed = 0.f;
}

Vector3 NavMeshAgent::Feet() const {
    return transform().position() - kAgentUp * baseOffset;
}

bool NavMeshAgent::Place(NavigationSystem& nav, const Vector3& feet) {
    _placed = nav.Locate(feet, _polygon, _position);
    _meshVersion = nav.version();
    _written = _position;
    // Warns once per enable, since a failed placement is tried again on later steps.
    if (!_placed && !_warnedOffMesh) {
        _warnedOffMesh = true;
        Log::Warning("NavMeshAgent on '" + gameObject().name() +
                     "' is not close enough to the navigation mesh");
    }
    return _placed;
}

bool NavMeshAgent::EnsurePlaced(NavigationSystem& nav) {
    if (!nav.EnsureBuilt()) {
        _placed = false;
        return false;
    }
    Vector3 feet = Feet();
    // With updatePosition off the transform is expected to differ, so it is not compared.
    bool moved = updatePosition && _placed && Math::Distance(feet, _written) > kMovedAway;
    bool stale = _placed && (_meshVersion != nav.version() || !nav.IsValid(_polygon));
    if (_placed && !moved && !stale) return true;
    // A teleport or a re-cut mesh: stand where we are now and plan again from there.
    if (!Place(nav, _placed && !moved ? _position : feet)) return false;
    // Only a path from SetDestination can be planned again, as its target is known; one from
    // SetPath stays as it is. If planning fails the old path is kept.
    if (_hasPath && _followsDestination) {
        NavMeshPath p;
        if (nav.CalculatePath(_position, _requested, p)) Follow(p);
    }
    return true;
}

bool NavMeshAgent::SetDestination(const Vector3& target) {
    NavigationSystem* nav = NavigationSystem::Current();
    if (!nav) {
        NavigationSystem::ReportMissing();
        return false;
    }
    if (!isActiveAndEnabled()) {
        Log::Error("SetDestination needs an active, enabled NavMeshAgent ('" + gameObject().name() + "')");
        return false;
    }
    if (!EnsurePlaced(*nav)) return false;
    // Same target on the same mesh: keep the path (callers re-send it every frame).
    if (_hasPath && _followsDestination && Math::Distance(target, _requested) < 1e-4f) return true;
    NavMeshPath p;
    if (!nav->CalculatePath(_position, target, p)) return false;
    Follow(p);
    _followsDestination = true;
    _requested = target;
    return true;
}

bool NavMeshAgent::SetPath(const NavMeshPath& path) {
    if (path.status() == NavMeshPathStatus::PathInvalid || path.corners().empty()) return false;
    NavigationSystem* nav = NavigationSystem::Current();
    if (!nav) {
        NavigationSystem::ReportMissing();
        return false;
    }
    if (!isActiveAndEnabled() || !EnsurePlaced(*nav)) return false;
    Follow(path);
    _followsDestination = false;
    return true;
}

// Leaves _currentSpeed alone, so a new path taken while walking does not halt the agent.
void NavMeshAgent::Follow(const NavMeshPath& path) {
    _path = path;
    _hasPath = !_path.corners().empty();
    // Corner 0 is where the path starts, i.e. here.
    _corner = _path.corners().size() > 1 ? 1 : 0;
    _arrived = false;
}

// Speed and velocity stay, so a walking agent coasts to a halt in Step.
void NavMeshAgent::ResetPath() {
    _path.ClearCorners();
    _hasPath = false;
    _followsDestination = false;
    _arrived = false;
    _corner = 0;
}

Vector3 NavMeshAgent::destination() const {
    return _hasPath ? _path.corners().back() : _position;
}

// With a path to walk just the speed counts, since the corners give the heading; without one Step
// coasts along this direction.
void NavMeshAgent::SetVelocity(const Vector3& v) {
    _velocity = v;
    _currentSpeed = Math::Magnitude(v);
}

Vector3 NavMeshAgent::steeringTarget() const {
    if (!_hasPath) return _position;
    const auto& c = _path.corners();
    return _corner < c.size() ? c[_corner] : c.back();
}

float NavMeshAgent::remainingDistance() const {
    if (!_hasPath) return 0.f;
    const auto& c = _path.corners();
    if (_corner >= c.size()) return Math::Distance(_position, c.back());
    // From the origin, with corners (3,0,0) and (3,0,4) still ahead, this gives 3 + 4 = 7.
    float total = Math::Distance(_position, c[_corner]);
    for (std::size_t i = _corner + 1; i < c.size(); ++i)
        total += Math::Distance(c[i - 1], c[i]);
    return total;
}

bool NavMeshAgent::Warp(const Vector3& position) {
    NavigationSystem* nav = NavigationSystem::Current();
    if (!nav) {
        NavigationSystem::ReportMissing();
        return false;
    }
    if (!nav->EnsureBuilt()) return false;
    // Located into locals first, so a failed warp leaves place and path as they were.
    std::uint64_t polygon = 0;
    Vector3 onMesh;
    if (!nav->Locate(position, polygon, onMesh)) return false;
    _polygon = polygon;
    _position = onMesh;
    _placed = true;
    _meshVersion = nav->version();
    ResetPath();
    _velocity = Vector3(0.f);
    _currentSpeed = 0.f;
    if (updatePosition) transform().SetPosition(_position + kAgentUp * baseOffset);
    _written = _position;
    return true;
}

void NavMeshAgent::Step(float dt) {
    if (dt <= 0.f || !isActiveAndEnabled()) return;
    NavigationSystem* nav = NavigationSystem::Current();
    if (!nav || !EnsurePlaced(*nav)) {
        _velocity = Vector3(0.f);
        return;
    }
    const Vector3 start = _position;
    // isStopped just lowers the target speed to 0; the corners are still followed while the agent
    // brakes.
    bool going = _hasPath && !_arrived && !isStopped;
    float target = going ? speed : 0.f;
    if (going && autoBraking) {
        // The speed from which braking at `acceleration` takes `left` units to stop: with 8 and
        // 0.25 units left, sqrt(2 * 8 * 0.25) = 2 units per second.
        float left = std::max(0.f, remainingDistance() - stoppingDistance);
        target = std::min(target, std::sqrt(2.f * acceleration * left));
    }
    _currentSpeed = Math::MoveTowards(_currentSpeed, target, acceleration * dt);
    float step = _currentSpeed * dt;

    Vector3 pos = _position;
    if (_hasPath && !_arrived) {
        const auto& c = _path.corners();
        // One frame may pass several corners: a step of 0.5 with the corner 0.3 away reaches it
        // and spends the other 0.2 towards the next.
        while (step > 1e-6f && _corner < c.size()) {
            float d = FlatDistance(pos, c[_corner]);
            Vector3 aim = d <= step ? c[_corner] : pos + (c[_corner] - pos) * (step / d);
            Vector3 next;
            nav->MoveAlongSurface(_polygon, pos, aim, next);
            float moved = FlatDistance(pos, next);
            pos = next;
            // The mesh may hold the move back, so the corner counts as reached by where the agent
            // landed, not by the distance planned.
            if (d <= step && FlatDistance(pos, c[_corner]) < kReached) {
                step -= d;
                ++_corner;
            } else {
                step = 0.f;
                if (moved < 1e-6f) break;  // pressed against the mesh edge
            }
        }
        if (_corner >= c.size() && FlatDistance(pos, c.back()) < kReached) _arrived = true;
        if (!_arrived && stoppingDistance > 0.f) {
            // remainingDistance reads _position, so it has to be current before the call.
            _position = pos;
            if (remainingDistance() <= stoppingDistance) _arrived = true;
        }
        // Dropped at once so that the agent does not coast past the end on later steps.
        if (_arrived) _currentSpeed = 0.f;
    } else if (step > 0.f) {
        // Coasting to a halt without a path (or with a stopped one): keep the last heading.
        Vector3 flat(_velocity.x, 0.f, _velocity.z);
        float len = Math::Magnitude(flat);
        if (len > 1e-6f) {
            Vector3 next;
            nav->MoveAlongSurface(_polygon, pos, pos + flat / len * step, next);
            pos = next;
        } else {
            _currentSpeed = 0.f;
        }
    }
    _position = pos;
    WriteTransform(dt, pos - start);
}

void NavMeshAgent::WriteTransform(float dt, const Vector3& moved) {
    // Taken from the real displacement, so an agent held by the mesh edge shows less than
    // _currentSpeed.
    _velocity = (_arrived || _currentSpeed == 0.f) ? Vector3(0.f) : moved / dt;
    Transform& t = transform();
    if (updateRotation) {
        Vector3 flat(moved.x, 0.f, moved.z);
        // Too small a move has no usable direction, so the body keeps its rotation. At 120 degrees
        // per second a 0.05 s step turns at most 6 degrees.
        if (Math::Magnitude(flat) > 1e-5f)
            t.SetRotation(Math::RotateTowards(t.rotation(), Math::LookRotation(flat), angularSpeed * dt));
    }
    if (updatePosition) t.SetPosition(_position + kAgentUp * baseOffset);
    _written = _position;
}

}  // namespace mg
