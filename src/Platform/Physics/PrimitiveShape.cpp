/*
 * Answers ray, overlap and point-distance questions for boxes, spheres and capsules with direct
 * formulas. A capsule is handled as the segment between its cap centres plus a radius, so its
 * overlap and distance tests come down to a segment distance compared with that radius. Box tests
 * first turn their input into the box's frame with the transposed axes, which undoes the rotation
 * only while those axes are unit length and perpendicular. Overlaps sorts the pair by kind and
 * hands it to a helper, while Raycast and DistanceTo switch on the shape's own kind. Nothing is
 * kept between calls.
 */
#include "Platform/Physics/PrimitiveShape.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace mg {
namespace {

using Kind = PrimitiveShape::Kind;

// Compared both with squared lengths, where it means a length of 1e-4, and with single direction
// components, where it means 1e-8 itself.
constexpr float kParallel = 1e-8f;

// Projects p onto the line and clamps to the ends: for a segment from x = 0 to x = 4 and a point
// at x = 6, t is 24 / 16 = 1.5, clamped to 1, which gives b.
Vector3 ClosestOnSegment(const Vector3& a, const Vector3& b, const Vector3& p) {
    Vector3 ab = b - a;
    float len2 = glm::dot(ab, ab);
    // A capsule with no straight part has both ends in one place; returning here avoids dividing
    // by zero.
    if (len2 < kParallel) return a;
    float t = std::clamp(glm::dot(p - a, ab) / len2, 0.f, 1.f);
    return a + ab * t;
}

// Closest points between segments p1q1 and p2q2 (Ericson, Real-Time Collision Detection 5.1.9).
float SegmentSegmentDistance2(const Vector3& p1, const Vector3& q1, const Vector3& p2, const Vector3& q2) {
    Vector3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
    float a = glm::dot(d1, d1), e = glm::dot(d2, d2), f = glm::dot(d2, r);
    float s = 0.f, t = 0.f;
    if (a <= kParallel && e <= kParallel) return glm::dot(r, r);
    if (a <= kParallel) {
        t = std::clamp(f / e, 0.f, 1.f);
    } else {
        float c = glm::dot(d1, r);
        if (e <= kParallel) {
            s = std::clamp(-c / a, 0.f, 1.f);
        } else {
            float b = glm::dot(d1, d2);
            float denom = a * e - b * b;
            // Parallel segments make denom about zero, so s starts at 0 and the clamping below
            // corrects it. For x spans 0..2 and 3..5, t comes out as -1.5 and is set to 0, s then
            // becomes 1, and the squared distance is 1.
            s = denom > kParallel ? std::clamp((b * f - c * e) / denom, 0.f, 1.f) : 0.f;
            t = (b * s + f) / e;
            // Once t is pinned to an end of the second segment, the earlier s no longer fits, so s
            // is solved again for that end point.
            if (t < 0.f) {
                t = 0.f;
                s = std::clamp(-c / a, 0.f, 1.f);
            } else if (t > 1.f) {
                t = 1.f;
                s = std::clamp((b - c) / a, 0.f, 1.f);
            }
        }
    }
    Vector3 diff = (p1 + d1 * s) - (p2 + d2 * t);
    return glm::dot(diff, diff);
}

float PointBoxDistance(const PrimitiveShape& box, const Vector3& p) {
    Vector3 local = glm::transpose(box.axes) * (p - box.center);
    // An axis on which the point lies within the box counts as 0, so an inside point has distance
    // 0. With half extents of 1, local (4, 0.5, -5) gives (3, 0, 4) and a distance of 5.
    Vector3 outside = glm::max(glm::abs(local) - box.halfExtents, Vector3(0.f));
    return Math::Magnitude(outside);
}

// The squared distance from a point on the segment to the box is a convex quadratic between the
// points where the segment crosses a face's plane, so each piece is minimised in closed form: the
// trigger test runs on every pair with a moving capsule, every physics step.
float SegmentBoxDistance(const PrimitiveShape& box, const Vector3& a, const Vector3& b) {
    const glm::mat3 toLocal = glm::transpose(box.axes);
    const Vector3 p = toLocal * (a - box.center);
    const Vector3 d = toLocal * (b - a);
    const Vector3& h = box.halfExtents;
    // Room for both ends of the segment plus two face planes on each of three axes.
    float cuts[8];
    int n = 0;
    cuts[n++] = 0.f;
    for (int i = 0; i < 3; ++i) {
        if (std::abs(d[i]) < kParallel) continue;
        for (float side : {-h[i], h[i]}) {
            float t = (side - p[i]) / d[i];
            // The strict limits leave out crossings at the ends, which are already cuts; the
            // negated form also drops a NaN.
            if (!(t > 0.f && t < 1.f)) continue;
            // In order as they come: at most six.
            int at = n++;
            // Insertion sort that stops at slot 1, because slot 0 holds the segment's start.
            for (; at > 1 && cuts[at - 1] > t; --at)
                cuts[at] = cuts[at - 1];
            cuts[at] = t;
        }
    }
    cuts[n++] = 1.f;
    float best = std::numeric_limits<float>::infinity();
    for (int k = 0; k + 1 < n; ++k) {
        const float t0 = cuts[k], t1 = cuts[k + 1];
        // No face plane is crossed within a piece, so its midpoint tells which side of the box
        // each axis is on for the whole piece.
        const float mid = (t0 + t1) * 0.5f;
        // On this piece each axis is below, inside or above the box: a fixed quadratic in t.
        float qa = 0.f, qb = 0.f;
        bool outside[3];
        float face[3];
        for (int i = 0; i < 3; ++i) {
            const float at = p[i] + d[i] * mid;
            outside[i] = at > h[i] || at < -h[i];
            face[i] = at > h[i] ? h[i] : -h[i];
            if (!outside[i]) continue;
            qa += d[i] * d[i];
            qb += d[i] * (p[i] - face[i]);
        }
        // The quadratic is lowest at -qb / qa, held to this piece; with qa at 0 the distance does
        // not change along it. With half extents of 1 and a segment from (3, 1, 0) to (1, 3, 0),
        // qa = 8 and qb = -4, so t = 0.5 and the distance is the root of 2.
        const float t = qa > 0.f ? std::clamp(-qb / qa, t0, t1) : t0;
        float sum = 0.f;
        for (int i = 0; i < 3; ++i) {
            if (!outside[i]) continue;
            const float off = p[i] + d[i] * t - face[i];
            sum += off * off;
        }
        best = std::min(best, sum);
        if (best == 0.f) break;
    }
    return std::sqrt(best);
}

// Separating axis test for two oriented boxes (15 axes).
bool BoxesOverlap(const PrimitiveShape& A, const PrimitiveShape& B) {
    glm::mat3 R, AbsR;
    Vector3 t = glm::transpose(A.axes) * (B.center - A.center);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            // glm indexes by column first, so R[j] is B's axis j seen in A's frame.
            R[j][i] = glm::dot(A.axes[i], B.axes[j]);
            AbsR[j][i] = std::abs(R[j][i]);
        }
    const Vector3& a = A.halfExtents;
    const Vector3& b = B.halfExtents;
    for (int i = 0; i < 3; ++i) {
        float ra = a[i], rb = b[0] * AbsR[0][i] + b[1] * AbsR[1][i] + b[2] * AbsR[2][i];
        // Equality counts as separated, so touching boxes do not overlap: half extents of 1 with
        // centres 2 apart along a shared axis give 2 >= 1 + 1.
        if (std::abs(t[i]) >= ra + rb) return false;
    }
    for (int j = 0; j < 3; ++j) {
        float ra = a[0] * AbsR[j][0] + a[1] * AbsR[j][1] + a[2] * AbsR[j][2], rb = b[j];
        float d = t[0] * R[j][0] + t[1] * R[j][1] + t[2] * R[j][2];
        if (std::abs(d) >= ra + rb) return false;
    }
    for (int i = 0; i < 3; ++i) {
        int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            // Nearly parallel edges make a near-zero axis; the slack keeps it from separating.
            constexpr float e = 1e-6f;
            float ra = a[i1] * (AbsR[j][i2] + e) + a[i2] * (AbsR[j][i1] + e);
            float rb = b[j1] * (AbsR[j2][i] + e) + b[j2] * (AbsR[j1][i] + e);
            // The centre offset projected on the cross product of A's axis i and B's axis j. That
            // product is not normalised, but ra and rb carry the same scale, so the comparison
            // holds.
            float d = std::abs(t[i2] * R[j][i1] - t[i1] * R[j][i2]);
            if (d >= ra + rb) return false;
        }
    }
    return true;
}

