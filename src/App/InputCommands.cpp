/*
 * Registers script commands that feed made-up axis values and touches into the running input
 * system. Each handler reads its arguments, looks up the current systems, feeds the input and
 * answers through the driver. `touch` and `drag` also run frames themselves, so their result is
 * written after the game has seen the gesture, while `axis` takes effect in whatever frames run
 * later. The handlers keep a reference to the driver, which therefore has to outlive them.
 */
#include "App/InputCommands.h"

#include <cmath>

#include "App/ScriptDriver.h"
#include "Platform/Core/Engine.h"
#include "Platform/Input/InputSystem.h"
#include "Platform/Input/TouchDragArea.h"
#include "Platform/SceneData/FieldVisitor.h"
#include "Platform/UI/UISystem.h"

using nlohmann::json;

namespace {

// Fingers of their own, so a script never collides with a finger the host holds down.
constexpr int kTapFinger = 1000;
constexpr int kDragFinger = 1001;
const char* const kScriptSource = "script";

// Reports the error itself, so a caller that gets null just returns.
mg::InputSystem* InputOrError(ScriptDriver& driver) {
    mg::InputSystem* input = mg::InputSystem::Current();
    if (!input) driver.Error("no input system is running");
    return input;
}

}  // namespace

void InstallInputCommands(ScriptDriver& driver) {
    driver.AddCommand("axis", [&driver](const json& c) {
        std::string name = c.at("name").get<std::string>();
        float value = c.at("value").get<float>();
        if (!std::isfinite(value)) return driver.Error("\"value\" must be a finite number");
        mg::InputSystem* input = InputOrError(driver);
        if (!input) return;
        input->SetAxisSource(name, kScriptSource, value);
        driver.Result("axis", {{"name", name}, {"value", value}});
    });

    driver.AddCommand("touch", [&driver](const json& c) {
        mg::Vector2 p{c.at("x").get<float>(), c.at("y").get<float>()};
        mg::InputSystem* input = InputOrError(driver);
        if (!input) return;
        // What lies under the point is looked up before the frame runs, because the tap may close
        // or destroy the very widget it hits.
        bool overWidget = input->IsPointerOverWidget(p);
        mg::UISystem* ui = mg::UISystem::Current();
        mg::Component* handler = ui ? ui->HandlerAt(p) : nullptr;
        json target = handler ? json(mg::ObjectPathOf(handler->gameObject())) : json(nullptr);
        input->FeedTouch(kTapFinger, mg::TouchPhase::Began, p);
        // Both phases go in before a single frame runs, so the game gets press and release
        // together.
        input->FeedTouch(kTapFinger, mg::TouchPhase::Ended, p);
        driver.RunFrames(1);
        driver.Result("touch", {{"x", p.x}, {"y", p.y}, {"overWidget", overWidget}, {"target", target}});
    });

    driver.AddCommand("drag", [&driver](const json& c) {
        mg::Vector2 d{c.at("dx").get<float>(), c.at("dy").get<float>()};
        int frames = c.value("frames", 1);
        // The loop divides by `frames`, and with zero it would leave the finger down without ever
        // lifting it.
        if (frames < 1) return driver.Error("\"frames\" must be at least 1");
        mg::InputSystem* input = InputOrError(driver);
        if (!input) return;
        mg::Engine* engine = mg::Engine::Current();
        mg::UISystem* ui = mg::UISystem::Current();
        auto* area = engine ? engine->FindFirst<mg::TouchDragArea>() : nullptr;
        if (!area || !ui) return driver.Error("no active touch-drag area to drag on");
        mg::Vector2 start = ui->ScreenRect(area->gameObject()).center();
        // Path and `reached` are taken now, since the frames below may destroy the area; the
        // pointer isn't used after this.
        std::string path = mg::ObjectPathOf(area->gameObject());
        bool reached = ui->HandlerAt(start) == area;  // false when a widget covers its centre
        input->FeedTouch(kDragFinger, mg::TouchPhase::Began, start);
        // Each point is worked out from the start, not from the last point, so rounding doesn't
        // add up and the last one lands on the full offset. With dx 90 over 3 frames the finger is
        // at +30, +60 and +90. The first frame carries both Began and the first Moved.
        for (int i = 1; i <= frames; ++i) {
            mg::Vector2 at = start + d * (static_cast<float>(i) / static_cast<float>(frames));
            input->FeedTouch(kDragFinger, mg::TouchPhase::Moved, at);
            // The finger lifts in the last frame, so the drag takes exactly N frames.
            if (i == frames) input->FeedTouch(kDragFinger, mg::TouchPhase::Ended, at);
            driver.RunFrames(1);
        }
        driver.Result("drag",
                      {{"dx", d.x}, {"dy", d.y}, {"frames", frames}, {"area", path}, {"reached", reached}});
    });
}
