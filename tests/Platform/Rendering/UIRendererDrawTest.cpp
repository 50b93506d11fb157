/*
 * Draws a small interface through UIRenderer in a real GL context and judges the pixels read back.
 * The fixture takes its context from GLContextTest, while its TestWorld holds the scene; Draw()
 * sets the screen size, runs a frame, then clears and paints inside the Pixels callback. The test
 * loads its scene before calling Draw() and samples the result through At().
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Platform/Rendering/UIRenderer.h"
#include "Platform/UI/UISystem.h"
#include "Support/GLContextTest.h"
#include "Support/TestWorld.h"

namespace {

using mg::Json;

constexpr int kUIRendererDrawWidth = 320;
constexpr int kUIRendererDrawHeight = 180;

Json UIRendererDrawRect(std::vector<float> anchorMin, std::vector<float> anchorMax) {
    return {
        {"type", "RectTransform"}, {"anchorMin", anchorMin}, {"anchorMax", anchorMax}, {"sizeDelta", {0, 0}}};
}

class UIRendererDrawTest : public mgtest::GLContextTest<kUIRendererDrawWidth, kUIRendererDrawHeight> {
protected:
    void SetUp() override {
        GLContextTest::SetUp();
        // The base set-up can skip or fail the test; the renderer then stays null, which is why
        // TearDown tests it before use.
        if (IsSkipped() || HasFatalFailure()) return;
        renderer = std::make_unique<mg::UIRenderer>();
    }
    void TearDown() override {
        GLContextTest::TearDown();
        if (renderer) renderer->ReleaseGL();
    }

    // Pixels with the origin at the bottom-left, like the interface's.
    const std::uint8_t* At(const std::vector<std::uint8_t>& rgba, int x, int y) {
        // The buffer's first row is the top of the picture, so y = 0 reads row 179 and y = 179
        // reads row 0. Each pixel takes four bytes, and x and y are not range-checked.
        return &rgba[static_cast<std::size_t>((kUIRendererDrawHeight - 1 - y) * kUIRendererDrawWidth + x) *
                     4];
    }
    std::vector<std::uint8_t> Draw() {
        auto* ui = mg::UISystem::Current();
        // The size is set ahead of the frame and equals the one passed to the renderer, so layout
        // and drawing agree on where a pixel is.
        ui->SetScreenSize({float(kUIRendererDrawWidth), float(kUIRendererDrawHeight)});
        world.Frames(1);
        return Pixels([&] {
            mg::GLUtil::ClearScreen(kUIRendererDrawWidth, kUIRendererDrawHeight, 0.f, 0.f, 0.f);
            renderer->Draw(*ui, kUIRendererDrawWidth, kUIRendererDrawHeight);
        });
    }

    mgtest::TestWorld world;
    std::unique_ptr<mg::UIRenderer> renderer;
};

TEST_F(UIRendererDrawTest, PaintsColourSpritesAndTextWhereTheLayoutPutsThem) {
    // The reference resolution equals the screen, so one canvas unit is one pixel. Left fills x
    // below 160, HalfSeen its lowest 45 rows, Frame the upper right quarter and Label the lower
    // right.
    world.Load(
        "Paint",
        {{"objects",
          {{{"name", "Canvas"},
            {"components", {{{"type", "Canvas"}, {"referenceResolution", {320, 180}}}}},
            {"children",
             {{{"name", "Left"},
               {"components",
                {UIRendererDrawRect({0, 0}, {0.5f, 1}), {{"type", "Image"}, {"color", "#ff0000"}}}}},
              {{"name", "HalfSeen"},
               {"components",
                {UIRendererDrawRect({0, 0}, {0.5f, 0.25f}), {{"type", "Image"}, {"color", {0, 0, 1, 0.5}}}}}},
              {{"name", "Frame"},
               {"components",
                {UIRendererDrawRect({0.5f, 0.5f}, {1, 1}),
                 {{"type", "Image"}, {"sprite", "sprites/button_frame.png"}}}}},
              {{"name", "Label"},
               {"components",
                {UIRendererDrawRect({0.5f, 0}, {1, 0.5f}),
                 {{"type", "Text"}, {"text", "MAULGRIM"}, {"fontSize", 28}, {"color", "#ffffff"}}}}}}}}}}});
    auto px = Draw();
    const std::uint8_t* red = At(px, 80, 120);
    EXPECT_GT(red[0], 240);
    EXPECT_LT(red[1], 10);
    const std::uint8_t* mixed = At(px, 80, 20);  // half-transparent blue over red
    // Half of the red stays and half of the blue arrives: 255 * 0.5 = 127.5 in either channel.
    EXPECT_NEAR(mixed[0], 128, 3);
    EXPECT_NEAR(mixed[2], 128, 3);

    // The frame picture: a light rule round a dark plate, not a flat tint.
    int light = 0, dark = 0;
    // Starting at 161 and 91 skips the quarter's edge pixels. The sum of three channels runs from
    // 0 to 765, and values from 90 to 180 count as neither light nor dark.
    for (int y = 91; y < 180; ++y)
        for (int x = 161; x < 320; ++x) {
            int luma = At(px, x, y)[0] + At(px, x, y)[1] + At(px, x, y)[2];
            light += luma > 180;
            dark += luma < 90;
        }
    EXPECT_GT(light, 50);
    EXPECT_GT(dark, 5000);

    // Letters: white ink on black, inside the label's quarter only.
    int ink = 0, stray = 0;
    for (int y = 0; y < 180; ++y)
        for (int x = 160; x < 320; ++x) {
            bool white = At(px, x, y)[0] > 200 && At(px, x, y)[1] > 200 && At(px, x, y)[2] > 200;
            if (y < 90) ink += white;
        }
    // Only red and blue images lie in this quarter, so strong green here could come only from
    // letters spilling out of the label.
    for (int y = 0; y < 90; ++y)
        for (int x = 0; x < 160; ++x)
            stray += At(px, x, y)[1] > 100;
    EXPECT_GT(ink, 150);
    EXPECT_EQ(stray, 0);
}

}  // namespace
