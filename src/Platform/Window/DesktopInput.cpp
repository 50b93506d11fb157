/*
 * Translates SDL events into axes, buttons and touches of the input system, and into calls of the
 * host's hooks. Poll empties the event queue through Handle, while BeforeFrame adds the look
 * movement of a held right stick, since SDL reports a stick only when it moves. Keyboard and
 * gamepad report under separate source names. Pointer positions depend on the sizes given to
 * SetViewport, so it has to be called whenever the window changes size.
 */
#include "Platform/Window/DesktopInput.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "Platform/Core/Log.h"
#include "Platform/Device/Device.h"
#include "Platform/Input/InputSystem.h"

namespace mg {
namespace {

const char* kKeyboard = "keyboard";
const char* kGamepad = "gamepad";
// Look-axis units a frame at a full push of the right stick: about a half turn a second.
constexpr float kStickLook = 12.f;
// The frame length that mouse look is scaled to, whatever the real frame rate.
constexpr float kMouseReferenceFrameTime = 1.f / 60.f;

// The lowest raw value, -32768, would come out slightly below -1, hence the clamp. With a dead
// zone of 0.2, a push of 0.6 gives (0.6 - 0.2) / 0.8 = 0.5, and a full push still gives 1.
float Stick(Sint16 raw) {
    float v = std::clamp(static_cast<float>(raw) / 32767.f, -1.f, 1.f);
    if (std::abs(v) < DesktopInput::kDeadZone) return 0.f;
    // Rescaled past the dead zone, so a gentle push starts from zero rather than jumping to 0.2.
    return std::copysign((std::abs(v) - DesktopInput::kDeadZone) / (1.f - DesktopInput::kDeadZone), v);
}

}  // namespace

DesktopInput::DesktopInput() = default;

// Pads are closed while the subsystem is still up. The vibration handler holds a pointer to this
// object, so it must be taken back before the object goes.
DesktopInput::~DesktopInput() {
    for (auto& [id, pad] : _pads)
        SDL_GameControllerClose(pad);
    if (_gamepadsOpened) {
        Device::SetVibrationHandler(nullptr);
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
}

// A second call does nothing once the subsystem is up. After a failure the flag stays false, so a
// later call tries again.
void DesktopInput::OpenGamepads() {
    if (_gamepadsOpened) return;
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        Log::Warning(std::string("Input: no gamepad support (") + SDL_GetError() + "); vibration is off");
        return;
    }
    _gamepadsOpened = true;
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (!SDL_IsGameController(i)) continue;
        // Stored under the instance id, which stays with a pad while it is connected and is what
        // the removal event carries. The loop's i is only a position in the device list.
        if (SDL_GameController* pad = SDL_GameControllerOpen(i))
            _pads[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad))] = pad;
    }
    if (_pads.empty()) Log::Warning("Input: no gamepad connected; vibration is off until one is plugged in");
    Device::SetVibrationHandler([this](float seconds, float strength) { Rumble(seconds, strength); });
}

// Only the first pad that can rumble is used. Strength is expected from 0 to 1: 0.5 becomes level
// 32767 on both motors, and 0.25 seconds becomes 250 ms.
void DesktopInput::Rumble(float seconds, float strength) {
    const auto level = static_cast<Uint16>(strength * 0xFFFF);
    const auto ms = static_cast<Uint32>(seconds * 1000.f);
    for (auto& [id, pad] : _pads) {
        if (SDL_GameControllerHasRumble(pad)) {
            SDL_GameControllerRumble(pad, level, level, ms);
            return;
        }
    }
    if (!_pads.empty() && !_warnedNoRumble) {
        _warnedNoRumble = true;
        Log::Warning("Device: the gamepad cannot rumble; vibration is off");
    }
}

// Sizes are raised to at least 1 so that the ratios never divide by zero. On a high-density
// display, 1280 points over 2560 pixels give a ratio of 2.
void DesktopInput::SetViewport(int pointWidth, int pointHeight, int pixelWidth, int pixelHeight) {
    _pointWidth = std::max(pointWidth, 1);
    _pointHeight = std::max(pointHeight, 1);
    _pixelWidth = std::max(pixelWidth, 1);
    _pixelHeight = std::max(pixelHeight, 1);
    _pixelRatioX = static_cast<float>(_pixelWidth) / static_cast<float>(_pointWidth);
    _pixelRatioY = static_cast<float>(_pixelHeight) / static_cast<float>(_pointHeight);
}

