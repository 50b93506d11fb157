/*
 * Checks what UIRenderer decides to draw by reading the Frame that Build() returns, a list of
 * vertices and batches, instead of looking at pixels. A test loads a canvas written as JSON, sets
 * the screen size, builds a frame and turns its vertices back into boxes, six vertices to a quad,
 * picked by the batch's source: plain white, sprite or font. Those boxes are compared with the
 * rectangles and touch handlers that UISystem reports for the same objects, so drawing and input
 * are held to one layout. The size has to be set before Build(), and a changed slider value needs
 * a frame run before it shows. Some text tests also ask a font for its layout directly.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "Platform/Rendering/UIRenderer.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/Slider.h"
#include "Platform/UI/Text.h"
#include "Platform/UI/UISystem.h"
#include "Support/TestWorld.h"

namespace {

using mg::Json;
using Frame = mg::UIRenderer::Frame;

struct UIRendererBox {
    float x0, y0, x1, y1;
};

// The box starts inside out, with its low corner at 1e9 and its high corner at -1e9, so the first
// vertex replaces all four sides. The quad number must lie within the frame: quad 2 reads vertices
// 12 to 17 without a check.
UIRendererBox QuadBox(const Frame& f, std::size_t quad) {
    UIRendererBox b{1e9f, 1e9f, -1e9f, -1e9f};
    for (std::size_t i = quad * 6; i < quad * 6 + 6; ++i) {
        b.x0 = std::min(b.x0, f.vertices[i].x);
        b.y0 = std::min(b.y0, f.vertices[i].y);
        b.x1 = std::max(b.x1, f.vertices[i].x);
        b.y1 = std::max(b.y1, f.vertices[i].y);
    }
    return b;
}

// The quads of every batch drawn from `source`, in drawing order.
std::vector<std::size_t> QuadsOf(const Frame& f, mg::UIRenderer::Source source) {
    std::vector<std::size_t> out;
    // Batches are walked in frame order, so the result keeps drawing order. A batch with
    // firstVertex 12 and vertexCount 12 gives quads 2 and 3; the division by six relies on batches
    // starting at a quad's first vertex.
    for (const auto& b : f.batches)
        if (b.source == source)
            for (std::size_t v = b.firstVertex; v < b.firstVertex + b.vertexCount; v += 6)
                out.push_back(v / 6);
    return out;
}

// An empty list returns the inside-out starting box, with x0 at 1e9 and x1 at -1e9, so a caller
// that found no quads fails its position checks instead of passing by chance.
UIRendererBox Bounds(const Frame& f, const std::vector<std::size_t>& quads) {
    UIRendererBox b{1e9f, 1e9f, -1e9f, -1e9f};
    for (auto q : quads) {
        UIRendererBox qb = QuadBox(f, q);
        b = {std::min(b.x0, qb.x0), std::min(b.y0, qb.y0), std::max(b.x1, qb.x1), std::max(b.y1, qb.y1)};
    }
    return b;
}

// The size is added to the span between the anchors: with equal anchors it is the whole size, with
// stretched ones a negative size shrinks the rectangle, as -100 does for a strip across the full
// width.
Json UIRendererRect(std::vector<float> anchorMin, std::vector<float> anchorMax, std::vector<float> position,
                    std::vector<float> size) {
    return {{"type", "RectTransform"},
            {"anchorMin", anchorMin},
            {"anchorMax", anchorMax},
            {"anchoredPosition", position},
            {"sizeDelta", size}};
}

// Components in `extra` land on the canvas object itself, after its Canvas, which is how a test
// puts a CanvasGroup above everything else in the tree.
Json UIRendererCanvas(Json children, Json extra = Json::array()) {
    Json components = Json::array({{{"type", "Canvas"}, {"referenceResolution", {1920, 1080}}}});
    for (auto& c : extra)
        components.push_back(c);
    return {
        {"objects", {{{"name", "Canvas"}, {"components", components}, {"children", std::move(children)}}}}};
}

// The rectangle sits in the middle of the canvas. On a 1920 x 1080 screen the default 600 x 300
// covers x from 660 to 1260 and y from 390 to 690.
Json TextObject(const std::string& name, const std::string& text, const std::string& alignment,
                std::vector<float> size = {600, 300}, int fontSize = 40) {
    return {{"name", name},
            {"components",
             {UIRendererRect({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, size),
              {{"type", "Text"}, {"text", text}, {"fontSize", fontSize}, {"alignment", alignment}}}}};
}

class UIRendererTest : public ::testing::Test {
protected:
    // Call this before Build(): the quads come out in pixels of the size given here.
    void SetScreen(float w, float h) { mg::UISystem::Current()->SetScreenSize({w, h}); }
    Frame Build() { return renderer.Build(*mg::UISystem::Current()); }

    mgtest::TestWorld world;
    mg::UIRenderer renderer;
};

TEST_F(UIRendererTest, DrawsEachImageWhereItsTouchLandsAtEveryWindowShape) {
    // The three objects cover three ways to anchor: to a corner, to the centre, and stretched
    // along an edge. They do not overlap at the points touched below, and Centre alone has a
    // Button to answer a touch.
    world.Load(
        "Layout",
        UIRendererCanvas({
            {{"name", "Corner"},
             {"components", {UIRendererRect({0, 0}, {0, 0}, {150, 100}, {200, 120}), {{"type", "Image"}}}}},
            {{"name", "Centre"},
             {"components",
              {UIRendererRect({0.5f, 0.5f}, {0.5f, 0.5f}, {0, -160}, {520, 140}),
               {{"type", "Image"}, {"color", "#ff0000"}},
               {{"type", "Button"}}}}},
            {{"name", "Strip"},
             {"components", {UIRendererRect({0, 1}, {1, 1}, {0, -40}, {-100, 80}), {{"type", "Image"}}}}},
        }));
    auto* ui = mg::UISystem::Current();
    // The list mixes the reference shape at three sizes with a squarer, a wider and an upright
    // window, so a layout that is right only at 16:9 fails.
    for (auto [w, h] : std::vector<std::pair<float, float>>{
             {1280, 720}, {1920, 1080}, {800, 600}, {2560, 1080}, {720, 1280}, {3840, 2160}}) {
        SetScreen(w, h);
        Frame f = Build();
        // Images without a sprite are drawn from the white source. Their quads follow the order of
        // the children, which lets index i stand for names[i] below.
        auto quads = QuadsOf(f, mg::UIRenderer::Source::White);
        ASSERT_EQ(quads.size(), 3u) << w << "x" << h;
        const char* names[] = {"Corner", "Centre", "Strip"};
        for (int i = 0; i < 3; ++i) {
            mg::Rect r = ui->ScreenRect(*world.Find(std::string("Canvas/") + names[i]));
            UIRendererBox b = QuadBox(f, quads[static_cast<std::size_t>(i)]);
            EXPECT_NEAR(b.x0, r.x, 1e-3f) << names[i] << " at " << w << "x" << h;
            EXPECT_NEAR(b.y0, r.y, 1e-3f) << names[i] << " at " << w << "x" << h;
            EXPECT_NEAR(b.x1, r.x + r.width, 1e-3f) << names[i] << " at " << w << "x" << h;
            EXPECT_NEAR(b.y1, r.y + r.height, 1e-3f) << names[i] << " at " << w << "x" << h;
            EXPECT_GT(b.x1 - b.x0, 0.f);
        }
        // A touch just inside the drawn button's corner presses it; just outside does not.
        UIRendererBox button = QuadBox(f, quads[1]);
        // The y axis points up, so x0 and y1 are the button's upper left corner. One pixel right
        // and down is inside; one pixel left and up is outside.
        auto* handler = ui->HandlerAt({button.x0 + 1.f, button.y1 - 1.f});
        EXPECT_EQ(handler, world.Find("Canvas/Centre")->GetComponent<mg::Button>()) << w << "x" << h;
        EXPECT_EQ(ui->HandlerAt({button.x0 - 1.f, button.y1 + 1.f}), nullptr) << w << "x" << h;
        // The stretched strip keeps its 50-unit margins whatever the aspect.
        UIRendererBox strip = QuadBox(f, quads[2]);
        // The scale is taken from the drawn left margin, so the next check compares the two
        // margins with each other: 50 pixels on the left means a scale of 1 and asks for 50 on the
        // right.
        float scale = (strip.x0 - 0.f) / 50.f;
        EXPECT_NEAR(w - strip.x1, 50.f * scale, 1e-2f);
    }
}

TEST_F(UIRendererTest, MultipliesColourByCanvasGroupsAndSkipsWhatCannotBeSeen) {
    // Three objects have images, but one quad is expected: HitArea is fully transparent and Empty
    // has a fill of 0. Tinted sits under three groups of alpha 0.5: Inner, Group and the one on
    // the canvas.
    world.Load("Alpha", UIRendererCanvas(
                            {
                                {{"name", "Group"},
                                 {"components",
                                  {UIRendererRect({0, 0}, {1, 1}, {0, 0}, {0, 0}),
                                   {{"type", "CanvasGroup"}, {"alpha", 0.5}}}},
                                 {"children",
                                  {{{"name", "Inner"},
                                    {"components",
                                     {UIRendererRect({0, 0}, {1, 1}, {0, 0}, {0, 0}),
                                      {{"type", "CanvasGroup"}, {"alpha", 0.5}}}},
                                    {"children",
                                     {{{"name", "Tinted"},
                                       {"components",
                                        {UIRendererRect({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100}),
                                         {{"type", "Image"}, {"color", {0.2, 0.4, 0.6, 0.8}}}}}}}}}}}},
                                {{"name", "HitArea"},
                                 {"components",
                                  {UIRendererRect({0, 0}, {1, 1}, {0, 0}, {0, 0}),
                                   {{"type", "Image"}, {"color", {0, 0, 0, 0}}},
                                   {{"type", "Button"}}}}},
                                {{"name", "Empty"},
                                 {"components",
                                  {UIRendererRect({0, 0}, {0, 0}, {50, 50}, {100, 100}),
                                   {{"type", "Image"}, {"fillAmount", 0}, {"raycastTarget", false}}}}},
                            },
                            Json::array({{{"type", "CanvasGroup"}, {"alpha", 0.5}}})));
    SetScreen(1280, 720);
    Frame f = Build();
    ASSERT_EQ(f.quadCount(), 1u);
    const auto& v = f.vertices[0];
    EXPECT_FLOAT_EQ(v.r, 0.2f);
    EXPECT_FLOAT_EQ(v.g, 0.4f);
    EXPECT_FLOAT_EQ(v.b, 0.6f);
    // The product is 0.8 * 0.125 = 0.1. The colour channels above keep their values, so alpha is
    // passed on separately and not multiplied into them.
    EXPECT_FLOAT_EQ(v.a, 0.8f * 0.5f * 0.5f * 0.5f);
    // The invisible full-screen button still takes the tap: hit areas are meant to be unseen.
    auto* ui = mg::UISystem::Current();
    // The point is the centre of the screen, where Tinted lies as well; HitArea is the later
    // sibling and holds the Button.
    EXPECT_EQ(ui->HandlerAt({640, 360}), world.Find("Canvas/HitArea")->GetComponent<mg::Button>());
}

TEST_F(UIRendererTest, FillsBarsFromTheLeftAsTheSliderValueRises) {
    // The bar's own image has no sprite, so looking for sprite quads finds the fill alone. Its
    // size of -6 leaves a 3-unit rim: 1094 x 22 inside 1100 x 28.
    world.Load("Bar", UIRendererCanvas({{{"name", "Bar"},
                                         {"components",
                                          {UIRendererRect({0.5f, 0}, {0.5f, 0}, {0, 140}, {1100, 28}),
                                           {{"type", "Image"}, {"color", "#2a1c1e"}},
                                           {{"type", "Slider"}, {"maxValue", 100}, {"interactable", false}}}},
                                         {"children",
                                          {{{"name", "Fill"},
                                            {"components",
                                             {UIRendererRect({0, 0}, {1, 1}, {0, 0}, {-6, -6}),
                                              {{"type", "Image"},
                                               {"sprite", "sprites/button_frame.png"},
                                               {"fillAmount", 0},
                                               {"raycastTarget", false}},
                                              {{"type", "SliderFill"}}}}}}}}}));
    SetScreen(1920, 1080);
    auto* slider = world.Find("Canvas/Bar")->GetComponent<mg::Slider>();
    // Measured once, as the full-width yardstick: the value is expected to change how much of the
    // picture is drawn, not the rectangle of the object.
    mg::Rect full = mg::UISystem::Current()->ScreenRect(*world.Find("Canvas/Bar/Fill"));
    for (float value : {0.f, 25.f, 50.f, 100.f}) {
        slider->SetValue(value);
        // The frame has to come between setting the value and building, so that the fill image has
        // been updated when its quad is read.
        world.Frames(1);
        Frame f = Build();
        auto fill = QuadsOf(f, mg::UIRenderer::Source::Sprite);
        // An empty bar gives no quad at all, rather than one of zero width, so there is nothing to
        // measure.
        if (value == 0.f) {
            EXPECT_TRUE(fill.empty());
            continue;
        }
        ASSERT_EQ(fill.size(), 1u) << value;
        UIRendererBox b = QuadBox(f, fill[0]);
        EXPECT_NEAR(b.x0, full.x, 1e-3f);
        // At 25 the quad is a quarter of 1094, or 273.5 pixels wide, and u ends at 0.25. A
        // squeezed picture would have the same width but still run to u = 1.
        EXPECT_NEAR(b.x1 - b.x0, full.width * value / 100.f, 1e-2f) << value;
        // The picture is cut, not squeezed: u runs to the same fraction.
        float u1 = 0.f;
        for (std::size_t i = fill[0] * 6; i < fill[0] * 6 + 6; ++i)
            u1 = std::max(u1, f.vertices[i].u);
        EXPECT_NEAR(u1, value / 100.f, 1e-5f);
    }
}

TEST_F(UIRendererTest, AlignsTextInsideItsRectangle) {
    // The two signs pick which edge of the ink is compared with which edge of the rectangle; 0
    // compares the middles.
    struct Row {
        const char* alignment;
        int horizontal;  // -1 left, 0 centre, 1 right
        int vertical;    // 1 top, 0 middle, -1 bottom
    };
    for (Row r : {Row{"UpperLeft", -1, 1}, Row{"MiddleCenter", 0, 0}, Row{"LowerRight", 1, -1},
                  Row{"UpperCenter", 0, 1}, Row{"MiddleLeft", -1, 0}, Row{"LowerLeft", -1, -1}}) {
        world.Load(std::string("Text") + r.alignment,
                   UIRendererCanvas({TextObject("Label", "Tap", r.alignment)}));
        SetScreen(1920, 1080);  // canvas units are pixels here
        Frame f = Build();
        UIRendererBox text = Bounds(f, QuadsOf(f, mg::UIRenderer::Source::Font));
        mg::Rect rect = mg::UISystem::Current()->ScreenRect(*world.Find("Canvas/Label"));
        // The ink sits a little inside the line box: side bearings, the gap above capitals.
        float gotX = r.horizontal < 0 ? text.x0 : r.horizontal > 0 ? text.x1 : (text.x0 + text.x1) / 2;
        float wantX = r.horizontal < 0 ? rect.x : r.horizontal > 0 ? rect.x + rect.width : rect.center().x;
        // With y pointing up, text aligned to the top is measured at its y1 against the
        // rectangle's upper edge, and text aligned to the bottom at its y0 against rect.y.
        float gotY = r.vertical > 0 ? text.y1 : r.vertical < 0 ? text.y0 : (text.y0 + text.y1) / 2;
        float wantY = r.vertical > 0 ? rect.y + rect.height : r.vertical < 0 ? rect.y : rect.center().y;
        // The slack is small beside the 600 x 300 rectangle: a short word put at the wrong side or
        // in the middle by mistake would miss by far more.
        EXPECT_NEAR(gotX, wantX, 8.f) << r.alignment;
        EXPECT_NEAR(gotY, wantY, 12.f) << r.alignment;
    }
}

TEST_F(UIRendererTest, WrapsLongTextWithinTheWidthAndKeepsExplicitLineBreaks) {
    std::string sentence = "The door at the end of the corridor was never locked, only closed";
    world.Load("Wrap", UIRendererCanvas({TextObject("Para", sentence, "UpperLeft", {400, 600}),
                                         TextObject("Lines", "one\ntwo\nthree", "UpperLeft", {1200, 600})}));
    SetScreen(1920, 1080);
    // The size matches the default of TextObject, and at this screen size one canvas unit is one
    // pixel, so the layout can be asked for in screen coordinates.
    auto* font = renderer.Font("", false, 40);
    ASSERT_NE(font, nullptr);
    mg::Rect rect = mg::UISystem::Current()->ScreenRect(*world.Find("Canvas/Para"));
    auto layout = font->LayoutText(sentence, rect, mg::TextAnchor::UpperLeft);
    EXPECT_GT(layout.lines.size(), 2u);
    EXPECT_LE(layout.width, rect.width + 0.5f);
    // Single glyphs get a little more room than the line's width, since ink may reach slightly
    // past the space a letter is given.
    for (const auto& q : layout.quads)
        EXPECT_LE(q.x1, rect.x + rect.width + 2.f);
    // Joining the lines with one space has to restore the sentence exactly, so the space at a
    // break must be dropped from both lines and no word may be cut.
    std::string rejoined;
    for (const auto& line : layout.lines)
        rejoined += (rejoined.empty() ? "" : " ") + line;
    EXPECT_EQ(rejoined, sentence);  // no word lost or split

    auto lines = font->LayoutText("one\ntwo\nthree", rect, mg::TextAnchor::UpperLeft, false);
    EXPECT_EQ(lines.lines, (std::vector<std::string>{"one", "two", "three"}));
    // Three lines span two steps of lineHeight plus one line from ascent to descent. Descent is
    // negative, hence the subtraction: 30, -10 and a step of 45 would give 40 + 90 = 130.
    EXPECT_NEAR(lines.height, font->ascent() - font->descent() + 2 * font->lineHeight(), 1e-3f);
}

TEST_F(UIRendererTest, DrawsCyrillicWithRealGlyphsAndScalesTextWithTheCanvas) {
    // The text has 22 letters, a comma and two spaces. Each Cyrillic letter takes two bytes in
    // UTF-8, so code that walked bytes instead of characters would not arrive at 23 quads.
    const std::string russian = "Нажмите, чтобы продолжить";
    world.Load("Ru", UIRendererCanvas({TextObject("Label", russian, "MiddleCenter", {1400, 90}, 60)}));
    std::vector<float> heights;
    for (auto [w, h] : std::vector<std::pair<float, float>>{{1920, 1080}, {960, 540}}) {
        SetScreen(w, h);
        Frame f = Build();
        auto glyphs = QuadsOf(f, mg::UIRenderer::Source::Font);
        // Every letter and the comma has ink; the two spaces do not.
        EXPECT_EQ(glyphs.size(), 23u) << w;
        UIRendererBox b = Bounds(f, glyphs);
        heights.push_back(b.y1 - b.y0);
    }
    // Halving both sides of the screen halves the canvas scale, so the text is drawn at half the
    // size. The slack allows for glyph boxes that do not halve exactly.
    EXPECT_NEAR(heights[0] / heights[1], 2.f, 0.15f);

    // A letter the font lacks would come out as the one "missing" box for all of them.
    auto* font = renderer.Font("", false, 60);
    ASSERT_NE(font, nullptr);
    auto layout = font->LayoutText("ЖЩЯ", {0, 0, 1000, 100}, mg::TextAnchor::MiddleLeft);
    ASSERT_EQ(layout.quads.size(), 3u);
    // Each glyph is known by the corner of its picture in the atlas. Three letters sharing one
    // fallback box would leave a single entry in the set.
    std::set<std::pair<float, float>> atlasSpots;
    for (const auto& q : layout.quads)
        atlasSpots.insert({q.u0, q.v0});
    EXPECT_EQ(atlasSpots.size(), 3u);
}

TEST_F(UIRendererTest, DrawsInTreeOrderWithHigherSortingOrderCanvasesOnTop) {
    // Top stands first in the document yet has the higher sortingOrder, so drawing by document
    // order alone would put its blue quad first and fail.
    Json doc = {
        {"objects",
         {{{"name", "Top"},
           {"components", {{{"type", "Canvas"}, {"sortingOrder", 10}}}},
           {"children",
            {{{"name", "Veil"},
              {"components",
               {UIRendererRect({0, 0}, {1, 1}, {0, 0}, {0, 0}),
                {{"type", "Image"}, {"color", "#0000ff"}}}}}}}},
          {{"name", "Bottom"},
           {"components", {{{"type", "Canvas"}, {"sortingOrder", 0}}}},
           {"children",
            {{{"name", "Back"},
              {"components",
               {UIRendererRect({0, 0}, {1, 1}, {0, 0}, {0, 0}), {{"type", "Image"}, {"color", "#ff0000"}}}}},
             {{"name", "Front"},
              {"components",
               {UIRendererRect({0, 0}, {1, 1}, {0, 0}, {0, 0}),
                {{"type", "Image"}, {"color", "#00ff00"}}}}}}}}}}};
    world.Load("Order", doc);
    SetScreen(1280, 720);
    Frame f = Build();
    ASSERT_EQ(f.quadCount(), 3u);
    // Each quad takes six vertices, so the quads begin at 0, 6 and 12. The three images are pure
    // red, green and blue, which makes one channel enough to tell them apart.
    EXPECT_FLOAT_EQ(f.vertices[0].r, 1.f);   // Back
    EXPECT_FLOAT_EQ(f.vertices[6].g, 1.f);   // Front
    EXPECT_FLOAT_EQ(f.vertices[12].b, 1.f);  // Veil, the higher canvas
}

}  // namespace
