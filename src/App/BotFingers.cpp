/*
 * Turns the bot's intentions into axis values, touches and a button on the current input system.
 * Stick and jump are held states, sent on only when they change. The look finger lives across
 * frames: successive Drag calls land it, move it and lift it, while a tap begins and ends within
 * one call. The input system is looked up afresh for each action, and nothing is sent without one.
 */
#include "App/BotFingers.h"

#include "Platform/Core/Engine.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Input/InputSystem.h"
#include "Platform/Input/TouchDragArea.h"
#include "Platform/UI/UISystem.h"

namespace {
// Fingers of its own, apart from a host's and a script's.
constexpr int kTapFinger = 2000;
constexpr int kLookFinger = 2001;
const char* const kStickSource = "autoplay";
// A thumb that has slid this far lifts and starts again, as on a phone's glass.
constexpr float kLookTravel = 160.f;
}  // namespace

mg::InputSystem* BotFingers::Input() const {
    return mg::InputSystem::Current();
}

// Without an input system the early return leaves _h and _v alone, so the same call still sends
// its values once a system exists.
void BotFingers::Stick(float horizontal, float vertical) {
    mg::InputSystem* input = Input();
    if (!input) return;
    if (horizontal != _h) input->SetAxisSource("Horizontal", kStickSource, horizontal);
    if (vertical != _v) input->SetAxisSource("Vertical", kStickSource, vertical);
    _h = horizontal;
    _v = vertical;
}

bool BotFingers::Drag(float dx, float dy) {
    mg::InputSystem* input = Input();
    mg::Engine* engine = mg::Engine::Current();
    mg::UISystem* ui = mg::UISystem::Current();
    auto* area = engine ? engine->FindFirst<mg::TouchDragArea>() : nullptr;
    if (!input || !ui || !area) {
        _lookDown = false;
        return false;
    }
    // A lift takes this whole call and a landing the next, so the dx and dy of both are dropped:
    // at 165 pixels from the start it lifts, then lands at the centre, and only the third call
    // moves.
    if (_lookDown && (glm::length(_lookAt - _lookStart) > kLookTravel || !area->held())) {
        LiftLook();
        return true;
    }
    if (!_lookDown) {
        _lookStart = _lookAt = ui->ScreenRect(area->gameObject()).center();
        input->FeedTouch(kLookFinger, mg::TouchPhase::Began, _lookAt);
        _lookDown = true;
        return true;
    }
    if (dx == 0.f && dy == 0.f) return true;
    _lookAt = _lookAt + mg::Vector2{dx, dy};
    input->FeedTouch(kLookFinger, mg::TouchPhase::Moved, _lookAt);
    return true;
}

void BotFingers::LiftLook() {
    if (!_lookDown) return;
    if (mg::InputSystem* input = Input()) input->FeedTouch(kLookFinger, mg::TouchPhase::Ended, _lookAt);
    _lookDown = false;
}

void BotFingers::Tap(const mg::Vector2& point) {
    mg::InputSystem* input = Input();
    if (!input) return;
    input->FeedTouch(kTapFinger, mg::TouchPhase::Began, point);
    input->FeedTouch(kTapFinger, mg::TouchPhase::Ended, point);
}

bool BotFingers::TapWidget(const mg::GameObject& widget) {
    mg::UISystem* ui = mg::UISystem::Current();
    if (!ui || !widget.activeInHierarchy()) return false;
    mg::Vector2 at = ui->ScreenRect(widget).center();
    mg::Component* handler = ui->HandlerAt(at);
    // A cover over the centre, or a handler on a parent or child object, counts as a miss and
    // sends no touch.
    if (!handler || &handler->gameObject() != &widget) return false;
    Tap(at);
    return true;
}

void BotFingers::Jump(bool held) {
    mg::InputSystem* input = Input();
    if (!input || held == _jump) return;
    input->SetButton("Jump", kStickSource, held);
    _jump = held;
}

void BotFingers::ReleaseAll() {
    ReleaseStick();
    LiftLook();
    Jump(false);
}