Vector3 SegA(const PrimitiveShape& s) {
    return s.center - s.axis * s.halfSegment;
}
Vector3 SegB(const PrimitiveShape& s) {
    return s.center + s.axis * s.halfSegment;
}

// Entry of a ray into a sphere; false when it misses or starts inside.
bool RaySphere(const Vector3& o, const Vector3& d, const Vector3& c, float r, float& t) {
    Vector3 m = o - c;
    float b = glm::dot(m, d);
    float cc = glm::dot(m, m) - r * r;
    if (cc <= 0.f) return false;
    // The origin is outside here, so a ray heading away from the centre cannot enter.
    if (b > 0.f) return false;
    float disc = b * b - cc;
    if (disc < 0.f) return false;
    // The smaller root is the entry, and the formula relies on d having unit length. From 5 units
    // away straight at a sphere of radius 1, b = -5 and disc = 1, so t = 4.
    t = -b - std::sqrt(disc);
    return true;
}

}  // namespace

float PrimitiveShape::DistanceTo(const Vector3& p) const {
    switch (kind) {
        case Kind::Box:
            return PointBoxDistance(*this, p);
        case Kind::Sphere:
            return std::max(0.f, Math::Distance(p, center) - radius);
        case Kind::Capsule:
            return std::max(0.f, Math::Distance(p, ClosestOnSegment(SegA(*this), SegB(*this), p)) - radius);
        case Kind::None:
            break;
    }
    // A shape of kind None is infinitely far from every point.
    return std::numeric_limits<float>::infinity();
}

