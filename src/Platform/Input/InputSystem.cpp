/*
 * Turns raw finger, axis and button feeds into one consistent picture per frame. Finger events
 * wait in a queue until BeginFrame applies them in order, and the widgets they reach may feed axes
 * and buttons in turn. Deltas and button edges are therefore promoted from pending to current
 * after the queue has run. Held axis values and button sources skip that step and are readable as
 * soon as they are set.
 */
#include "Platform/Input/InputSystem.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "Platform/Core/Engine.h"
#include "Platform/UI/UISystem.h"

namespace mg {
namespace {

bool Finished(TouchPhase p) {
    return p == TouchPhase::Ended || p == TouchPhase::Canceled;
}

// A cancelled press is released far off screen, so that no widget takes it for a click.
const Vector2 kNowhere{-1e6f, -1e6f};

}  // namespace

InputSystem* InputSystem::Current() {
    return Engine::Current() ? Engine::Current()->GetSystem<InputSystem>() : nullptr;
}

// With no current engine a feed counts as made between frames and is recorded.
void InputSystem::Capture(InputEvent event) {
    Engine* engine = Engine::Current();
    if (_capture && !(engine && engine->inFrame())) _capture->push_back(std::move(event));
}

bool InputSystem::Feed(const InputEvent& e) {
    switch (e.kind) {
        case InputEvent::Kind::Touch:
            FeedTouch(e.finger, e.phase, e.position);
            return true;
        case InputEvent::Kind::AxisSource:
            SetAxisSource(e.name, e.source, e.value);
            return true;
        case InputEvent::Kind::AxisDelta:
            AddAxisDelta(e.name, e.value);
            return true;
        case InputEvent::Kind::Button:
            SetButton(e.name, e.source, e.held);
            return true;
        case InputEvent::Kind::Command:
        case InputEvent::Kind::ScreenSize:
            return false;
    }
    return false;
}

void InputSystem::FeedTouch(int fingerId, TouchPhase phase, const Vector2& position) {
    if (phase == TouchPhase::Stationary) return;  // derived, never fed
    if (_capture) {
        InputEvent e;
        e.kind = InputEvent::Kind::Touch;
        e.finger = fingerId;
        e.phase = phase;
        e.position = position;
        Capture(std::move(e));
    }
    _queue.push_back({fingerId, phase, position});
}

void InputSystem::SetAxisSource(const std::string& axis, const std::string& source, float value) {
    // A NaN or infinite value becomes 0 and so releases the source; doing it before the capture
    // keeps the recording equal to what was applied.
    if (!std::isfinite(value)) value = 0.f;
    if (_capture) {
        InputEvent e;
        e.kind = InputEvent::Kind::AxisSource;
        e.name = axis;
        e.source = source;
        e.value = value;
        Capture(std::move(e));
    }
    auto& sources = _held[axis];
    if (value == 0.f)
        sources.erase(source);
    else
        sources[source] = value;
}

void InputSystem::AddAxisDelta(const std::string& axis, float delta) {
    if (!std::isfinite(delta)) return;
    if (_capture) {
        InputEvent e;
        e.kind = InputEvent::Kind::AxisDelta;
        e.name = axis;
        e.value = delta;
        Capture(std::move(e));
    }
    _pendingDeltas[axis] += delta;
}

void InputSystem::SetButton(const std::string& button, const std::string& source, bool held) {
    if (_capture) {
        InputEvent e;
        e.kind = InputEvent::Kind::Button;
        e.name = button;
        e.source = source;
        e.held = held;
        Capture(std::move(e));
    }
    // Edges come from the set of sources going from empty to filled or back, so a second source on
    // a held button makes none. They are latched: a press and release between two frames sets both
    // flags, and the next frame reports down and up although GetButton is already false.
    Button& b = _buttons[button];
    bool was = !b.sources.empty();
    if (held)
        b.sources.insert(source);
    else
        b.sources.erase(source);
    bool is = !b.sources.empty();
    if (is && !was) b.pendingDown = true;
    if (was && !is) b.pendingUp = true;
}

float InputSystem::GetAxis(const std::string& axis) const {
    // Sources of 0.5 and -0.8 with a delta of 0.1 give -0.8 + 0.1 = -0.7. On equal magnitudes the
    // source first in name order wins, and the sum is not clamped.
    float held = 0.f;
    if (auto it = _held.find(axis); it != _held.end())
        for (auto& [source, value] : it->second)
            if (std::abs(value) > std::abs(held)) held = value;
    auto d = _frameDeltas.find(axis);
    return held + (d == _frameDeltas.end() ? 0.f : d->second);
}

bool InputSystem::GetButton(const std::string& button) const {
    auto it = _buttons.find(button);
    return it != _buttons.end() && !it->second.sources.empty();
}

bool InputSystem::GetButtonDown(const std::string& button) const {
    auto it = _buttons.find(button);
    return it != _buttons.end() && it->second.down;
}

bool InputSystem::GetButtonUp(const std::string& button) const {
    auto it = _buttons.find(button);
    return it != _buttons.end() && it->second.up;
}

bool InputSystem::worldTouchHeld() const {
    return std::any_of(_world.begin(), _world.end(), [](const Touch& t) { return !Finished(t.phase); });
}

bool InputSystem::IsPointerOverWidget(const Vector2& screenPoint) const {
    UISystem* ui = UISystem::Current();
    return ui && ui->IsPointerOverWidget(screenPoint);
}

Touch* InputSystem::LiveTouch(int fingerId) {
    // An ended touch stays listed until the next BeginFrame, so a finger may have a finished entry
    // beside its live one. The pointer is good until _touches changes.
    for (auto& t : _touches)
        if (t.fingerId == fingerId && !Finished(t.phase)) return &t;
    return nullptr;
}

void InputSystem::Apply(const Fed& fed) {
    UISystem* ui = UISystem::Current();
    if (fed.phase == TouchPhase::Began) {
        // A finger cannot go down twice; a host that lost an up gets a clean cancel first.
        if (LiveTouch(fed.fingerId)) Apply({fed.fingerId, TouchPhase::Canceled, fed.position});
        Touch t;
        t.fingerId = fed.fingerId;
        t.position = fed.position;
        t.phase = TouchPhase::Began;
        // Decided once, at the press: a finger that slides off a widget, or onto one, keeps its
        // owner until it lifts.
        t.overWidget = IsPointerOverWidget(fed.position);
        _touches.push_back(t);
        if (!t.overWidget) {
            _worldBegan = true;
            _newestWorldFinger = t.fingerId;
            _worldPosition = t.position;
        }
        if (ui) ui->PointerDown(fed.fingerId, fed.position);
        return;
    }
    Touch* t = LiveTouch(fed.fingerId);
    // A move or release without a live press is dropped.
    if (!t) return;
    // Summed because one frame may apply several moves: 10 to 14 to 20 gives 4 + 6 = 10.
    t->deltaPosition += fed.position - t->position;
    t->position = fed.position;
    bool world = !t->overWidget;
    if (world && t->fingerId == _newestWorldFinger) _worldPosition = t->position;
    if (fed.phase == TouchPhase::Moved) {
        // A finger that goes down and moves in one frame still reads as Began, so the press is not
        // lost.
        if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
        if (ui) ui->PointerMove(fed.fingerId, fed.position);
        return;
    }
    // An end does replace Began; for a world tap within one frame _worldBegan still tells of the
    // press.
    t->phase = fed.phase;
    if (world) _worldEnded = true;
    if (ui) ui->PointerUp(fed.fingerId, fed.phase == TouchPhase::Ended ? fed.position : kNowhere);
}

void InputSystem::BeginFrame() {
    std::erase_if(_touches, [](const Touch& t) { return Finished(t.phase); });
    for (auto& t : _touches) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = Vector2{0.f};
    }
    _worldBegan = _worldEnded = false;

    std::vector<Fed> queue;
    // Swapped out first, so a touch fed while these are applied waits for the next frame instead
    // of growing the vector being walked.
    queue.swap(_queue);
    for (const Fed& fed : queue)
        Apply(fed);

    // Deltas fed before this point (by the touches above or between frames) belong to this frame.
    _frameDeltas.swap(_pendingDeltas);
    // After the swap this holds the previous frame's deltas, which have had their one frame.
    _pendingDeltas.clear();
    for (auto& [name, b] : _buttons) {
        b.down = std::exchange(b.pendingDown, false);
        b.up = std::exchange(b.pendingUp, false);
    }

    _world.clear();
    for (const Touch& t : _touches)
        if (!t.overWidget) _world.push_back(t);
}

void InstallInput(Engine& engine) {
    if (!engine.GetSystem<InputSystem>()) engine.AddSystem(std::make_unique<InputSystem>());
}

}  // namespace mg
