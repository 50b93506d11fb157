#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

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

    TouchLayoutGameRun() {
        RuntimeOptions o;
        o.startScene = "SC_Game";
        runtime = std::make_unique<GameRuntime>(o);
        std::string error;
        EXPECT_TRUE(runtime->Start(&error)) << error;
        Frames(3);
        for (int i = 0; i < 900 && GameActions::Instance() && GameActions::Instance()->PlayerDriven(); ++i)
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