void DesktopInput::Poll(InputSystem& input) {
    SDL_Event e;
    while (SDL_PollEvent(&e))
        Handle(e, input);
}

// A reduced pump for times when no input system is fed: Escape quits here instead of going back,
// and other events are taken off the queue and dropped.
void DesktopInput::PollForQuit() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        const bool escape = e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_ESCAPE;
        if ((e.type == SDL_QUIT || escape) && _hooks.quit) _hooks.quit();
    }
}

// Works from the whole set of held keys, not from the key that changed, so releasing one of two
// keys for the same direction keeps the push. D alone gives 0.5, D with Shift gives 1, and A and D
// together cancel to 0.
void DesktopInput::UpdateKeyAxes(InputSystem& input) {
    auto held = [&](std::initializer_list<int> keys) {
        return std::any_of(keys.begin(), keys.end(), [&](int k) { return _keys.count(k) > 0; });
    };
    // Walking is half a push, running a full one, as on the on-screen stick.
    float push = held({SDLK_LSHIFT, SDLK_RSHIFT}) ? 1.f : 0.5f;
    float h = (held({SDLK_d, SDLK_RIGHT}) ? push : 0.f) - (held({SDLK_a, SDLK_LEFT}) ? push : 0.f);
    float v = (held({SDLK_w, SDLK_UP}) ? push : 0.f) - (held({SDLK_s, SDLK_DOWN}) ? push : 0.f);
    input.SetAxisSource("Horizontal", kKeyboard, h);
    input.SetAxisSource("Vertical", kKeyboard, v);
}

