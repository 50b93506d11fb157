/*
 * Supplies rotation, vector and scalar helpers on top of glm, taking and returning angles in
 * degrees and working in radians inside. Euler and EulerAngles share one rotation order and must
 * change together. Several helpers give degenerate input, such as a zero-length vector or equal
 * bounds, a fixed result before a division could go wrong.
 */
#include "Platform/Core/Math.h"

#include <algorithm>
#include <cmath>

namespace mg::Math {

Quaternion Identity() {
    return Quaternion(1.f, 0.f, 0.f, 0.f);
}

Quaternion AngleAxis(float degrees, const Vector3& axis) {
    return glm::angleAxis(degrees * kDeg2Rad, Normalized(axis));
}

Quaternion Euler(const Vector3& d) {
    // qy * qx * qz written out: applied to a vector, Z first, then X, then Y.
    float hx = d.x * kDeg2Rad * 0.5f, hy = d.y * kDeg2Rad * 0.5f, hz = d.z * kDeg2Rad * 0.5f;
    float cx = std::cos(hx), sx = std::sin(hx);
    float cy = std::cos(hy), sy = std::sin(hy);
    float cz = std::cos(hz), sz = std::sin(hz);
    return Quaternion(cy * cx * cz + sy * sx * sz, cz * cy * sx + cx * sy * sz, cz * cx * sy - cy * sx * sz,
                      cy * cx * sz - cz * sy * sx);
}

namespace {
float Wrap360(float deg) {
    float r = std::fmod(deg, 360.f);
    if (r < 0.f) r += 360.f;
    // -90 becomes 270, but a tiny negative such as -0.00001 rounds to 360 itself when 360 is
    // added. This line turns it into 0 and keeps the result below 360.
    if (r >= 360.f - 1e-4f) r = 0.f;
    return r;
}
}  // namespace

Vector3 EulerAngles(const Quaternion& qIn) {
    Quaternion q = glm::normalize(qIn);
    glm::mat3 m = glm::mat3_cast(q);  // column-major: m[col][row]
    // For R = Ry * Rx * Rz: R[1][2] (row 1, col 2) = -sin(x).
    float sx = -m[2][1];
    // Rounding can push the sine slightly past 1, where asin would return NaN.
    sx = Clamp(sx, -1.f, 1.f);
    float x = std::asin(sx);
    float y, z;
    // Both atan2 pairs below carry a factor cos(x), which vanishes as the pitch nears straight up
    // or down, so they are read only away from there.
    if (std::abs(sx) < 0.99999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Gimbal lock: fold the roll into the yaw.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.f;
    }
    return {Wrap360(x * kRad2Deg), Wrap360(y * kRad2Deg), Wrap360(z * kRad2Deg)};
}

Quaternion LookRotation(const Vector3& forwardIn, const Vector3& upIn) {
    if (SqrMagnitude(forwardIn) < 1e-12f) return Identity();
    Vector3 f = Normalized(forwardIn);
    Vector3 up = upIn;
    if (std::abs(glm::dot(Normalized(up), f)) > 0.9999f) {
        // An up parallel to forward would make the cross product vanish. Looking along +Y, for
        // example, takes Forward as the substitute.
        up = std::abs(f.y) < 0.9f ? Up() : Forward();
    }
    // Left-handed basis: right = up x forward.
    Vector3 r = Normalized(glm::cross(up, f));
    Vector3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f);  // columns
    return glm::normalize(glm::quat_cast(m));
}

Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t) {
    return glm::normalize(glm::slerp(a, b, Clamp01(t)));
}

float Angle(const Quaternion& a, const Quaternion& b) {
    // q and -q are the same rotation, so the sign of the dot product is dropped. The dot is the
    // cosine of half the angle: 0.7071 gives 45 degrees, doubled to 90.
    float d = std::min(std::abs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.f);
    return d > 1.f - 1e-6f ? 0.f : std::acos(d) * 2.f * kRad2Deg;
}

Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees) {
    float angle = Angle(from, to);
    if (angle <= 0.f) return to;
    // With 90 degrees to go and a limit of 30, t is 1/3. The cap at 1 prevents overshoot, and a
    // negative limit is clamped to 0 inside Slerp.
    return Slerp(from, to, std::min(1.f, maxDegrees / angle));
}

float Angle(const Vector3& a, const Vector3& b) {
    float denom = std::sqrt(SqrMagnitude(a) * SqrMagnitude(b));
    if (denom < 1e-15f) return 0.f;
    float c = Clamp(glm::dot(a, b) / denom, -1.f, 1.f);
    return std::acos(c) * kRad2Deg;
}

float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis) {
    float unsignedAngle = Angle(from, to);
    // A zero dot product counts as positive, so exactly opposite directions give 180, not -180.
    float sign = glm::dot(axis, glm::cross(from, to)) < 0.f ? -1.f : 1.f;
    return unsignedAngle * sign;
}

float Clamp(float v, float lo, float hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}
float Clamp01(float v) {
    return Clamp(v, 0.f, 1.f);
}
float Lerp(float a, float b, float t) {
    return a + (b - a) * Clamp01(t);
}
float InverseLerp(float a, float b, float v) {
    return a == b ? 0.f : Clamp01((v - a) / (b - a));
}

float MoveTowards(float current, float target, float maxDelta) {
    if (std::abs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

float Repeat(float t, float length) {
    // Floor makes negative input wrap upwards: -90 with length 360 gives -90 + 360 = 270. The
    // clamp catches rounding at the ends.
    return Clamp(t - std::floor(t / length) * length, 0.f, length);
}

float DeltaAngle(float current, float target) {
    float d = Repeat(target - current, 360.f);
    // Takes the short way round: from 10 to 350 is 340, which becomes -20, while from 350 to 10
    // stays 20.
    if (d > 180.f) d -= 360.f;
    return d;
}

bool Approximately(float a, float b) {
    // The tolerance grows with the larger value, about 0.001 at 1000, and stays at 1e-6 for
    // magnitudes below 1.
    return std::abs(b - a) < std::max(1e-6f * std::max(std::abs(a), std::abs(b)), 1e-6f);
}

float Magnitude(const Vector3& v) {
    return glm::length(v);
}
float SqrMagnitude(const Vector3& v) {
    return glm::dot(v, v);
}
float Distance(const Vector3& a, const Vector3& b) {
    return glm::length(a - b);
}

Vector3 Normalized(const Vector3& v) {
    float m = glm::length(v);
    // Very short vectors give zero instead of dividing by a length near zero, so callers can't
    // count on a unit result.
    return m > kEpsilon ? v / m : Vector3(0.f);
}

Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistance) {
    Vector3 d = target - current;
    float dist = glm::length(d);
    // The second test guards the division below when maxDistance is zero or negative.
    if (dist <= maxDistance || dist < 1e-9f) return target;
    return current + d / dist * maxDistance;
}

Vector3 Lerp(const Vector3& a, const Vector3& b, float t) {
    return a + (b - a) * Clamp01(t);
}

Vector3 ProjectOnPlane(const Vector3& v, const Vector3& normal) {
    float sq = SqrMagnitude(normal);
    if (sq < 1e-15f) return v;
    // Dividing by the squared length means the normal need not be a unit vector.
    return v - normal * (glm::dot(v, normal) / sq);
}

}  // namespace mg::Math
