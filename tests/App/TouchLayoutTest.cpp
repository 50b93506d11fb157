#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "App/GameRuntime.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Input/OnScreenJoystick.h"
#include "Platform/Preferences/Preferences.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/UISystem.h"
#include "QuestSystems/GameActions.h"
#include "Support/MenuRun.h"
#include "Support/TempDir.h"
#include "UI/TouchLayout.h"
#include "UI/UIController.h"

namespace {

const std::string kEditor = "LayoutEditor/Panel/";
const std::string kTouchLayoutPlay = "PlayScreen/Screen/Play/";
const std::string kKey = "TouchLayout1.78";  // 1280 x 720

/// A player's data folder of its own, so the stored layout reaches no other test.
struct TouchLayoutOwnDataFolder {
    std::string previous = std::getenv("MAULGRIM_DATA_DIR") ? std::getenv("MAULGRIM_DATA_DIR") : "";
    mgtest::TempDir dir{"maulgrim-layout"};
    TouchLayoutOwnDataFolder() { setenv("MAULGRIM_DATA_DIR", dir.Path().c_str(), 1); }
    ~TouchLayoutOwnDataFolder() { setenv("MAULGRIM_DATA_DIR", previous.c_str(), 1); }
};

mg::UISystem& UI() {
    return *mg::UISystem::Current();
}

/// A finger put down at `from`, moved in steps to `to` and lifted, one frame a step.
template <class Frames>
void Swipe(int finger, mg::Vector2 from, mg::Vector2 to, Frames frames) {
    UI().PointerDown(finger, from);
    for (int i = 1; i <= 8; ++i) {
        UI().PointerMove(finger, from + (to - from) * (float(i) / 8.f));
        frames();
    }
    UI().PointerUp(finger, to);
}

// The shipped game scene on the data folder's preferences store, the player's once the wake-up ends.
struct TouchLayoutGameRun {
    std::unique_ptr<GameRuntime> runtime;

    /// `layout`, when given, is stored for 16:9 before the scene starts.
    explicit TouchLayoutGameRun(const std::string& layout = {}) {
        RuntimeOptions o;
        o.startScene = "SC_Game";
        runtime = std::make_unique<GameRuntime>(o);
        if (!layout.empty()) mg::Preferences::SetString(kKey, layout);
        std::string error;
        EXPECT_TRUE(runtime->Start(&error)) << error;
        Frames(3);
        for (int i = 0; i < 900 && GameActions::Instance() && GameActions::Instance()->PlayerDriven(); ++i)
            Frames(1);
        // The lamp button waits for the lamp, found in chapter Four; these runs show it already.
        if (auto* hub = UIController::Instance()) hub->ShownLampButton();
        Frames(1);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            runtime->Frame(1.f / 60.f);
    }
    mg::GameObject* Find(const std::string& path) {
        return runtime->engine().scenes().GetActiveScene()->FindObject(path);
    }
    mg::Rect Drawn(const std::string& path) {
        mg::GameObject* o = Find(path);
        EXPECT_NE(o, nullptr) << path;
        return o ? UI().ScreenRect(*o) : mg::Rect{};
    }
    bool Press(const std::string& path) {
        mg::GameObject* o = Find(path);
        bool pressed = o && o->activeInHierarchy() && UI().PressWidget(*o) != nullptr;
        Frames(1);
        return pressed;
    }
    bool Shown(const std::string& path) {
        mg::GameObject* o = Find(path);
        return o && o->activeInHierarchy();
    }
    void OpenEditor() {
        ASSERT_TRUE(Press(kTouchLayoutPlay + "Options"));
        ASSERT_TRUE(Press("Options/Panel/Window/Layout")) << "the options window's controls button";
        ASSERT_TRUE(Shown(kEditor + "Controls"));
    }
    /// Taps the centre of `rect`; true when the lamp button took the click.
    bool TapHitsLamp(const mg::Rect& rect) {
        auto* lamp = Find(kTouchLayoutPlay + "Lamp")->GetComponent<mg::Button>();
        int clicks = 0;
        mg::Subscription s = lamp->onClick.Subscribe([&] { ++clicks; });
        UI().Tap(rect.center());
        Frames(1);
        return clicks == 1;
    }
};

void ExpectSameRect(const mg::Rect& a, const mg::Rect& b, const std::string& what) {
    EXPECT_NEAR(a.x, b.x, 1.f) << what;
    EXPECT_NEAR(a.y, b.y, 1.f) << what;
    EXPECT_NEAR(a.width, b.width, 1.f) << what;
    EXPECT_NEAR(a.height, b.height, 1.f) << what;
}

}  // namespace

