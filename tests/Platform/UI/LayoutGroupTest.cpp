#include <gtest/gtest.h>

#include <string>

#include "Platform/Core/GameObject.h"
#include "Platform/UI/UISystem.h"
#include "Support/TestWorld.h"

namespace {

// A 600 x 300 box in the middle of a 1280 x 720 canvas with three 100 x 50 children, the middle
// one switched off: a row leaves no gap for it, and so does a column.
mg::Json LayoutGroupBox(bool vertical) {
    mg::Json item =
        mg::Json::parse(R"({"components":[{"type":"RectTransform","sizeDelta":[100,50]},{"type":"Image"}]})");
    mg::Json a = item, b = item, c = item;
    a["name"] = "A";
    b["name"] = "B";
    b["active"] = false;
    c["name"] = "C";
    return {{"objects",
             {{{"name", "Canvas"},
               {"components", {{{"type", "Canvas"}, {"referenceResolution", {1280, 720}}}}},
               {"children",
                {{{"name", "Box"},
                  {"components",
                   {{{"type", "RectTransform"}, {"sizeDelta", {600, 300}}},
                    {{"type", "LayoutGroup"}, {"vertical", vertical}, {"spacing", 20}}}},
                  {"children", {a, b, c}}}}}}}}};
}

}  // namespace

TEST(LayoutGroup, LinesUpTheActiveChildrenAndClosesUpWhenOneIsOff) {
    struct Row {
        bool vertical;
        float ax, ay, cx, cy;  // bottom-left corners, canvas units
    };
    // Box spans x 340..940, y 210..510. Row: 100 + 20 + 100 = 220 wide, centred from 530.
    // Column: from the top edge down, horizontally in the middle.
    for (Row r : {Row{false, 530, 335, 650, 335}, Row{true, 590, 460, 590, 390}}) {
        mgtest::TestWorld w;
        w.Load("S", LayoutGroupBox(r.vertical));
        w.Frames(1);
        auto* ui = mg::UISystem::Current();
        mg::Rect a = ui->ScreenRect(*w.Find("Canvas/Box/A"));
        mg::Rect c = ui->ScreenRect(*w.Find("Canvas/Box/C"));
        EXPECT_NEAR(a.x, r.ax, 0.5f) << r.vertical;
        EXPECT_NEAR(a.y, r.ay, 0.5f) << r.vertical;
        EXPECT_NEAR(c.x, r.cx, 0.5f) << r.vertical;
        EXPECT_NEAR(c.y, r.cy, 0.5f) << r.vertical;
    }
}
