/*
 * Ties a collider's life to the collision world and turns its local shape into world-space bounds
 * and triangles. OnEnable hands the collider to the current PhysicsWorld, which sets _body; later
 * notices go out only while that pointer is set, so edits made outside the world are picked up
 * when it is next added. The two geometry methods ask shape() afresh and apply the transform
 * themselves, so they work with no world at all.
 */
#include "Platform/Physics/Collider.h"

#include <algorithm>
#include <cmath>

#include "Platform/Core/GameObject.h"
#include "Platform/Physics/PhysicsWorld.h"
#include "Platform/Physics/TriangleMesh.h"
#include "Platform/SceneData/FieldVisitor.h"

namespace mg {
namespace {

// Coarse enough for navigation input and bounds; rays and sweeps use the exact shapes.
constexpr int kRingSegments = 8;
// Rings per cap strictly between equator and pole: 3 puts them at 22.5, 45 and 67.5 degrees.
constexpr int kCapRings = 3;

// Appends eight corners and twelve triangles, wound so that edge cross products point outward
// unless the matrix mirrors.
void AppendBox(const Matrix4& m, const Vector3& center, const Vector3& size, std::vector<Vector3>& out,
               std::vector<int>& indices) {
    // New indices start after the vertices already in the list, so many colliders can share one
    // pair of lists.
    int base = static_cast<int>(out.size());
    for (int i = 0; i < 8; ++i) {
        // Bits 0, 1 and 2 of i pick the x, y and z side: i = 5 is (+, -, +). kFaces relies on this
        // numbering.
        Vector3 corner((i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f);
        out.emplace_back(m * Vector4(center + corner * size, 1.f));
    }
    // Two triangles per face, in the order -z, +z, -y, +y, -x, +x.
    static constexpr int kFaces[36] = {0, 2, 1, 1, 2, 3, 4, 5, 6, 5, 7, 6, 0, 1, 4, 1, 5, 4,
                                       2, 6, 3, 3, 6, 7, 0, 4, 2, 2, 4, 6, 1, 3, 5, 3, 7, 5};
    for (int f : kFaces)
        indices.push_back(base + f);
}

// A capsule (or a sphere when the segment is empty) as rings of vertices along `axis`.
void AppendCapsule(const Vector3& a, const Vector3& b, float radius, std::vector<Vector3>& out,
                   std::vector<int>& indices) {
    Vector3 axis = b - a;
    float len = Math::Magnitude(axis);
    // An empty segment has no direction to normalize, and for a sphere any axis will do.
    Vector3 up = len > 1e-6f ? axis / len : Math::Up();
    // The cross product needs a reference that is not nearly parallel to `up`, so within about 26
    // degrees of vertical Right replaces Up.
    Vector3 side = std::abs(up.y) < 0.9f ? Math::Normalized(glm::cross(up, Math::Up()))
                                         : Math::Normalized(glm::cross(up, Math::Right()));
    Vector3 fwd = glm::cross(up, side);
    std::vector<std::pair<Vector3, float>> rings;  // ring centre, ring radius
    // Counts down so that rings run in order from the bottom pole to the top one; the stitching
    // below joins each ring to the next in the list.
    for (int i = kCapRings; i >= 1; --i) {
        float t = static_cast<float>(i) / (kCapRings + 1) * 1.5707963f;
        rings.emplace_back(a - up * (radius * std::sin(t)), radius * std::cos(t));
    }
    rings.emplace_back(a, radius);
    // A sphere's two equators coincide, and a second one would only add triangles without area. A
    // sphere thus has 7 rings, a capsule 8.
    if (len > 1e-6f) rings.emplace_back(b, radius);
    for (int i = 1; i <= kCapRings; ++i) {
        float t = static_cast<float>(i) / (kCapRings + 1) * 1.5707963f;
        rings.emplace_back(b + up * (radius * std::sin(t)), radius * std::cos(t));
    }
    int bottom = static_cast<int>(out.size());
    out.push_back(a - up * radius);
    int first = static_cast<int>(out.size());
    for (auto& [c, r] : rings)
        for (int s = 0; s < kRingSegments; ++s) {
            float ang = 6.2831853f * s / kRingSegments;
            out.push_back(c + (side * std::cos(ang) + fwd * std::sin(ang)) * r);
        }
    int top = static_cast<int>(out.size());
    out.push_back(b + up * radius);
    int ringCount = static_cast<int>(rings.size());
    for (int s = 0; s < kRingSegments; ++s) {
        // Wraps round, so segment 7 joins back to segment 0.
        int n = (s + 1) % kRingSegments;
        indices.insert(indices.end(), {bottom, first + n, first + s});
        for (int r = 0; r + 1 < ringCount; ++r) {
            int r0 = first + r * kRingSegments, r1 = r0 + kRingSegments;
            indices.insert(indices.end(), {r0 + s, r0 + n, r1 + s, r1 + s, r0 + n, r1 + n});
        }
        int last = first + (ringCount - 1) * kRingSegments;
        indices.insert(indices.end(), {top, last + s, last + n});
    }
}

// Anything but 0 and 2 means Y.
Vector3 AxisVector(int direction) {
    return direction == 0 ? Math::Right() : direction == 2 ? Math::Forward() : Math::Up();
}

}  // namespace

void Collider::Visit(FieldVisitor& v) {
    v("isTrigger", _isTrigger);
    v("navigationStatic", _navigationStatic);
}

void Collider::SetIsTrigger(bool trigger) {
    if (_isTrigger == trigger) return;
    // Stored before the world is told, because the world reads isTrigger() again when it re-adds
    // the object.
    _isTrigger = trigger;
    if (_body)
        if (auto* world = PhysicsWorld::Current()) world->OnTriggerFlagChanged(*this);
}

// The world only queues the rebuild until its next sync, so several edits in a row cost one
// rebuild.
void Collider::ShapeChanged() {
    if (_body)
        if (auto* world = PhysicsWorld::Current()) world->OnShapeChanged(*this);
}

void Collider::OnEnable() {
    auto* world = PhysicsWorld::Current();
    if (!world) {
        // _body stays null here, which keeps the later notices silent.
        PhysicsWorld::ReportMissing();
        return;
    }
    world->Add(*this);
}

void Collider::OnDisable() {
    // Null also when the world was destroyed first: it clears _body on its way out.
    if (!_body) return;
    if (auto* world = PhysicsWorld::Current()) world->Remove(*this);
}

void Collider::AppendTriangles(std::vector<Vector3>& out, std::vector<int>& indices) const {
    ColliderShape s = shape();
    Matrix4 m = transform().localToWorldMatrix();
    // Mirrored transforms have negative scale, which must not turn a radius or length negative.
    Vector3 scale = glm::abs(transform().lossyScale());
    switch (s.kind) {
        case ColliderShape::Kind::Box:
            AppendBox(m, s.center, s.size, out, indices);
            break;
        case ColliderShape::Kind::Sphere: {
            Vector3 c(m * Vector4(s.center, 1.f));
            // A sphere follows its largest scale axis: radius 0.5 under scale (1, 2, 3) becomes
            // 1.5.
            AppendCapsule(c, c, s.radius * std::max({scale.x, scale.y, scale.z}), out, indices);
            break;
        }
        case ColliderShape::Kind::Capsule: {
            int d = std::clamp(s.direction, 0, 2);
            float along = scale[d];
            // The two axes across the capsule: for d = 1 these are 2 and 0.
            float across = std::max(scale[(d + 1) % 3], scale[(d + 2) % 3]);
            float r = s.radius * across;
            // Height includes the caps: height 2 with radius 0.5 leaves a half segment of 0.5. A
            // capsule too short for its caps becomes a sphere.
            float half = std::max(0.f, s.height * along * 0.5f - r);
            Vector3 c(m * Vector4(s.center, 1.f));
            Vector3 axis = Math::Normalized(transform().rotation() * AxisVector(d));
            AppendCapsule(c - axis * half, c + axis * half, r, out, indices);
            break;
        }
        case ColliderShape::Kind::Mesh: {
            if (!s.mesh) break;
            int base = static_cast<int>(out.size());
            for (const Vector3& v : s.mesh->vertices())
                out.emplace_back(m * Vector4(v, 1.f));
            for (int i : s.mesh->indices())
                indices.push_back(base + i);
            break;
        }
    }
}

Bounds Collider::bounds() const {
    ColliderShape s = shape();
    Matrix4 m = transform().localToWorldMatrix();
    Vector3 scale = glm::abs(transform().lossyScale());
    Vector3 c(m * Vector4(s.center, 1.f));
    switch (s.kind) {
        case ColliderShape::Kind::Box: {
            // Extents of a rotated, scaled box: |M| times the local half size.
            Matrix4 abs(1.f);
            for (int col = 0; col < 3; ++col)
                for (int row = 0; row < 3; ++row)
                    abs[col][row] = std::abs(m[col][row]);
            // The zero w drops the translation. A 2 x 2 x 2 box turned 45 degrees about Y gets x
            // and z extents of about 1.414.
            Vector3 e(abs * Vector4(s.size * 0.5f, 0.f));
            return {c, e};
        }
        case ColliderShape::Kind::Sphere:
            return {c, Vector3(s.radius * std::max({scale.x, scale.y, scale.z}))};
        case ColliderShape::Kind::Capsule: {
            int d = std::clamp(s.direction, 0, 2);
            float r = s.radius * std::max(scale[(d + 1) % 3], scale[(d + 2) % 3]);
            float half = std::max(0.f, s.height * scale[d] * 0.5f - r);
            Vector3 axis = Math::Normalized(transform().rotation() * AxisVector(d));
            // The segment's reach on each world axis plus the radius: upright with half 0.5 and
            // radius 0.5 gives (0.5, 1, 0.5).
            return {c, glm::abs(axis) * half + Vector3(r)};
        }
        case ColliderShape::Kind::Mesh: {
            if (!s.mesh || s.mesh->empty()) return {c, Vector3(0.f)};
            const Bounds& lb = s.mesh->localBounds();
            // Starts as a point at corner 0, so the loop adds only corners 1 to 7.
            Bounds out{Vector3(m * Vector4(lb.min(), 1.f)), Vector3(0.f)};
            for (int i = 1; i < 8; ++i) {
                Vector3 corner((i & 1) ? lb.max().x : lb.min().x, (i & 2) ? lb.max().y : lb.min().y,
                               (i & 4) ? lb.max().z : lb.min().z);
                out.Encapsulate(Vector3(m * Vector4(corner, 1.f)));
            }
            return out;
        }
    }
    return {c, Vector3(0.f)};
}

}  // namespace mg