TEST(TouchLayout, AMovedControlIsHitWhereItIsDrawnAndSurvivesARestart) {
    TouchLayoutOwnDataFolder folder;
    mg::Rect authoredLamp, movedLamp, movedStick;
    const mg::Vector2 lampTo{560.f, 420.f};
    {
        TouchLayoutGameRun g;
        authoredLamp = g.Drawn(kTouchLayoutPlay + "Lamp");
        mg::Rect authoredStick = g.Drawn(kTouchLayoutPlay + "Stick");
        ASSERT_TRUE(g.TapHitsLamp(authoredLamp)) << "the lamp is found in this scene, so its button works";
        g.OpenEditor();
        ExpectSameRect(g.Drawn(kEditor + "Controls/Lamp"), authoredLamp,
                       "the editor starts from the play screen");

        // Drag the lamp's copy to the left half; pull the stick's corner out by 30 px a side.
        auto frames = [&] { g.Frames(1); };
        Swipe(1, authoredLamp.center(), lampTo, frames);
        mg::Rect corner = g.Drawn(kEditor + "Controls/Stick/Resize");
        Swipe(2, corner.center(), corner.center() + mg::Vector2{30.f, 30.f}, frames);
        movedLamp = g.Drawn(kEditor + "Controls/Lamp");
        movedStick = g.Drawn(kEditor + "Controls/Stick");
        EXPECT_NEAR(movedLamp.center().x, lampTo.x, 1.f);
        EXPECT_NEAR(movedLamp.center().y, lampTo.y, 1.f);
        EXPECT_NEAR(movedStick.height, authoredStick.height + 60.f, 1.f)
            << "the corner grows it about its centre";
        EXPECT_NEAR(movedStick.center().x, authoredStick.center().x, 1.f);

        ASSERT_TRUE(g.Press(kEditor + "Toolbar/Done"));
        EXPECT_FALSE(g.Shown(kEditor + "Controls"));
        ASSERT_TRUE(g.Press("Options/Panel/Window/Back"));
        EXPECT_TRUE(mg::Preferences::HasKey(kKey));

        ExpectSameRect(g.Drawn(kTouchLayoutPlay + "Lamp"), movedLamp, "the play screen's lamp");
        ExpectSameRect(g.Drawn(kTouchLayoutPlay + "Stick"), movedStick, "the play screen's stick");
        EXPECT_TRUE(g.TapHitsLamp(movedLamp)) << "hit where it is drawn";
        EXPECT_FALSE(g.TapHitsLamp(authoredLamp)) << "and no longer where it was";
        // The stick's new rim, outside its old rectangle, deflects it.
        auto* stick = g.Find(kTouchLayoutPlay + "Stick")->GetComponent<mg::OnScreenJoystick>();
        mg::Vector2 rim{movedStick.x + movedStick.width - 8.f, movedStick.center().y};
        ASSERT_GT(rim.x, authoredStick.x + authoredStick.width);
        UI().PointerDown(7, rim);
        g.Frames(1);
        EXPECT_TRUE(stick->held());
        EXPECT_GT(stick->value().x, 0.8f);
        UI().PointerUp(7, rim);
    }

    // A new engine on the same store: the lamp is drawn and hit where the player left it.
    TouchLayoutGameRun g;
    ExpectSameRect(g.Drawn(kTouchLayoutPlay + "Lamp"), movedLamp, "after a restart");
    ExpectSameRect(g.Drawn(kTouchLayoutPlay + "Stick"), movedStick, "after a restart");
    EXPECT_TRUE(g.TapHitsLamp(movedLamp));

    // The layout belongs to the screen's shape: a wider window has the authored one, and coming
    // back to 16:9 brings the player's again.
    UI().SetScreenSize({1600.f, 720.f});
    g.Frames(1);
    mg::Rect wide = g.Drawn(kTouchLayoutPlay + "Lamp");
    // The authored place keeps its distance in canvas units from the bottom-right corner.
    float wideScale = UI().CanvasScaleFor(*g.Find(kTouchLayoutPlay + "Lamp")), scale = 720.f / 1080.f;
    EXPECT_NEAR((1600.f - (wide.x + wide.width)) / wideScale,
                (1280.f - (authoredLamp.x + authoredLamp.width)) / scale, 1.f);
    EXPECT_NEAR(wide.y / wideScale, authoredLamp.y / scale, 1.f);
    EXPECT_NEAR(wide.height / wideScale, authoredLamp.height / scale, 1.f);
    UI().SetScreenSize({1280.f, 720.f});
    g.Frames(1);
    ExpectSameRect(g.Drawn(kTouchLayoutPlay + "Lamp"), movedLamp, "back to 16:9");

    // Reset puts the authored layout back in the editor at once and on the play screen.
    g.OpenEditor();
    ExpectSameRect(g.Drawn(kEditor + "Controls/Lamp"), movedLamp, "the editor opens on the stored layout");
    ASSERT_TRUE(g.Press(kEditor + "Toolbar/Reset"));
    ExpectSameRect(g.Drawn(kEditor + "Controls/Lamp"), authoredLamp, "reset, in the editor");
    EXPECT_FALSE(mg::Preferences::HasKey(kKey));
    ASSERT_TRUE(g.Press(kEditor + "Toolbar/Done"));
    ASSERT_TRUE(g.Press("Options/Panel/Window/Back"));
    ExpectSameRect(g.Drawn(kTouchLayoutPlay + "Lamp"), authoredLamp, "reset, on the play screen");
    EXPECT_TRUE(g.TapHitsLamp(authoredLamp));
}