bool PrimitiveShape::Raycast(const Vector3& o, const Vector3& d, float maxDistance, float& distance,
                             Vector3& normal) const {
    switch (kind) {
        case Kind::Box: {
            Vector3 lo = glm::transpose(axes) * (o - center);
            Vector3 ld = glm::transpose(axes) * d;
            float tmin = -std::numeric_limits<float>::infinity(),
                  tmax = std::numeric_limits<float>::infinity();
            // The ray is inside the box once it has entered the slabs of all three axes, so the
            // slab entered last gives both the distance and the face.
            int entryAxis = -1;
            for (int i = 0; i < 3; ++i) {
                if (std::abs(ld[i]) < kParallel) {
                    // A ray parallel to a slab never crosses its planes: it misses if it starts
                    // outside them, otherwise this axis sets no limit.
                    if (std::abs(lo[i]) > halfExtents[i]) return false;
                    continue;
                }
                float t1 = (-halfExtents[i] - lo[i]) / ld[i], t2 = (halfExtents[i] - lo[i]) / ld[i];
                if (t1 > t2) std::swap(t1, t2);
                if (t1 > tmin) {
                    tmin = t1;
                    entryAxis = i;
                }
                tmax = std::min(tmax, t2);
                if (tmin > tmax) return false;
            }
            // A negative tmin means the ray starts inside or the box lies behind it; entryAxis
            // stays -1 when no axis has a usable direction.
            if (entryAxis < 0 || tmin < 0.f || tmin > maxDistance) return false;
            distance = tmin;
            normal = axes[entryAxis] * (ld[entryAxis] > 0.f ? -1.f : 1.f);
            return true;
        }
        case Kind::Sphere: {
            float t;
            if (!RaySphere(o, d, center, radius, t) || t > maxDistance) return false;
            distance = t;
            normal = Math::Normalized(o + d * t - center);
            return true;
        }
        case Kind::Capsule: {
            Vector3 a = SegA(*this), b = SegB(*this);
            // This must cover the whole capsule before the caps are tried: a ray starting in the
            // straight part is outside both cap spheres and could otherwise report a hit on one
            // from within.
            if (Math::Distance(o, ClosestOnSegment(a, b, o)) <= radius) return false;
            float best = std::numeric_limits<float>::infinity();
            float t;
            if (RaySphere(o, d, a, radius, t)) best = std::min(best, t);
            if (RaySphere(o, d, b, radius, t)) best = std::min(best, t);
            // The side: a cylinder about the axis, between the caps.
            Vector3 m = o - a;
            float len = halfSegment * 2.f;
            if (len > kParallel) {
                // Removing the part along the axis turns the side test into a ray against a circle
                // of the capsule's radius.
                Vector3 dPerp = d - axis * glm::dot(d, axis);
                Vector3 mPerp = m - axis * glm::dot(m, axis);
                float qa = glm::dot(dPerp, dPerp), qb = glm::dot(mPerp, dPerp);
                float qc = glm::dot(mPerp, mPerp) - radius * radius;
                float disc = qb * qb - qa * qc;
                // A ray along the axis cannot enter through the side, and the check also guards
                // the division by qa.
                if (qa > kParallel && disc >= 0.f) {
                    t = (-qb - std::sqrt(disc)) / qa;
                    float along = glm::dot(m + d * t, axis);
                    // The cylinder has no ends in this formula, so hits beyond the straight part
                    // are dropped and left to the caps.
                    if (t >= 0.f && along >= 0.f && along <= len) best = std::min(best, t);
                }
            }
            if (!(best <= maxDistance)) return false;
            distance = best;
            Vector3 p = o + d * best;
            // Measuring from the nearest axis point gives the right normal for side and caps
            // alike.
            normal = Math::Normalized(p - ClosestOnSegment(a, b, p));
            return true;
        }
        case Kind::None:
            break;
    }
    return false;
}

bool PrimitiveShape::Overlaps(const PrimitiveShape& o) const {
    if (kind == Kind::None || o.kind == Kind::None) return false;
    // Order the pair so each combination is written once.
    if (static_cast<int>(kind) > static_cast<int>(o.kind)) return o.Overlaps(*this);
    // From here kind is not greater than o.kind, so a sphere meets only a sphere or capsule, and a
    // capsule only another capsule.
    switch (kind) {
        case Kind::Box:
            if (o.kind == Kind::Box) return BoxesOverlap(*this, o);
            if (o.kind == Kind::Sphere) return PointBoxDistance(*this, o.center) < o.radius;
            return SegmentBoxDistance(*this, SegA(o), SegB(o)) < o.radius;
        case Kind::Sphere:
            if (o.kind == Kind::Sphere) return Math::Distance(center, o.center) < radius + o.radius;
            return Math::Distance(center, ClosestOnSegment(SegA(o), SegB(o), center)) < radius + o.radius;
        case Kind::Capsule: {
            float r = radius + o.radius;
            // Both sides are squared, which spares a square root.
            return SegmentSegmentDistance2(SegA(*this), SegB(*this), SegA(o), SegB(o)) < r * r;
        }
        case Kind::None:
            break;
    }
    return false;
}

}  // namespace mg