void DesktopInput::Handle(const SDL_Event& e, InputSystem& input) {
    auto call = [](const std::function<void()>& f) {
        if (f) f();
    };
    switch (e.type) {
        case SDL_QUIT:
            call(_hooks.quit);
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED)
                call(_hooks.resized);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            bool down = e.type == SDL_KEYDOWN;
            int key = e.key.keysym.sym;
            if (down)
                _keys.insert(key);
            else
                _keys.erase(key);
            // Has to follow the change to _keys above, as it reads that set.
            UpdateKeyAxes(input);
            if (key == SDLK_SPACE) input.SetButton("Jump", kKeyboard, down);
            // The hooks below fire once a press, so releases and auto-repeat stop here. Jump is
            // handled earlier because it needs the release too.
            if (!down || e.key.repeat) break;
            if (key == SDLK_e) call(_hooks.context);
            if (key == SDLK_ESCAPE) call(_hooks.back);
            if (key == SDLK_l) call(_hooks.lamp);
            if (key == SDLK_TAB) call(_hooks.tasks);
            if (key == SDLK_F11 || (key == SDLK_RETURN && (e.key.keysym.mod & KMOD_ALT)))
                call(_hooks.toggleFullscreen);
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID) break;  // the finger itself comes as a touch
            bool down = e.type == SDL_MOUSEBUTTONDOWN;
            Vector2 p{ToPixelsX(float(e.button.x)), ToPixelsY(float(e.button.y))};
            // Acting only on a change keeps touches paired: a press seen twice begins no second
            // touch, and a release without a press ends none.
            if (e.button.button == SDL_BUTTON_LEFT && down != _mouseDown) {
                _mouseDown = down;
                input.FeedTouch(kMouseFinger, down ? TouchPhase::Began : TouchPhase::Ended, p);
            } else if (e.button.button == SDL_BUTTON_RIGHT) {
                _looking = down;
            }
            break;
        }
        case SDL_MOUSEMOTION: {
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            // A mouse moved with no button held is not a touch, so it is not fed as one.
            if (_mouseDown)
                input.FeedTouch(kMouseFinger, TouchPhase::Moved,
                                {ToPixelsX(float(e.motion.x)), ToPixelsY(float(e.motion.y))});
            if (_looking) {
                // As the look area does: canvas units, as if moved in a 1/60 s frame.
                float perFrame = _frameTime > 0.f ? kMouseReferenceFrameTime / _frameTime : 1.f;
                // A frame of 1/30 s gives a factor of 0.5 and one of 1/120 s a factor of 2, so the
                // same hand speed yields the same amount per frame at any frame rate.
                input.AddAxisDelta("H", float(e.motion.xrel) * _pixelRatioX / _lookScale * perFrame);
                // Negated because SDL's y grows downwards while looking up is positive.
                input.AddAxisDelta("Y", -float(e.motion.yrel) * _pixelRatioY / _lookScale * perFrame);
            }
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // SDL gives finger positions from 0 to 1, measured from the top left. The flip puts
            // zero at the bottom, so 0.25 on a height of 1000 becomes 750.
            Vector2 p{e.tfinger.x * float(_pixelWidth), (1.f - e.tfinger.y) * float(_pixelHeight)};
            auto it = _fingers.find(e.tfinger.fingerId);
            if (e.type == SDL_FINGERDOWN) {
                if (it == _fingers.end()) {
                    // The lowest free number, so ids stay small like a phone's.
                    int id = 1;
                    // With fingers 1 and 3 down, a new one gets 2.
                    while (std::any_of(_fingers.begin(), _fingers.end(),
                                       [&](auto& f) { return f.second == id; }))
                        ++id;
                    it = _fingers.emplace(e.tfinger.fingerId, id).first;
                }
                input.FeedTouch(it->second, TouchPhase::Began, p);
            } else if (it != _fingers.end()) {
                input.FeedTouch(it->second, e.type == SDL_FINGERUP ? TouchPhase::Ended : TouchPhase::Moved,
                                p);
                // Erased only after the end has been fed, as the number is read from this entry.
                // That frees the number for the next finger.
                if (e.type == SDL_FINGERUP) _fingers.erase(it);
            }
            break;
        }
        case SDL_CONTROLLERDEVICEADDED:
            if (_gamepadsOpened)
                if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which))
                    _pads[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad))] = pad;
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            // On removal the event carries the instance id, which is the map's key. When a pad is
            // added, the same field is a device index.
            if (auto it = _pads.find(e.cdevice.which); it != _pads.end()) {
                SDL_GameControllerClose(it->second);
                _pads.erase(it);
                // Clears the state the pad last reported, or a stick pushed while it was unplugged
                // would keep the player walking or turning.
                input.SetAxisSource("Horizontal", kGamepad, 0.f);
                input.SetAxisSource("Vertical", kGamepad, 0.f);
                input.SetButton("Jump", kGamepad, false);
                _rightX = _rightY = 0.f;
            }
            break;
        case SDL_CONTROLLERAXISMOTION: {
            float v = Stick(e.caxis.value);
            switch (e.caxis.axis) {
                case SDL_CONTROLLER_AXIS_LEFTX:
                    input.SetAxisSource("Horizontal", kGamepad, v);
                    break;
                case SDL_CONTROLLER_AXIS_LEFTY:
                    input.SetAxisSource("Vertical", kGamepad, -v);  // the pad's y grows downwards
                    break;
                case SDL_CONTROLLER_AXIS_RIGHTX:
                    // Only remembered here. BeforeFrame turns it into movement each frame, even
                    // while the stick is held still and sends no events.
                    _rightX = v;
                    break;
                case SDL_CONTROLLER_AXIS_RIGHTY:
                    _rightY = -v;
                    break;
                default:
                    break;
            }
            break;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            // Jump follows both press and release. The hooks act on the press alone.
            bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
            switch (e.cbutton.button) {
                case SDL_CONTROLLER_BUTTON_A:
                    input.SetButton("Jump", kGamepad, down);
                    break;
                case SDL_CONTROLLER_BUTTON_X:
                    if (down) call(_hooks.context);
                    break;
                case SDL_CONTROLLER_BUTTON_B:
                case SDL_CONTROLLER_BUTTON_START:
                    if (down) call(_hooks.back);
                    break;
                case SDL_CONTROLLER_BUTTON_Y:
                    if (down) call(_hooks.lamp);
                    break;
                case SDL_CONTROLLER_BUTTON_BACK:
                    if (down) call(_hooks.tasks);
                    break;
                default:
                    break;
            }
            break;
        }
        default:
            break;
    }
}

// Call it once a frame, since each call adds a full step: a half push of the right stick adds 6
// units. The stored frame time scales the mouse movement handled after this call.
void DesktopInput::BeforeFrame(InputSystem& input, float frameTime) {
    _frameTime = frameTime;
    if (_rightX != 0.f) input.AddAxisDelta("H", _rightX * kStickLook);
    if (_rightY != 0.f) input.AddAxisDelta("Y", _rightY * kStickLook);
}

}  // namespace mg
