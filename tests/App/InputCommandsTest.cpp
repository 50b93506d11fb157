/*
 * Drives the axis, touch and drag commands through a ScriptDriver and checks what reaches the
 * game, on a small touch-control scene held in memory. ScriptedControls loads that scene, adds an
 * InputProbe and counts clicks on the lamp button. A command goes in as JSON text, the runtime's
 * frames call the probe's Update, and each test compares the driver's reply with what the probe
 * and the button saw.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "App/GameRuntime.h"
#include "App/ScriptDriver.h"
#include "Platform/Input/Input.h"
#include "Platform/Input/TouchControlsScene.h"
#include "Platform/SceneData/MemorySceneSource.h"
#include "Platform/UI/Button.h"

using nlohmann::json;

namespace {

// Records what game code sees of the input in its own Update.
class InputProbe : public mg::Component {
    MG_COMPONENT(InputProbe)
public:
    float lookX = 0.f, lookY = 0.f;
    int lookFrames = 0;
    int worldTaps = 0;
    mg::Vector2 tapAt{0.f};
    // Sums the look axes over the frames and counts those in which either was non-zero, so a test
    // can check both the total movement and how many frames it was spread over.
    void Update() override {
        float h = mg::Input::GetAxis("H"), y = mg::Input::GetAxis("Y");
        lookX += h;
        lookY += y;
        if (h != 0.f || y != 0.f) ++lookFrames;
        if (mg::Input::GetMouseButtonDown(0)) {
            ++worldTaps;
            tapAt = mg::Input::mousePosition();
        }
    }
};

// The click handler captures this, so the object must stay where it was built. The subscription is
// declared last and is therefore destroyed before the runtime that holds the button.
struct ScriptedControls {
    // The lambda is called on the spot, because the options must be filled in before the runtime
    // is constructed.
    GameRuntime runtime{[] {
        RuntimeOptions o;
        o.memoryPreferences = true;
        return o;
    }()};
    std::ostringstream out;
    ScriptDriver driver{runtime, out};
    InputProbe* probe = nullptr;
    int lampClicks = 0;
    mg::Subscription lamp;

    ScriptedControls() {
        auto source = std::make_unique<mg::MemorySceneSource>();
        source->Add("Controls", mgtest::TouchControlsScene(0.5f));
        // The source has to be in place before the load, which looks the scene up by the name it
        // was added under.
        runtime.engine().scenes().SetSource(std::move(source));
        mg::Scene* scene = runtime.engine().scenes().LoadSceneImmediate("Controls");
        EXPECT_NE(scene, nullptr) << runtime.engine().failure();
        probe = runtime.engine().CreateGameObject("Probe")->AddComponent<InputProbe>();
        auto* button = runtime.engine().FindFirst<mg::Button>();
        lamp = button->onClick.Subscribe([this] { ++lampClicks; });
    }
    // Dumps the command to text first, so it takes the same parsing path as a script line.
    json Do(const json& command) {
        out.str("");
        driver.Execute(command.dump());
        return driver.lastResult();
    }
};

}  // namespace

TEST(InputCommands, AxisIsHeldUntilChanged) {
    ScriptedControls s;
    EXPECT_EQ(s.Do({{"cmd", "axis"}, {"name", "Vertical"}, {"value", 0.8}})["type"], "result");
    // No axis command is sent during these 30 frames, so the value read afterwards shows that the
    // axis holds by itself.
    s.Do({{"cmd", "frames"}, {"n", 30}});
    EXPECT_FLOAT_EQ(mg::Input::GetAxis("Vertical"), 0.8f);
    s.Do({{"cmd", "axis"}, {"name", "Vertical"}, {"value", 0}});
    s.Do({{"cmd", "frames"}, {"n", 1}});
    EXPECT_EQ(mg::Input::GetAxis("Vertical"), 0.f);
    EXPECT_EQ(s.Do({{"cmd", "axis"}, {"name", "Vertical"}})["type"], "error");
}

TEST(InputCommands, TouchTapsWidgetsAndTheWorldAlike) {
    ScriptedControls s;
    json r = s.Do({{"cmd", "touch"}, {"x", 100}, {"y", 650}});
    EXPECT_EQ(r["overWidget"], true);
    EXPECT_EQ(r["target"], "Controls:Canvas/Lamp");
    EXPECT_EQ(s.lampClicks, 1);
    EXPECT_EQ(s.probe->worldTaps, 0);

    // No frames command follows, yet the probe has counted the tap by the next checks: the touch
    // command runs the frames it needs itself.
    r = s.Do({{"cmd", "touch"}, {"x", 400}, {"y", 300}});
    EXPECT_EQ(r["overWidget"], false);
    EXPECT_TRUE(r["target"].is_null());
    EXPECT_EQ(s.lampClicks, 1);
    EXPECT_EQ(s.probe->worldTaps, 1);
    EXPECT_EQ(s.probe->tapAt, mg::Vector2(400.f, 300.f));
}

TEST(InputCommands, DragRunsItsFramesOnTheLookArea) {
    ScriptedControls s;
    json r = s.Do({{"cmd", "drag"}, {"dx", 120}, {"dy", -40}, {"frames", 4}});
    EXPECT_EQ(r["type"], "result");
    EXPECT_EQ(r["area"], "Controls:Canvas/Look");
    EXPECT_EQ(r["reached"], true);
    EXPECT_EQ(s.probe->lookFrames, 4);
    // The whole drag arrives scaled by the look area's sensitivity: 120 * 0.5 = 60 across and -40
    // * 0.5 = -20 down, summed over the 4 frames.
    EXPECT_NEAR(s.probe->lookX, 60.f, 1e-3f);  // sensitivity 0.5
    EXPECT_NEAR(s.probe->lookY, -20.f, 1e-3f);
    // Three more frames leave the count at 4, so the look stops with the drag and no finger stays
    // down.
    s.Do({{"cmd", "frames"}, {"n", 3}});
    EXPECT_EQ(s.probe->lookFrames, 4);
    EXPECT_EQ(mg::Input::touchCount(), 0);
    EXPECT_EQ(s.Do({{"cmd", "drag"}, {"dx", 1}, {"dy", 1}, {"frames", 0}})["type"], "error");
}