// The editor in the menu, which has no play screen: its own copies keep inside the screen,
// off each other and off the fixed buttons, and a pinch resizes.
TEST(TouchLayout, TheEditorKeepsControlsOnTheScreenAndApart) {
    mgtest::MenuRun r(mgtest::Seasoned());
    ASSERT_TRUE(r.Press("MainMenu/Screen/Options"));
    ASSERT_TRUE(r.Press("Options/Panel/Window/Layout"));
    ASSERT_TRUE(r.Shown(kEditor + "Controls"));
    EXPECT_FALSE(r.Shown("Options/Panel/Window")) << "the options window steps aside";
    ASSERT_TRUE(r.Press(kEditor + "Toolbar/Done"));
    EXPECT_TRUE(r.Shown("Options/Panel/Window")) << "and comes back when the editor closes";
    EXPECT_FALSE(mg::Preferences::HasKey(kKey)) << "nothing moved, nothing stored";
    ASSERT_TRUE(r.Press("Options/Panel/Window/Layout"));
    auto rect = [&](const std::string& name) {
        return UI().ScreenRect(*r.Object("SC_MainMenu", kEditor + name));
    };
    auto frames = [&] { r.Frames(1); };
    auto overlap = [](const mg::Rect& a, const mg::Rect& b) {
        return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
    };

    struct Case {
        const char* control;
        const char* onto;  // another control or a fixed button, or null for off the screen
        mg::Vector2 to;
    };
    const Case cases[] = {
        {"Controls/Interact", nullptr, {1400.f, -80.f}},
        {"Controls/Stick", nullptr, {-200.f, 900.f}},
        {"Controls/Lamp", "Controls/Interact", {0.f, 0.f}},
        {"Controls/FearWard", "Pinned/Options", {0.f, 0.f}},
        {"Controls/Lamp", "Toolbar", {0.f, 0.f}},
    };
    for (const Case& c : cases) {
        mg::Vector2 to = c.onto ? rect(c.onto).center() : c.to;
        Swipe(3, rect(c.control).center(), to, frames);
        mg::Rect now = rect(c.control);
        EXPECT_GE(now.x, -0.5f) << c.control;
        EXPECT_GE(now.y, -0.5f) << c.control;
        EXPECT_LE(now.x + now.width, 1280.5f) << c.control;
        EXPECT_LE(now.y + now.height, 720.5f) << c.control;
        if (c.onto) {
            EXPECT_FALSE(overlap(now, rect(c.onto))) << c.control << " onto " << c.onto;
        }
    }

    // Two fingers: one holds the ward, the other on the backdrop beside it spreads away.
    mg::Rect ward = rect("Controls/FearWard");
    mg::Vector2 hold = ward.center(), spread = ward.center() - mg::Vector2{150.f, 0.f};
    UI().PointerDown(4, hold);
    UI().PointerDown(5, spread);
    UI().PointerMove(5, spread - mg::Vector2{30.f, 0.f});
    r.Frames(1);
    UI().PointerUp(5, spread);
    UI().PointerUp(4, hold);
    EXPECT_NEAR(rect("Controls/FearWard").height, ward.height * 180.f / 150.f, 1.f) << "grown by the spread";

    // Nothing is stored until done; done stores the shape's layout.
    EXPECT_FALSE(mg::Preferences::HasKey(kKey));
    ASSERT_TRUE(r.Press(kEditor + "Toolbar/Done"));
    EXPECT_FALSE(r.Shown(kEditor + "Controls"));
    TouchLayout::Places stored = TouchLayout::Load({1280.f, 720.f});
    ASSERT_EQ(stored.size(), 4u);
    EXPECT_NEAR(stored["FearWard"].size * 720.f, ward.height * 180.f / 150.f, 1.f);
}

