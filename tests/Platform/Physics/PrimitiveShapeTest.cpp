/*
 * Checks box, sphere and capsule geometry without a physics world: whether two shapes overlap and
 * where a ray enters one. Small builders make the shapes, and tables of cases give the expected
 * answers. One test instead makes random boxes and capsules, gets its expected distance by
 * sampling the capsule's axis, and sets the capsule's radius just under and just over it. Boxes
 * that share only a face count as apart, and a ray that starts inside a shape reports no hit.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

#include "Platform/Physics/PrimitiveShape.h"

namespace {

using mg::PrimitiveShape;
using mg::Vector3;
using Kind = PrimitiveShape::Kind;

// `half` is measured from the centre to a face. The columns of the matrix are the box's own axes
// in world space, so at a yaw of 90 its z extent lies along x.
PrimitiveShape PrimitiveShapeBox(Vector3 c, Vector3 half, float yawDegrees = 0.f) {
    PrimitiveShape s;
    s.kind = Kind::Box;
    s.center = c;
    s.halfExtents = half;
    s.axes = glm::mat3_cast(mg::Math::Euler(0, yawDegrees, 0));
    return s;
}
PrimitiveShape Sphere(Vector3 c, float r) {
    PrimitiveShape s;
    s.kind = Kind::Sphere;
    s.center = c;
    s.radius = r;
    return s;
}
PrimitiveShape Capsule(Vector3 c, float r, float halfSegment, Vector3 axis = {0, 1, 0}) {
    PrimitiveShape s;
    s.kind = Kind::Capsule;
    s.center = c;
    s.radius = r;
    s.halfSegment = halfSegment;
    s.axis = mg::Math::Normalized(axis);
    return s;
}

TEST(PrimitiveShapes, OverlapOnlyWhenTheyShareVolume) {
    struct Case {
        const char* label;
        PrimitiveShape a, b;
        bool overlap;
    };
    // A sphere at (1.5, 1.5) is 0.5 past the corner both ways, 0.707 away, so a radius of 0.6
    // misses; at 1.4 the distance is 0.566 and it meets. A capsule centred at 1.8 has its lowest
    // point at 1.8 - 0.6 - 0.3 = 0.9, inside a box whose top is at 1; at 2.0 it ends at 1.1 and is
    // clear.
    const Case cases[] = {
        {"boxes apart", PrimitiveShapeBox({0, 0, 0}, Vector3(1)), PrimitiveShapeBox({2.1f, 0, 0}, Vector3(1)),
         false},
        {"boxes sharing a face only", PrimitiveShapeBox({0, 0, 0}, Vector3(1)),
         PrimitiveShapeBox({2, 0, 0}, Vector3(1)), false},
        {"boxes overlapping", PrimitiveShapeBox({0, 0, 0}, Vector3(1)),
         PrimitiveShapeBox({1.9f, 0, 0}, Vector3(1)), true},
        // A box turned 45 degrees faces the other's corner: only its own face axis separates them.
        {"turned box clear of the corner", PrimitiveShapeBox({0, 0, 0}, Vector3(1)),
         PrimitiveShapeBox({2.5f, 0, 2.5f}, Vector3(1), 45), false},
        {"turned box into the corner", PrimitiveShapeBox({0, 0, 0}, Vector3(1)),
         PrimitiveShapeBox({1.6f, 0, 1.6f}, Vector3(1), 45), true},
        {"sphere by a box corner", PrimitiveShapeBox({0, 0, 0}, Vector3(1)), Sphere({1.5f, 1.5f, 0}, 0.6f),
         false},
        {"sphere on a box corner", PrimitiveShapeBox({0, 0, 0}, Vector3(1)), Sphere({1.4f, 1.4f, 0}, 0.6f),
         true},
        {"sphere inside a box", PrimitiveShapeBox({0, 0, 0}, Vector3(2)), Sphere({0.5f, 0, 0}, 0.3f), true},
        {"capsule standing beside a box", PrimitiveShapeBox({0, 0, 0}, Vector3(1)),
         Capsule({1.35f, 0, 0}, 0.3f, 0.6f), false},
        {"capsule touching a box side", PrimitiveShapeBox({0, 0, 0}, Vector3(1)),
         Capsule({1.25f, 0, 0}, 0.3f, 0.6f), true},
        {"capsule cap dipping into a box top", PrimitiveShapeBox({0, 0, 0}, Vector3(1)),
         Capsule({0, 1.8f, 0}, 0.3f, 0.6f), true},
        {"capsule clear of a box top", PrimitiveShapeBox({0, 0, 0}, Vector3(1)),
         Capsule({0, 2.0f, 0}, 0.3f, 0.6f), false},
        {"capsule across a turned box", PrimitiveShapeBox({0, 0, 0}, {2, 0.5f, 0.1f}, 30),
         Capsule({0, 0, 0}, 0.05f, 3, {1, 0, 0}), true},
        {"lying capsule scraping under a box", PrimitiveShapeBox({0, 1, 0}, Vector3(0.5f)),
         Capsule({0, 0, 0}, 0.55f, 3, {1, 0, 0}), true},
        {"lying capsule clear under a box", PrimitiveShapeBox({0, 1, 0}, Vector3(0.5f)),
         Capsule({0, 0, 0}, 0.45f, 3, {0, 0, 1}), false},
        {"parallel capsules apart", Capsule({0, 0, 0}, 0.3f, 1), Capsule({0.7f, 0, 0}, 0.3f, 1), false},
        {"parallel capsules overlapping", Capsule({0, 0, 0}, 0.3f, 1), Capsule({0.5f, 0, 0}, 0.3f, 1), true},
        {"crossed capsules", Capsule({0, 0, 0}, 0.1f, 1, {1, 0, 0}),
         Capsule({0, 0.15f, 0}, 0.1f, 1, {0, 0, 1}), true},
        {"sphere above a capsule", Capsule({0, 0, 0}, 0.3f, 1), Sphere({0, 1.7f, 0}, 0.3f), false},
        {"sphere sunk into a capsule's cap", Capsule({0, 0, 0}, 0.3f, 1), Sphere({0, 1.7f, 0}, 0.45f), true},
        {"sphere beside a capsule", Capsule({0, 0, 0}, 0.3f, 1), Sphere({0.7f, 0, 0}, 0.3f), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Asked both ways round, so that in a mixed pair each kind of shape is once the caller.
        EXPECT_EQ(c.a.Overlaps(c.b), c.overlap);
        EXPECT_EQ(c.b.Overlaps(c.a), c.overlap) << "symmetric";
    }
}

// A capsule just thinner than its axis's distance from a box misses it, one just thicker touches
// it: the distance is found exactly, at any angle and with the nearest point anywhere on the axis.
TEST(PrimitiveShapes, CapsulesMeetTurnedBoxesAtTheirTrueDistance) {
    // A fixed seed gives the same numbers on every run, so a failing round can be repeated.
    std::uint32_t seed = 12345;
    auto next = [&] {
        seed = seed * 1664525u + 1013904223u;
        // The top 24 bits fit a float exactly, so the result is at least 0 and stays below 1.
        return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
    };
    auto in = [&](float lo, float hi) { return lo + (hi - lo) * next(); };
    for (int n = 0; n < 300; ++n) {
        SCOPED_TRACE(n);
        PrimitiveShape box =
            PrimitiveShapeBox({in(-1, 1), in(-1, 1), in(-1, 1)}, {in(0.1f, 1), in(0.1f, 1), in(0.1f, 1)});
        box.axes = glm::mat3_cast(mg::Math::Euler(in(0, 360), in(0, 360), in(0, 360)));
        const Vector3 axis(in(-1, 1), in(-1, 1), in(-1, 1) + 0.01f);
        PrimitiveShape capsule = Capsule({in(-3, 3), in(-3, 3), in(-3, 3)}, 0.f, in(0.2f, 3), axis);
        // The distance by brute force: the box's own point distance along the axis, finely.
        const Vector3 a = capsule.center - capsule.axis * capsule.halfSegment;
        const Vector3 b = capsule.center + capsule.axis * capsule.halfSegment;
        float distance = 1e9f;
        for (int i = 0; i <= 20000; ++i)
            distance = std::min(distance, box.DistanceTo(a + (b - a) * (static_cast<float>(i) / 20000.f)));
        if (distance < 0.02f) continue;  // crossing the box: no radius to miss it with
        // Samples lie 1e-4 of the half segment apart, so the sampled distance is at most half that
        // too long; the slack is over forty times larger. At a half segment of 3 it is 0.0061,
        // which leaves the smaller radius positive for every distance of 0.02 or more.
        const float slack = 2e-3f * capsule.halfSegment + 1e-4f;
        capsule.radius = distance - slack;
        EXPECT_FALSE(box.Overlaps(capsule)) << "distance " << distance;
        capsule.radius = distance + slack;
        EXPECT_TRUE(box.Overlaps(capsule)) << "distance " << distance;
    }
}

TEST(PrimitiveShapes, RaysFindTheEntryPointAndItsNormal) {
    struct Case {
        const char* label;
        PrimitiveShape shape;
        Vector3 origin, direction;
        bool hit;
        // For a hit, the expected distance; for a miss, a value above 0 is the length given to the
        // ray.
        float distance;
        Vector3 normal;
    };
    const float s = std::sqrt(0.5f);
    // A half extent of 2 along z turns onto x at 90 degrees, so that face is at x = -2, 3 from the
    // ray's start at -5. The angled ray starts 5 from the cap's centre (0, 1, 0) and aims at it,
    // so it enters at 5 - 0.5 = 4.5.
    const Case cases[] = {
        {"box face", PrimitiveShapeBox({0, 0, 0}, Vector3(1)), {-5, 0, 0}, {1, 0, 0}, true, 4, {-1, 0, 0}},
        {"turned box face",
         PrimitiveShapeBox({0, 0, 0}, {1, 1, 2}, 90),
         {-5, 0, 0},
         {1, 0, 0},
         true,
         3,
         {-1, 0, 0}},
        {"box from inside", PrimitiveShapeBox({0, 0, 0}, Vector3(1)), {0, 0, 0}, {1, 0, 0}, false, 0, {}},
        {"box behind the ray", PrimitiveShapeBox({0, 0, 0}, Vector3(1)), {5, 0, 0}, {1, 0, 0}, false, 0, {}},
        {"box grazed beside",
         PrimitiveShapeBox({0, 0, 0}, Vector3(1)),
         {-5, 1.01f, 0},
         {1, 0, 0},
         false,
         0,
         {}},
        {"box out of reach",
         PrimitiveShapeBox({0, 0, 0}, Vector3(1)),
         {-5, 0, 0},
         {1, 0, 0},
         false,
         3.9f,
         {}},
        {"sphere", Sphere({0, 0, 0}, 1), {0, -5, 0}, {0, 1, 0}, true, 4, {0, -1, 0}},
        {"sphere from inside", Sphere({0, 0, 0}, 1), {0, 0.5f, 0}, {0, 1, 0}, false, 0, {}},
        {"capsule side", Capsule({0, 0, 0}, 0.5f, 1), {-5, 0.5f, 0}, {1, 0, 0}, true, 4.5f, {-1, 0, 0}},
        {"capsule cap", Capsule({0, 0, 0}, 0.5f, 1), {0, 5, 0}, {0, -1, 0}, true, 3.5f, {0, 1, 0}},
        {"capsule cap at an angle",
         Capsule({0, 0, 0}, 0.5f, 1),
         {-5 * s, 1 + 5 * s, 0},
         {s, -s, 0},
         true,
         4.5f,
         {-s, s, 0}},
        {"capsule from inside", Capsule({0, 0, 0}, 0.5f, 1), {0, 1.2f, 0}, {1, 0, 0}, false, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        float d = 0.f;
        Vector3 n(0.f);
        // The out-of-reach case gets 3.9 here, just short of the face at 4; the other misses get
        // 100, so that length is not why they miss.
        float reach = c.hit ? 100.f : (c.distance > 0.f ? c.distance : 100.f);
        ASSERT_EQ(c.shape.Raycast(c.origin, c.direction, reach, d, n), c.hit);
        if (!c.hit) continue;
        EXPECT_NEAR(d, c.distance, 1e-4f);
        EXPECT_NEAR(mg::Math::Distance(n, c.normal), 0.f, 1e-4f);
    }
}

}  // namespace
