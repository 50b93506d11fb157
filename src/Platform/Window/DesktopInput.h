#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <set>

union SDL_Event;
struct _SDL_GameController;

namespace mg {

class InputSystem;

/// Turns the desktop's events into the phone's input: the mouse and every finger on a touch
/// screen are touches; W/A/S/D and the arrows (Shift for a full push, which is running) and a
/// gamepad's left stick feed "Horizontal"/"Vertical"; the mouse with the right button held and
/// the right stick feed the look axes "H"/"Y"; Space and the gamepad's A are "Jump". E, Escape,
/// L, Tab, the window closing and resizes go to the host through hooks.
class DesktopInput {
public:
    struct Hooks {
        /// E or the gamepad's X: press the context button.
        std::function<void()> context;
        /// Escape, the gamepad's B or Start: back out of a window or open the options.
        std::function<void()> back;
        /// L or the gamepad's Y: switch the lamp.
        std::function<void()> lamp;
        /// Tab or the gamepad's Back: open the task list.
        std::function<void()> tasks;
        /// The window is closing.
        std::function<void()> quit;
        /// F11 or Alt+Enter.
        std::function<void()> toggleFullscreen;
        /// The window changed size; the host reads the new sizes.
        std::function<void()> resized;
    };

    DesktopInput();
    ~DesktopInput();
    DesktopInput(const DesktopInput&) = delete;
    DesktopInput& operator=(const DesktopInput&) = delete;

    /// Starts the gamepad layer and opens pads already plugged in; says once when there is none,
    /// and routes Device::Vibrate to the pad's rumble.
    void OpenGamepads();
    void SetHooks(Hooks hooks) { _hooks = std::move(hooks); }
    /// Window size in points and framebuffer size in pixels, for turning event positions into
    /// screen pixels with the origin at the bottom-left.
    void SetViewport(int pointWidth, int pointHeight, int pixelWidth, int pixelHeight);
    /// Screen pixels per unit of the look axes (the interface's canvas scale), so a mouse drag
    /// turns the view as far as the same drag of a finger on the look area.
    void SetLookScale(float pixelsPerUnit) { _lookScale = pixelsPerUnit > 0.f ? pixelsPerUnit : 1.f; }

    /// Drains SDL's queue into `input`.
    void Poll(InputSystem& input);
    /// One event.
    void Handle(const SDL_Event& event, InputSystem& input);
    /// Drains SDL's queue feeding nothing: only the window closing (or Escape) reaches the quit
    /// hook. For a replay, whose input is the recording's.
    void PollForQuit();
    /// Before each frame: held sticks turn the view by an amount per second.
    void BeforeFrame(InputSystem& input, float frameTime);

    /// Sticks inside this are read as centred. [Limits: 0..1]
    static constexpr float kDeadZone = 0.2f;
    /// The mouse is finger 0; touch-screen fingers are numbered from 1.
    static constexpr int kMouseFinger = 0;

private:
    void UpdateKeyAxes(InputSystem& input);
    void Rumble(float seconds, float strength);
    float ToPixelsX(float points) const { return points * _pixelRatioX; }
    float ToPixelsY(float points) const { return (static_cast<float>(_pointHeight) - points) * _pixelRatioY; }

    Hooks _hooks;
    int _pointWidth = 1280, _pointHeight = 720;
    int _pixelWidth = 1280, _pixelHeight = 720;
    float _pixelRatioX = 1.f, _pixelRatioY = 1.f;
    float _lookScale = 1.f;
    float _frameTime = 1.f / 60.f;
    std::set<int> _keys;  // SDL key codes held
    bool _mouseDown = false;
    bool _looking = false;
    std::map<std::int64_t, int> _fingers;  // SDL finger id to ours
    std::map<std::int32_t, _SDL_GameController*> _pads;
    float _rightX = 0.f, _rightY = 0.f;
    bool _gamepadsOpened = false;
    bool _warnedNoRumble = false;
};

}  // namespace mg
