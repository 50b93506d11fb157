#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "Platform/Core/EngineSystem.h"
#include "Platform/Core/Math.h"
#include "Platform/Input/InputEvent.h"
#include "Platform/Input/Touch.h"

namespace mg {

class Engine;

/// The frame's input: virtual axes and buttons, and the fingers on the screen. Hosts feed it
/// between frames; at the start of each frame it applies what they fed, hands every touch to the
/// interface and keeps the ones that did not land on a widget for the world.
class InputSystem : public EngineSystem {
public:
    static InputSystem* Current();

    // Feeding (hosts, tools, widgets).

    /// Queues a finger event (Began, Moved, Ended or Canceled, screen pixels, origin bottom-left);
    /// it takes effect at the start of the next frame, in the order fed.
    void FeedTouch(int fingerId, TouchPhase phase, const Vector2& position);
    /// Holds `value` on `axis` for `source` (a key, a gamepad stick, a widget) until changed; 0
    /// releases it. When several sources hold an axis, the largest magnitude wins.
    void SetAxisSource(const std::string& axis, const std::string& source, float value);
    /// Adds to the axis for one frame only (drags): the next frame sees it, the one after does not.
    void AddAxisDelta(const std::string& axis, float delta);
    /// Holds or releases a virtual button for one source; the button is down while any source holds it.
    void SetButton(const std::string& button, const std::string& source, bool held);

    /// While set, every feed made between frames (a host's) is also appended to `sink`, in order;
    /// what widgets feed during a frame is left out, since the same touches make it again. Null
    /// stops it. The sink must outlive the capture.
    void SetCapture(std::vector<InputEvent>* sink) { _capture = sink; }
    /// Feeds a captured event again, as the host first did; false (and nothing fed) for the kinds a
    /// host handles itself.
    bool Feed(const InputEvent& event);

    // Reading (game code reads through mg::Input).

    /// The strongest held source plus this frame's deltas; 0 for an axis nobody feeds.
    float GetAxis(const std::string& axis) const;
    bool GetButton(const std::string& button) const;
    /// Pressed / released since the previous frame.
    bool GetButtonDown(const std::string& button) const;
    bool GetButtonUp(const std::string& button) const;

    /// This frame's touches that began off the widgets, oldest first; ended ones are listed for
    /// the frame they end in.
    const std::vector<Touch>& worldTouches() const { return _world; }
    /// Every touch of this frame, widgets' included (tools and tests).
    const std::vector<Touch>& allTouches() const { return _touches; }
    /// A world touch began / ended this frame; one is down now.
    bool worldTouchBegan() const { return _worldBegan; }
    bool worldTouchEnded() const { return _worldEnded; }
    bool worldTouchHeld() const;
    /// Where the newest world touch is (or was last seen).
    Vector2 worldTouchPosition() const { return _worldPosition; }
    /// A press at this point would land on a widget.
    bool IsPointerOverWidget(const Vector2& screenPoint) const;

    void BeginFrame() override;

private:
    struct Fed {
        int fingerId;
        TouchPhase phase;
        Vector2 position;
    };
    struct Button {
        std::set<std::string> sources;
        bool pendingDown = false, pendingUp = false;
        bool down = false, up = false;
    };

    void Apply(const Fed& fed);
    void Capture(InputEvent event);
    Touch* LiveTouch(int fingerId);

    std::vector<Fed> _queue;
    std::vector<Touch> _touches;
    std::vector<Touch> _world;
    bool _worldBegan = false;
    bool _worldEnded = false;
    int _newestWorldFinger = -1;
    Vector2 _worldPosition{0.f};
    std::map<std::string, std::map<std::string, float>> _held;
    std::map<std::string, float> _pendingDeltas;
    std::map<std::string, float> _frameDeltas;
    std::map<std::string, Button> _buttons;
    std::vector<InputEvent>* _capture = nullptr;
};

/// Adds the input system to an engine (once).
void InstallInput(Engine& engine);

}  // namespace mg
