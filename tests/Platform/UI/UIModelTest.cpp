/*
 * Builds small canvases from inline JSON in a fresh TestWorld, drives them through UISystem and
 * checks what comes out: click counts, slider values and screen rectangles. Taps enter at
 * UISystem::Tap, which has to pick the widget under the point before a button or slider reacts, so
 * these tests cover hit testing as well as the widgets. The layout test skips input and reads
 * ScreenRect after setting a screen size.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Platform/UI/Button.h"
#include "Platform/UI/CanvasGroup.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/Slider.h"
#include "Platform/UI/UISystem.h"
#include "Support/TestWorld.h"

namespace {

// Two buttons overlapping at 150..200; the later sibling (Front) is drawn on top.
mg::Json TwoButtons() {
    // With anchors and pivot at 0,0, anchoredPosition is a widget's low corner in canvas units.
    // Back covers 0..200 and Front 150..350 on both axes, while Volume covers x 400..800 and y
    // 0..40, clear of both buttons. The tap points in the tests depend on these numbers.
    return mg::Json::parse(R"({"objects":[
        {"name":"Canvas","components":[{"type":"Canvas","referenceResolution":[1280,720]}],"children":[
            {"name":"Back","components":[{"type":"RectTransform","anchorMin":[0,0],"anchorMax":[0,0],"pivot":[0,0],
                "anchoredPosition":[0,0],"sizeDelta":[200,200]},{"type":"Image"},{"type":"Button"}]},
            {"name":"Front","components":[{"type":"RectTransform","anchorMin":[0,0],"anchorMax":[0,0],"pivot":[0,0],
                "anchoredPosition":[150,150],"sizeDelta":[200,200]},{"type":"Image"},{"type":"Button"}]},
            {"name":"Volume","components":[{"type":"RectTransform","anchorMin":[0,0],"anchorMax":[0,0],"pivot":[0,0],
                "anchoredPosition":[400,0],"sizeDelta":[400,40]},{"type":"Image"},
                {"type":"Slider","minValue":0,"maxValue":10,"value":2}]}]}]})");
}

}  // namespace

// Tells apart two ways of being inactive. A widget that is not interactable still takes the hit,
// so neither button clicks; one that takes no raycasts lets the hit fall through to Back.
TEST(UIModel, ThePressReachesTheTopmostWidgetThatTakesInput) {
    struct Row {
        const char* what;
        bool frontInteractable, frontRaycastTarget;
        // The two group values are read only when addGroup is true; in the other rows they are
        // fillers.
        bool addGroup, groupInteractable, groupBlocks;
        int front, back;
    };
    for (Row r : {Row{"plain", true, true, false, true, true, 1, 0},
                  Row{"front not interactable still covers", false, true, false, true, true, 0, 0},
                  Row{"front is no raycast target", true, false, false, true, true, 0, 1},
                  Row{"front's group lets rays through", true, true, true, true, false, 0, 1},
                  Row{"front's group not interactable", true, true, true, false, true, 0, 0}}) {
        mgtest::TestWorld w;
        w.Load("S", TwoButtons());
        auto* front = w.Find("Canvas/Front");
        front->GetComponent<mg::Button>()->interactable = r.frontInteractable;
        front->GetComponent<mg::Image>()->raycastTarget = r.frontRaycastTarget;
        if (r.addGroup) {
            auto* g = front->AddComponent<mg::CanvasGroup>();
            g->interactable = r.groupInteractable;
            g->blocksRaycasts = r.groupBlocks;
        }
        // Declared before the subscriptions, whose callbacks capture them by reference, so the
        // counters outlive both.
        int frontClicks = 0, backClicks = 0;
        auto a = front->GetComponent<mg::Button>()->onClick.Subscribe([&] { ++frontClicks; });
        auto b = w.Find("Canvas/Back")->GetComponent<mg::Button>()->onClick.Subscribe([&] { ++backClicks; });
        // 175,175 lies in both Back (0..200) and Front (150..350), so the outcome rests on the
        // flags and not on the position.
        w.engine().GetSystem<mg::UISystem>()->Tap({175.f, 175.f});
        EXPECT_EQ(frontClicks, r.front) << r.what;
        EXPECT_EQ(backClicks, r.back) << r.what;
    }
}

// Starts at value 2 in a range of 0 to 10. The clamp comes before the comparison with the old
// value: 15 becomes 10 and is reported, 10 is then no change, and -3 becomes 0 and is reported.
// The silent 4 changes the value without reaching the list.
TEST(UIModel, SliderKeepsToItsRangeAndNotifiesOnlyChanges) {
    mgtest::TestWorld w;
    w.Load("S", TwoButtons());
    auto* slider = w.Find("Canvas/Volume")->GetComponent<mg::Slider>();
    std::vector<float> seen;
    auto sub = slider->onValueChanged.Subscribe([&](float v) { seen.push_back(v); });

    slider->SetValue(15.f);
    slider->SetValue(10.f);  // unchanged after the clamp
    slider->SetValue(-3.f);
    slider->SetValueWithoutNotify(4.f);
    EXPECT_EQ(seen, (std::vector<float>{10.f, 0.f}));
    EXPECT_EQ(slider->value(), 4.f);

    // A press at a quarter of its width sets a quarter of the range, through the pointer path.
    w.engine().GetSystem<mg::UISystem>()->Tap({500.f, 20.f});
    // Volume starts at x 400 and is 400 wide, so the press at 500 gives (500 - 400) / 400 = 0.25,
    // and a quarter of 0..10 is 2.5.
    EXPECT_EQ(seen.back(), 2.5f);
    // Narrowing the range clamps the value already held: 2.5 lies above the new maximum and
    // becomes 2.
    slider->SetRange(0.f, 2.f);
    EXPECT_EQ(slider->value(), 2.f);
}

TEST(UIModel, AnchoredWidgetsKeepTheirCornerAcrossScreenSizes) {
    // A 200 x 100 badge 20 units in from the top-right corner of a 1920 x 1080 canvas that
    // matches width and height half and half.
    mg::Json scene = mg::Json::parse(R"({"objects":[
        {"name":"Canvas","components":[{"type":"Canvas","referenceResolution":[1920,1080],"matchWidthOrHeight":0.5}],
         "children":[{"name":"Badge","components":[{"type":"RectTransform","anchorMin":[1,1],"anchorMax":[1,1],
            "pivot":[1,1],"anchoredPosition":[-20,-20],"sizeDelta":[200,100]},{"type":"Image"}]},
            {"name":"Panel","components":[{"type":"RectTransform","anchorMin":[0,0],"anchorMax":[1,1],
            "sizeDelta":[-40,-40]},{"type":"Image"}]}]}]})");
    struct Row {
        mg::Vector2 screen;
        // Expected screen units for one canvas unit. The width and height ratios are blended as
        // logarithms: at 2560 x 1080 they are 1.333 and 1, so half and half gives the square root
        // of 1.333, about 1.155.
        float scale;
    };
    for (Row r : {Row{{1920.f, 1080.f}, 1.f}, Row{{960.f, 540.f}, 0.5f},
                  Row{{2560.f, 1080.f}, std::exp2(0.5f * std::log2(2560.f / 1920.f))}}) {
        mgtest::TestWorld w;
        auto* ui = w.engine().GetSystem<mg::UISystem>();
        ui->SetScreenSize(r.screen);
        w.Load("S", scene);
        mg::Rect badge = ui->ScreenRect(*w.Find("Canvas/Badge"));
        // The far corner is checked, not x and y, because the pivot at 1,1 pins that corner. At
        // 960 x 540 the scale is 0.5, so the right edge belongs at 960 - 10 = 950.
        EXPECT_NEAR(badge.x + badge.width, r.screen.x - 20.f * r.scale, 1e-2f) << r.screen.x;
        EXPECT_NEAR(badge.y + badge.height, r.screen.y - 20.f * r.scale, 1e-2f) << r.screen.x;
        EXPECT_NEAR(badge.width, 200.f * r.scale, 1e-2f);
        EXPECT_NEAR(badge.height, 100.f * r.scale, 1e-2f);
        mg::Rect panel = ui->ScreenRect(*w.Find("Canvas/Panel"));  // stretched, 20 units in on every side
        EXPECT_NEAR(panel.x, 20.f * r.scale, 1e-2f);
        // With anchors at 0 and 1, sizeDelta is added to the parent's size: -40 takes 20 canvas
        // units off either side. At 960 wide that leaves 960 - 20 = 940.
        EXPECT_NEAR(panel.width, r.screen.x - 40.f * r.scale, 1e-2f);
        EXPECT_NEAR(panel.height, r.screen.y - 40.f * r.scale, 1e-2f);
    }
}
