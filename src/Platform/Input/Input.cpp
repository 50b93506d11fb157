/*
 * Forwards input queries to the current InputSystem, looked up anew on each call through System().
 * Without one they give neutral results: axes at zero, buttons released, no touches. Mouse queries
 * are answered from the world touch, so they follow the same state as the touch calls.
 */
#include "Platform/Input/Input.h"

#include "Platform/Core/Assert.h"
#include "Platform/Core/Log.h"
#include "Platform/Input/InputSystem.h"

namespace mg {
namespace {

InputSystem* System() {
    InputSystem* s = InputSystem::Current();
    // One report per process, since input is typically read every frame; it is not repeated if a
    // system appears and goes away again.
    static bool reported = false;
    if (!s && !reported) {
        reported = true;
        Log::Error("Input read without an input system; it reads as released");
    }
    return s;
}

}  // namespace

float Input::GetAxis(const std::string& name) {
    InputSystem* s = System();
    return s ? s->GetAxis(name) : 0.f;
}

bool Input::GetButton(const std::string& name) {
    InputSystem* s = System();
    return s && s->GetButton(name);
}

bool Input::GetButtonDown(const std::string& name) {
    InputSystem* s = System();
    return s && s->GetButtonDown(name);
}

bool Input::GetButtonUp(const std::string& name) {
    InputSystem* s = System();
    return s && s->GetButtonUp(name);
}

int Input::touchCount() {
    InputSystem* s = System();
    return s ? static_cast<int>(s->worldTouches().size()) : 0;
}

Touch Input::GetTouch(int index) {
    InputSystem* s = System();
    // Callers count with touchCount() first; asking past it is a bug, not something a player does.
    const int count = s ? static_cast<int>(s->worldTouches().size()) : 0;
    // Without a system the count is 0, so no index passes and `s` is not dereferenced below. A
    // failed check yields a default Touch.
    if (!MG_ASSERT(index >= 0 && index < count,
                   "Input::GetTouch: no touch " + std::to_string(index) + " of " + std::to_string(count)))
        return {};
    return s->worldTouches()[static_cast<std::size_t>(index)];
}

bool Input::GetMouseButtonDown(int button) {
    InputSystem* s = System();
    // Only button 0 maps to the touch; other buttons read as not pressed.
    return button == 0 && s && s->worldTouchBegan();
}

bool Input::GetMouseButton(int button) {
    InputSystem* s = System();
    return button == 0 && s && s->worldTouchHeld();
}

bool Input::GetMouseButtonUp(int button) {
    InputSystem* s = System();
    return button == 0 && s && s->worldTouchEnded();
}

Vector2 Input::mousePosition() {
    InputSystem* s = System();
    // The origin is also a real position, so this value alone does not tell that no system is
    // there.
    return s ? s->worldTouchPosition() : Vector2{0.f};
}

bool Input::IsPointerOverWidget(const Vector2& screenPoint) {
    InputSystem* s = System();
    return s && s->IsPointerOverWidget(screenPoint);
}

}  // namespace mg