TEST(TouchLayout, AStoredLayoutReadsBackAndBadEntriesAreLeftOut) {
    TouchLayout::Places p = TouchLayout::Parse(
        "Stick=0.8594,0.2500,0.3333;Lamp=x,1,2;Ward=0.1,0.2,-1;=1,2,3;"
        "Interact=0.1589,0.2824,0.2500");
    ASSERT_EQ(p.size(), 2u);
    EXPECT_FLOAT_EQ(p["Stick"].centre.x, 0.8594f);
    EXPECT_FLOAT_EQ(p["Interact"].size, 0.25f);
    EXPECT_EQ(TouchLayout::Parse(TouchLayout::Format(p)).size(), 2u);
    EXPECT_EQ(TouchLayout::KeyFor({1280.f, 720.f}), "TouchLayout1.78");
    EXPECT_EQ(TouchLayout::KeyFor({2400.f, 1080.f}), "TouchLayout2.22");
    EXPECT_EQ(TouchLayout::KeyFor({1024.f, 768.f}), "TouchLayout1.33");
}

namespace {

// Each hint bubble that explains a movable control, and that control.
const std::vector<std::pair<std::string, std::string>> kHintsBesideControls = {
    {"Move", "Stick"}, {"Interact", "Interact"}, {"PickUp", "Interact"}, {"Hide", "Interact"}};

bool Overlap(const mg::Rect& a, const mg::Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

/// Pixels between two rectangles' nearest edges (0 when they touch or overlap).
float Apart(const mg::Rect& a, const mg::Rect& b) {
    float dx = std::max({0.f, b.x - (a.x + a.width), a.x - (b.x + b.width)});
    float dy = std::max({0.f, b.y - (a.y + a.height), a.y - (b.y + b.height)});
    return std::max(dx, dy);
}

/// The bubble's rectangle on a 1280 x 720 screen as the tutorial's template places it.
mg::Rect AuthoredHint(const std::string& name) {
    std::ifstream in(std::string(MAULGRIM_SOURCE_CONTENT) + "/templates/Tutorial.json");
    nlohmann::json t = nlohmann::json::parse(in);
    const float scale = 720.f / 1080.f;  // the tutorial's canvas is 1920 x 1080 units here
    for (const auto& child : t["children"]) {
        if (child["name"] != name) continue;
        for (const auto& c : child["components"]) {
            if (c["type"] != "RectTransform") continue;
            EXPECT_EQ(c["anchorMin"], c["anchorMax"]) << name;
            mg::Vector2 size{c["sizeDelta"][0], c["sizeDelta"][1]};
            mg::Vector2 centre =
                mg::Vector2{c["anchorMin"][0], c["anchorMin"][1]} * mg::Vector2{1920.f, 1080.f} +
                mg::Vector2{c["anchoredPosition"][0], c["anchoredPosition"][1]};
            return {(centre.x - size.x / 2) * scale, (centre.y - size.y / 2) * scale, size.x * scale,
                    size.y * scale};
        }
    }
    ADD_FAILURE() << "no hint " << name;
    return {};
}

}  // namespace

// The tutorial's hints point at the controls where the player put them: on the control's side
// toward the screen's middle, off it and on the screen, whatever the layout.
TEST(TouchLayout, TheTutorialsHintsStandBesideTheirControlsWhereverTheyAre) {
    struct Case {
        const char* what;
        const char* layout;  // empty: the authored one
    };
    const Case cases[] = {
        {"authored", ""},
        {"left-handed",
         "Stick=0.8594,0.2500,0.3333;Interact=0.1589,0.2824,0.2500;"
         "Lamp=0.3073,0.1620,0.1759;FearWard=0.0859,0.6019,0.1574"},
        {"a big stick high up, the button low by the edge",
         "Stick=0.8500,0.8500,0.4500;Interact=0.0300,0.0300,0.3000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TouchLayoutOwnDataFolder folder;
        TouchLayoutGameRun g(c.layout);
        const mg::Rect screen{0.f, 0.f, 1280.f, 720.f};
        for (const auto& [hint, control] : kHintsBesideControls) {
            SCOPED_TRACE(hint);
            mg::GameObject* bubble = g.Find("Tutorial/" + hint);
            ASSERT_NE(bubble, nullptr);
            bubble->SetActive(true);
            mg::Rect b = g.Drawn("Tutorial/" + hint), k = g.Drawn(kTouchLayoutPlay + control);
            if (!*c.layout) ExpectSameRect(b, AuthoredHint(hint), "where the template put it");
            EXPECT_FALSE(Overlap(b, k)) << "off its control";
            EXPECT_LT(Apart(b, k), 30.f) << "and next to it";
            EXPECT_TRUE(screen.Contains({b.x, b.y}) && screen.Contains({b.x + b.width, b.y + b.height}))
                << "on the screen";
            float inward = k.center().x < 640.f ? 1.f : -1.f;
            EXPECT_GT((b.center().x - k.center().x) * inward, 0.f) << "toward the screen's middle";
            bubble->SetActive(false);
        }
    }
}
