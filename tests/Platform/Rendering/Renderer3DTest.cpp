/*
 * Draws small JSON scenes with Renderer3D into a 160 by 120 picture and judges them by the pixels
 * read back and by the renderer's counters. A test calls Load, then Render, which advances the
 * world one frame before drawing, and reads stats() for the picture just made. Where a sample must
 * land on a certain object, ScreenOf projects a world point through the main camera to find the
 * pixel. Many tests draw a reference picture first and compare a second one with it, changing one
 * setting in between.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Platform/Core/GameObject.h"
#include "Platform/Rendering/BrightnessOverlay.h"
#include "Platform/Rendering/Camera.h"
#include "Platform/Rendering/FilmGrain.h"
#include "Platform/Rendering/ReflectionProbe.h"
#include "Platform/Rendering/RenderSettings.h"
#include "Platform/Rendering/Renderer3D.h"
#include "Support/GLContextTest.h"
#include "Support/TestWorld.h"

namespace {

using mg::Json;

constexpr int kRenderer3DWidth = 160;
constexpr int kRenderer3DHeight = 120;

// The camera stands at the origin looking along +Z, so boxes with positive z are in front of it.
// Its own component goes in ahead of the extra ones passed in, such as screen effects. The far
// plane at 60 is what the culling test depends on.
Json Camera(Json components = Json::array()) {
    components.insert(
        components.begin(),
        Json::object(
            {{"type", "Camera"}, {"fieldOfView", 60}, {"nearClipPlane", 0.1}, {"farClipPlane", 60}}));
    return {{"name", "Camera"}, {"tag", "MainCamera"}, {"position", {0, 0, 0}}, {"components", components}};
}

// Size is the full width, centred on the position: a box at z 3 with depth 1 has its near face at
// 2.5. The renderer argument carries optional fields such as colour and emission, and is a copy,
// so a caller can reuse its own object.
Json Renderer3DBox(const std::string& name, std::vector<float> position, std::vector<float> size,
                   Json renderer = Json::object()) {
    renderer["type"] = "MeshRenderer";
    return {{"name", name},
            {"position", position},
            {"components", {{{"type", "MeshFilter"}, {"primitive", "Box"}, {"size", size}}, renderer}}};
}

struct Renderer3DPicture {
    std::vector<std::uint8_t> rgba;
    // Screen pixels with the origin at the bottom-left, like the camera's.
    const std::uint8_t* At(int x, int y) const {
        // Rows are stored from the top down, so y is flipped: y 0 reads row 119 and y 119 reads
        // row 0. Nothing checks the range, so x must stay within 0 to 159 and y within 0 to 119.
        return &rgba[((kRenderer3DHeight - 1 - y) * kRenderer3DWidth + x) * 4];
    }
    float Luma(int x, int y) const {
        const std::uint8_t* p = At(x, y);
        // The weights add up to 1, so the result stays on the 0 to 255 scale of the bytes; alpha
        // plays no part.
        return 0.299f * p[0] + 0.587f * p[1] + 0.114f * p[2];
    }
    // The right and top edges are excluded, so (10, 50, 40, 70) averages 30 by 20 pixels. An empty
    // rectangle would divide by zero.
    float MeanLuma(int x0, int y0, int x1, int y1) const {
        float sum = 0.f;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                sum += Luma(x, y);
        return sum / static_cast<float>((x1 - x0) * (y1 - y0));
    }
    float MeanLuma() const { return MeanLuma(0, 0, kRenderer3DWidth, kRenderer3DHeight); }
};

class Renderer3DTest : public mgtest::GLContextTest<kRenderer3DWidth, kRenderer3DHeight> {
protected:
    void SetUp() override {
        GLContextTest::SetUp();
        // A skip or fatal failure in the base set-up returns to this function rather than ending
        // it, so it must be tested before a renderer is created.
        if (IsSkipped() || HasFatalFailure()) return;
        _renderer = std::make_unique<mg::Renderer3D>();
        ASSERT_TRUE(_renderer->Initialize());
    }
    void TearDown() override {
        GLContextTest::TearDown();
        _renderer.reset();
    }

    void Load(Json objects) { world.Load("RenderFixture", {{"objects", std::move(objects)}}); }
    // The world frame comes first so that changes made since the last picture, such as
    // deactivating an object, have taken effect when the renderer draws.
    Renderer3DPicture Render() {
        world.Frames(1);
        return {Pixels([&] { _renderer->Render(kRenderer3DWidth, kRenderer3DHeight); })};
    }
    const mg::RenderStats& stats() const { return _renderer->stats(); }
    void SetScale(float scale) { _renderer->SetResolutionScale(scale); }
    // Needs a loaded scene with a main camera. The parameter hides the fixture's world member, and
    // depth is dropped, so the caller has to pick points that lie in view.
    mg::Vector2 ScreenOf(const mg::Vector3& world) const {
        mg::Vector3 p = mg::Camera::main()->WorldToScreenPoint(world, {kRenderer3DWidth, kRenderer3DHeight});
        return {p.x, p.y};
    }

    mgtest::TestWorld world;

private:
    std::unique_ptr<mg::Renderer3D> _renderer;
};

TEST_F(Renderer3DTest, aWallIsLitNearThePointLightAndDarkAwayFromIt) {
    Load({Camera(),
          Renderer3DBox("Wall", {0, 0, 4}, {12, 8, 0.2f}, {{"color", {0.7, 0.7, 0.7}}}),
          {{"name", "Bulb"},
           {"position", {-2.2, 0, 3.4}},
           {"components", {{{"type", "Light"}, {"intensity", 3}, {"range", 2.5}}}}}});
    Renderer3DPicture p = Render();
    // The bulb hangs at x -2.2 and reaches 2.5, so its light cannot pass x 0.3, just right of the
    // picture's middle. The first patch lies on the bulb's side and the second, from column 120,
    // well beyond its reach.
    float nearLight = p.MeanLuma(10, 50, 40, 70);
    float awayFromLight = p.MeanLuma(120, 50, 150, 70);
    EXPECT_GT(nearLight, 90.f);
    EXPECT_LT(awayFromLight, 25.f);
    EXPECT_EQ(stats().meshDraws, 1);
    EXPECT_EQ(stats().visibleLights, 1);

    // The same wall with the light switched off is dark everywhere.
    world.Find("Bulb")->SetActive(false);
    EXPECT_LT(Render().MeanLuma(10, 50, 40, 70), 25.f);
}

TEST_F(Renderer3DTest, fogTurnsDistantThingsIntoTheFogColour) {
    // Black base colour with equal emission makes both boxes look the same whatever their distance
    // or lighting, so a difference between them has to come from the fog.
    Json glow = {{"color", {0, 0, 0}}, {"emission", {0.6, 0.6, 0.6}}};
    for (bool fog : {false, true}) {
        SCOPED_TRACE(fog ? "fog" : "no fog");
        Load({Camera(),
              {{"name", "Settings"},
               {"components",
                {{{"type", "RenderSettings"},
                  {"fog", fog},
                  {"fogColor", {0.5, 0.04, 0.02}},
                  {"fogDensity", 0.12}}}}},
              Renderer3DBox("Near", {-1.2f, 0, 3}, {1, 1, 1}, glow),
              Renderer3DBox("Far", {9, 0, 30}, {8, 8, 8}, glow)});
        Renderer3DPicture p = Render();
        // These are the centres of the faces turned to the camera: 3 - 0.5 = 2.5 for the near box
        // and 30 - 4 = 26 for the far one.
        mg::Vector2 nearPx = ScreenOf({-1.2f, 0, 2.5f}), farPx = ScreenOf({9, 0, 26});
        const std::uint8_t* nearColour = p.At(int(nearPx.x), int(nearPx.y));
        const std::uint8_t* farColour = p.At(int(farPx.x), int(farPx.y));
        if (!fog) {
            EXPECT_NEAR(farColour[0], nearColour[0], 3);
            EXPECT_NEAR(farColour[1], nearColour[1], 3);
        } else {
            // Near stays nearly grey, far has become the reddish fog.
            EXPECT_LT(nearColour[0] - nearColour[1], 40);
            // The fog colour is strong in red and weak in green, so a wide gap between those
            // channels shows that fog has replaced the grey.
            EXPECT_GT(farColour[0] - farColour[1], 80);
            EXPECT_LT(farColour[1], nearColour[1] / 2);
        }
    }
}

TEST_F(Renderer3DTest, onlyWhatTheCameraCanSeeIsDrawn) {
    Load({Camera(),
          Renderer3DBox("Front", {0, 0, 5}, {1, 1, 1}),
          Renderer3DBox("Glass", {0.5, 0, 4}, {1, 1, 1}, {{"color", {1, 1, 1, 0.5}}}),
          Renderer3DBox("Behind", {0, 0, -5}, {1, 1, 1}),
          Renderer3DBox("FarToTheSide", {40, 0, 5}, {1, 1, 1}),
          Renderer3DBox("BeyondFarClip", {0, 0, 80}, {1, 1, 1}),
          {{"name", "Switched off"},
           {"active", false},
           {"components", {{{"type", "MeshFilter"}}, {{"type", "MeshRenderer"}}}}}});
    Render();
    // The inactive object is not counted, leaving five. Three are culled: one behind the camera,
    // one 40 units to the side, and one at z 80, beyond the far plane at 60. Front and Glass
    // remain, and Glass is the transparent draw because its alpha is 0.5.
    EXPECT_EQ(stats().renderers, 5);
    EXPECT_EQ(stats().culled, 3);
    EXPECT_EQ(stats().meshDraws, 2);
    EXPECT_EQ(stats().transparentDraws, 1);
}

TEST_F(Renderer3DTest, filmGrainChangesPixelsOnlyWhenItsIntensityIsNotZero) {
    Load({Camera({{{"type", "FilmGrain"}, {"intensity", 0}}}),
          Renderer3DBox("Wall", {0, 0, 4}, {12, 8, 0.2f},
                        {{"color", {0, 0, 0}}, {"emission", {0.2, 0.2, 0.2}}})});
    auto* grain = mg::Camera::main()->gameObject().GetComponent<mg::FilmGrain>();
    // Drawn with the grain at intensity 0, as the reference for the cases below.
    Renderer3DPicture clean = Render();
    struct Case {
        float intensity;
        bool changes;
    };
    // The zero case also proves that two pictures of this scene match byte for byte, so
    // differences in the other cases come from the grain. A negative intensity must have an effect
    // as well.
    for (Case c : {Case{0.f, false}, Case{2.f, true}, Case{-2.f, true}}) {
        SCOPED_TRACE(c.intensity);
        grain->intensity = c.intensity;
        Renderer3DPicture p = Render();
        int changed = 0;
        for (std::size_t i = 0; i < p.rgba.size(); ++i)
            changed += p.rgba[i] != clean.rgba[i];
        // The count is of bytes, not pixels: at least a quarter of the 76800 must differ, which
        // rules out a few stray changes.
        if (c.changes)
            EXPECT_GT(changed, static_cast<int>(p.rgba.size() / 4));
        else
            EXPECT_EQ(changed, 0);
    }
}

TEST_F(Renderer3DTest, theBrightnessOverlayRaisesAndLowersTheMean) {
    Load({Camera({{{"type", "BrightnessOverlay"}, {"blendMode", "Overlay"}, {"intensity", 1}}}),
          Renderer3DBox("Wall", {0, 0, 4}, {12, 8, 0.2f},
                        {{"color", {0, 0, 0}}, {"emission", {0.15, 0.12, 0.1}}})});
    auto* overlay = mg::Camera::main()->gameObject().GetComponent<mg::BrightnessOverlay>();
    // The three pictures share one loaded scene and differ in the overlay's intensity alone: 1 for
    // the reference, then 1.5 and 0.5.
    float neutral = Render().MeanLuma();
    overlay->intensity = 1.5f;
    float brighter = Render().MeanLuma();
    overlay->intensity = 0.5f;
    float darker = Render().MeanLuma();
    EXPECT_GT(brighter, neutral + 10.f);
    EXPECT_LT(darker, neutral - 10.f);
    // Mid-grey at intensity 1 leaves the picture as it was.
    overlay->SetEnabled(false);
    EXPECT_NEAR(Render().MeanLuma(), neutral, 1.f);
}

TEST_F(Renderer3DTest, theVignetteAndOverlayLookTheSameAtHalfAndFullSize) {
    Load({Camera({{{"type", "Vignette"}, {"intensity", 0.6}, {"smoothness", 0.35}},
                  {{"type", "BrightnessOverlay"}, {"blendMode", "Overlay"}, {"intensity", 1.5}}}),
          Renderer3DBox("Wall", {0, 0, 4}, {12, 8, 0.2f},
                        {{"color", {0, 0, 0}}, {"emission", {0.15, 0.12, 0.1}}})});
    // The scale changes the renderer's working resolution, while both pictures are read back at
    // 160 by 120, so the same rectangles can be compared.
    SetScale(1.f);
    Renderer3DPicture full = Render();
    SetScale(0.5f);
    Renderer3DPicture half = Render();
    // Patches are 20 by 15 pixels; averaging over them evens out the coarser detail of the
    // half-size picture. The centre and two opposite corners are compared because a vignette
    // darkens with distance from the middle, so a wrong scale would show there.
    const int w = kRenderer3DWidth / 8, h = kRenderer3DHeight / 8;
    struct Patch {
        const char* name;
        int x, y;
    };
    for (Patch p :
         {Patch{"centre", kRenderer3DWidth / 2 - w / 2, kRenderer3DHeight / 2 - h / 2}, Patch{"corner", 0, 0},
          Patch{"opposite corner", kRenderer3DWidth - w, kRenderer3DHeight - h}}) {
        SCOPED_TRACE(p.name);
        EXPECT_NEAR(half.MeanLuma(p.x, p.y, p.x + w, p.y + h), full.MeanLuma(p.x, p.y, p.x + w, p.y + h),
                    2.f);
    }
    // The vignette is really on in both.
    EXPECT_LT(half.MeanLuma(0, 0, w, h),
              half.MeanLuma(kRenderer3DWidth / 2 - w / 2, kRenderer3DHeight / 2 - h / 2,
                            kRenderer3DWidth / 2 + w / 2, kRenderer3DHeight / 2 + h / 2) -
                  10.f);
}

}  // namespace

TEST_F(Renderer3DTest, aReflectiveFloorShowsWhatStandsOnItOnlyWhileItsProbeIsAskedFor) {
    // The floor is 0.1 thick and centred at y -0.05, which puts its top, the mirror plane, at y 0.
    // The camera at height 1.5 and the probe at -1.5 are mirror images of each other across it.
    Json floor = {{"color", {0.2, 0.2, 0.2}}, {"specular", 0}, {"reflectivity", 1}};
    Json glow = {{"color", {0, 0, 0}}, {"emission", {1.5, 1.5, 1.5}}};
    Json camera = Camera();
    camera["position"] = {0, 1.5, 0};
    // Pitches the camera 25 degrees down so that the floor fills the lower part of the picture.
    camera["rotation"] = {25, 0, 0};
    Json probe = {{"name", "Probe"},
                  {"position", {0, -1.5, 0}},
                  {"components", {{{"type", "ReflectionProbe"}, {"resolution", 48}}}}};
    struct Case {
        const char* what;
        float glowHeight;  // the glowing box's centre; below 0 it lies under the floor
        float reflectivity;
        // Whether RenderProbe is called between the two pictures.
        bool asked;
        bool brighter;
        // Expected in the second picture. Asking is not enough: the matte floor gives 0 because no
        // surface would show the result.
        int probeRenders;
    };
    const Case cases[] = {
        {"a box on a polished floor", 0.5f, 1.f, true, true, 1},
        {"not asked for: no reflection, no render", 0.5f, 1.f, false, false, 0},
        {"a matte floor costs no render", 0.5f, 0.f, true, false, 0},
        {"what lies under the mirror is not reflected", -0.6f, 1.f, true, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        floor["reflectivity"] = c.reflectivity;
        // A black beyond, so the probe's picture holds only what it drew.
        Json settings = {{"name", "Settings"},
                         {"components", {{{"type", "RenderSettings"}, {"fogColor", {0, 0, 0}}}}}};
        // At centre height 0.5 the glowing box spans y 0.1 to 0.9, so its mirror image spans -0.1
        // to -0.9. At -0.6 it spans -1.0 to -0.2, wholly below the mirror plane.
        Load({camera, probe, settings, Renderer3DBox("Floor", {0, -0.05f, 5}, {12, 0.1f, 12}, floor),
              Renderer3DBox("Glow", {0, c.glowHeight, 5}, {0.8f, 0.8f, 0.8f}, glow)});
        // Where the mirror image of a box standing on the floor shows.
        mg::Vector2 at = ScreenOf({0, -0.5f, 5});
        int x = int(at.x), y = int(at.y);
        // Keeps the 6 by 6 pixel sample, which starts 3 below this point, inside the picture.
        ASSERT_GT(y, 4);
        // Drawn before the probe is asked for, so the spot shows the floor without a reflection.
        float dark = Render().MeanLuma(x - 3, y - 3, x + 3, y + 3);
        auto* reflection = world.Find("Probe")->GetComponent<mg::ReflectionProbe>();
        // This only leaves a request; the probe's picture is made during the next Render, which
        // also clears the request even when it decides to draw nothing.
        if (c.asked) reflection->RenderProbe();
        float shown = Render().MeanLuma(x - 3, y - 3, x + 3, y + 3);
        EXPECT_EQ(stats().probeRenders, c.probeRenders);
        EXPECT_FALSE(reflection->renderPending()) << "the renderer takes the ask";
        if (c.brighter)
            EXPECT_GT(shown, dark + 20.f);
        else
            EXPECT_NEAR(shown, dark, 2.f);
    }
}

TEST_F(Renderer3DTest, theProbeDrawsOnlyWhatShowsWhereTheReflectiveFloorIsOnScreen) {
    Json floor = {{"color", {0.2, 0.2, 0.2}}, {"specular", 0}, {"reflectivity", 1}};
    Json glow = {{"color", {0, 0, 0}}, {"emission", {1.5, 1.5, 1.5}}};
    Json camera = Camera();
    camera["position"] = {0, 1.5, 0};
    camera["rotation"] = {25, 0, 0};
    Json probe = {{"name", "Probe"},
                  {"position", {0, -1.5, 0}},
                  {"components", {{{"type", "ReflectionProbe"}, {"resolution", 48}}}}};
    Json settings = {{"name", "Settings"},
                     {"components", {{{"type", "RenderSettings"}, {"fogColor", {0, 0, 0}}}}}};
    struct Case {
        const char* what;
        // The line of sight from the camera at height 1.5 to the high box's image at y -5, z 9
        // crosses the floor plane near z 2.1. A floor of 12 spans z -1 to 11 and shows that image;
        // one of 2 spans 4 to 6 and cannot.
        float floorSize;
        int probeDraws;
    };
    // A box on the floor, and one high up whose mirror image falls near the middle of the screen.
    const Case cases[] = {
        {"a wide floor shows both images", 12.f, 2},
        {"a patch under the near box shows only its image", 2.f, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Load({camera, probe, settings,
              Renderer3DBox("Floor", {0, -0.05f, 5}, {c.floorSize, 0.1f, c.floorSize}, floor),
              Renderer3DBox("Glow", {0, 0.5f, 5}, {0.8f, 0.8f, 0.8f}, glow),
              Renderer3DBox("High", {0, 5.f, 9}, {0.8f, 0.8f, 0.8f}, glow)});
        mg::Vector2 at = ScreenOf({0, -0.5f, 5});
        int x = int(at.x), y = int(at.y);
        ASSERT_GT(y, 4);
        float dark = Render().MeanLuma(x - 3, y - 3, x + 3, y + 3);
        world.Find("Probe")->GetComponent<mg::ReflectionProbe>()->RenderProbe();
        float shown = Render().MeanLuma(x - 3, y - 3, x + 3, y + 3);
        EXPECT_EQ(stats().probeRenders, 1);
        // Counts objects drawn into the probe's picture, so the high box must be dropped when its
        // image would miss the floor on screen.
        EXPECT_EQ(stats().probeDraws, c.probeDraws);
        EXPECT_GT(shown, dark + 20.f) << "the near box's image still shows";
    }
}

TEST_F(Renderer3DTest, aLampBehindAWallIsLeftOutOfTheWallAndTheWallLooksTheSame) {
    Json wall = {{"color", {0.7, 0.7, 0.7}}};
    Json lamp = {{"name", "Lamp"}, {"components", {{{"type", "Light"}, {"intensity", 3}, {"range", 3}}}}};
    // Lamps just behind the wall (in the next room) and just in front of it (in this one).
    for (bool behind : {true, false}) {
        SCOPED_TRACE(behind ? "behind" : "in front");
        Json light = lamp;
        // The wall fills z 3.9 to 4.1, so both lamps are 0.7 from its nearer face and well within
        // their range of 3. Distance cannot explain a skip; only the side of the wall differs.
        light["position"] = {0.5, 0, behind ? 4.8 : 3.2};
        Load({Camera(), Renderer3DBox("Wall", {0, 0, 4}, {12, 8, 0.2f}, wall), light});
        Renderer3DPicture lit = Render();
        EXPECT_EQ(stats().lightsSkipped, behind ? 1 : 0);
        world.Find("Lamp")->SetActive(false);
        Renderer3DPicture dark = Render();
        // A skipped lamp must leave no trace, so the pictures have to match byte for byte. In
        // front, the lamp has to brighten the middle of the wall, which guards against skipping
        // too much.
        if (behind)
            EXPECT_EQ(lit.rgba, dark.rgba) << "it could never light the side the camera sees";
        else
            EXPECT_GT(lit.MeanLuma(60, 40, 100, 80), dark.MeanLuma(60, 40, 100, 80) + 20.f);
    }
}
