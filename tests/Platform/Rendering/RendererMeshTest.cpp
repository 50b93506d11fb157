/*
 * Checks the meshes behind MeshFilter components and the brightness of flickering lights. Most
 * tests write a small scene as JSON, load it into a TestWorld, find an object by name and read the
 * mesh or light that came of it. Custom meshes take one more step: a document is registered under
 * a path with MeshLibrary::Add, and a scene loaded afterwards names that path, so the registration
 * has to come first. Failures are judged by the text they report as well as by the null they
 * return.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Platform/Core/Engine.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Log.h"
#include "Platform/Rendering/Light.h"
#include "Platform/Rendering/Mesh.h"
#include "Platform/Rendering/MeshFilter.h"
#include "Platform/Rendering/MeshLibrary.h"
#include "Platform/Rendering/MeshRenderer.h"
#include "Support/TestWorld.h"

namespace {

using mg::Json;
using mg::Vector3;

struct PrimitiveCase {
    const char* name;
    Json filter;
    Vector3 extents;
};

// The renderer culls back faces, so a shape wound the wrong way shows its inside.
TEST(RendererMesh, primitivesFaceOutwardAndFillTheirSize) {
    // Extents are half sizes measured from the centre: a box of 1 x 2 x 3 reaches 0.5, 1 and 1.5.
    // The plane's middle size of 1 is expected to count for nothing, and the capsule's height of 3
    // includes its round ends, so it reaches 1.5 and not 2.
    const PrimitiveCase cases[] = {
        {"box", {{"primitive", "Box"}, {"size", {1, 2, 3}}}, {0.5f, 1.f, 1.5f}},
        {"plane", {{"primitive", "Plane"}, {"size", {4, 1, 2}}}, {2.f, 0.f, 1.f}},
        {"cylinder", {{"primitive", "Cylinder"}, {"radius", 0.5}, {"height", 3}}, {0.5f, 1.5f, 0.5f}},
        {"capsule", {{"primitive", "Capsule"}, {"radius", 0.5}, {"height", 3}}, {0.5f, 1.5f, 0.5f}},
        {"sphere", {{"primitive", "Sphere"}, {"radius", 2}, {"segments", 16}}, {2.f, 2.f, 2.f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        mgtest::TestWorld world;
        Json filter = c.filter;
        filter["type"] = "MeshFilter";
        world.Load("Shape", {{"objects", {{{"name", "Shape"}, {"components", {filter}}}}}});
        auto mesh = world.Find("Shape")->GetComponent<mg::MeshFilter>()->sharedMesh();
        ASSERT_NE(mesh, nullptr);
        for (int axis = 0; axis < 3; ++axis)
            EXPECT_NEAR(mesh->localBounds().extents[axis], c.extents[axis], 1e-3f);
        int inward = 0;
        const auto& p = mesh->positions();
        const auto& idx = mesh->indices();
        for (std::size_t i = 0; i < idx.size(); i += 3) {
            Vector3 a = p[idx[i]], b = p[idx[i + 1]], d = p[idx[i + 2]];
            Vector3 face = glm::cross(b - a, d - a);
            // Measured from the origin, the centroid points outward because these solids are
            // convex and centred there. A shape with a hollow or an offset would need another test
            // of direction.
            Vector3 centroid = (a + b + d) / 3.f;
            // A plane has no inside; its faces must point up.
            Vector3 outward = std::string(c.name) == "plane" ? Vector3(0, 1, 0) : centroid;
            // The cross product's length is twice the triangle's area, so slivers with no area,
            // which have no direction, are left out. A face seen exactly edge-on from the centre
            // counts as inward.
            if (glm::length(face) > 1e-9f && glm::dot(face, outward) <= 0.f) ++inward;
        }
        EXPECT_EQ(inward, 0);
        for (std::size_t i = 0; i < p.size(); ++i)
            ASSERT_NEAR(glm::length(mesh->normals()[i]), 1.f, 1e-3f) << "vertex " << i;
    }
}

TEST(RendererMesh, meshFilesLoadAndBadOnesFailTheSceneLoad) {
    std::string error;
    // Taken in the order 0, 2, 1 the corners are (0,0,0), (0,1,0) and (1,0,0); the edges (0,1,0) x
    // (1,0,0) give (0,0,-1), the normal expected further down.
    ASSERT_NE(
        mg::MeshLibrary::Add("meshes/TestWedge.json",
                             {{"positions", {0, 0, 0, 1, 0, 0, 0, 1, 0}}, {"indices", {0, 2, 1}}}, error),
        nullptr)
        << error;
    struct Case {
        const char* name;
        Json document;
        const char* error;
    };
    // Each document breaks one rule and is otherwise well formed, so the message can be tied to
    // that rule. In the first, six numbers make two positions, which leaves index 2 as the first
    // one out of range.
    const Case bad[] = {
        {"index past the end",
         {{"positions", {0, 0, 0, 1, 0, 0}}, {"indices", {0, 1, 2}}},
         "past the 2 positions"},
        {"indices not in threes", {{"positions", {0, 0, 0}}, {"indices", {0, 0}}}, "in threes"},
        {"unknown field",
         {{"positions", {0, 0, 0}}, {"indices", Json::array()}, {"colours", 1}},
         "unknown field"},
        {"normals short",
         {{"positions", {0, 0, 0, 1, 0, 0, 0, 1, 0}}, {"normals", {0, 1, 0}}, {"indices", {0, 1, 2}}},
         "one entry per position"},
    };
    for (const auto& c : bad) {
        SCOPED_TRACE(c.name);
        std::string why;
        EXPECT_EQ(mg::MeshLibrary::Add("meshes/Bad.json", c.document, why), nullptr);
        EXPECT_NE(why.find(c.error), std::string::npos) << why;
    }

    mgtest::TestWorld world;
    // The good and the failing scene differ in the mesh path alone, so a failed load can be put
    // down to the path.
    auto shape = [](const char* mesh) {
        return Json{{"objects",
                     {{{"name", "Wedge"},
                       {"components", {{{"type", "MeshFilter"}, {"primitive", "Mesh"}, {"mesh", mesh}}}}}}}};
    };
    world.Load("Good", shape("meshes/TestWedge.json"));
    auto mesh = world.Find("Wedge")->GetComponent<mg::MeshFilter>()->sharedMesh();
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->triangleCount(), 1);
    // The normal of a mesh without normals comes from its winding: this one faces -Z.
    EXPECT_NEAR(mesh->normals()[0].z, -1.f, 1e-5f);

    mg::LogCapture log;
    world.source().Add("Missing", shape("meshes/NoSuchMesh.json"));
    EXPECT_EQ(world.LoadNamed("Missing"), nullptr);
    EXPECT_NE(world.engine().failure().find("Wedge"), std::string::npos) << world.engine().failure();
    EXPECT_NE(world.engine().failure().find("meshes/NoSuchMesh.json"), std::string::npos);
}

TEST(RendererMesh, theShowcaseRoomLoadsWithEveryShape) {
    mgtest::TestWorld world;
    ASSERT_NE(world.LoadNamed("RenderShowcase"), nullptr) << world.engine().failure();
    world.Frames(2);
    auto renderers = world.engine().FindAll<mg::MeshRenderer>();
    EXPECT_GT(renderers.size(), 30u);
    // A renderer without a filter yields null here and fails the assertion with its object's name,
    // instead of crashing the test.
    for (auto* r : renderers)
        ASSERT_NE(r->filter() ? r->filter()->sharedMesh() : nullptr, nullptr) << r->gameObject().name();
    EXPECT_GE(world.engine().Count<mg::Light>(), 4);
}

TEST(RendererMesh, aFlickeringLightDipsWithinItsIntensityAndASteadyOneDoesNot) {
    mgtest::TestWorld world;
    // The two bulbs have equal settings, so a difference between them at the same moment must come
    // from something other than these fields.
    world.Load("Lights", {{"objects",
                           {{{"name", "Bulb"},
                             {"components", {{{"type", "Light"}, {"intensity", 2}, {"flickerAmount", 0.8}}}}},
                            {{"name", "Other bulb"},
                             {"components", {{{"type", "Light"}, {"intensity", 2}, {"flickerAmount", 0.8}}}}},
                            {{"name", "Steady"}, {"components", {{{"type", "Light"}, {"intensity", 2}}}}}}}});
    auto* bulb = world.Find("Bulb")->GetComponent<mg::Light>();
    auto* other = world.Find("Other bulb")->GetComponent<mg::Light>();
    auto* steady = world.Find("Steady")->GetComponent<mg::Light>();
    // The extremes start at the wrong ends, so samples can only widen the range: a light that
    // stayed at 2 would leave lo and hi both at 2 and fail the swing check.
    float lo = 2.f, hi = 0.f, apart = 0.f;
    for (int frame = 0; frame < 180; ++frame) {
        double t = frame / 60.0;
        float i = bulb->IntensityAt(t);
        lo = std::min(lo, i);
        hi = std::max(hi, i);
        apart = std::max(apart, std::abs(i - other->IntensityAt(t)));
        ASSERT_EQ(steady->IntensityAt(t), 2.f);
    }
    // The deepest dip allowed is 2 * (1 - 0.8) = 0.4; the small slack covers float rounding.
    EXPECT_GE(lo, 2.f * (1.f - 0.8f) - 1e-4f);
    EXPECT_LE(hi, 2.f);
    EXPECT_GT(hi - lo, 0.3f);
    EXPECT_GT(apart, 0.1f);
}

}  // namespace
