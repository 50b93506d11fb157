#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>

#include "App/GameRuntime.h"

namespace mg {
class Button;
class DesktopInput;
class LogConsole;
class Renderer3D;
class UIRenderer;
class Window;
}  // namespace mg

class ScriptDriver;
class ReplayRunner;
class GameRecording;

struct DesktopOptions {
    RuntimeOptions runtime;
    /// Window size in points. [Limits: > 0]
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    /// Stop after this many frames (0: run until the window closes).
    int frames = 0;
    /// With `frames`: write a PNG of the last frame here.
    std::filesystem::path screenshot;
    /// Advance the game by this many seconds a frame instead of real time (reproducible
    /// screenshots); 0 runs on the real clock.
    float fixedFrameTime = 0.f;
    /// Print the average frame time on exit (frame-rate measurements).
    bool reportFrameTime = false;
    /// Share of the window's resolution the 3D view is drawn at; 0 leaves the renderer's own
    /// choice (half on a software GL). [Limits: 0 or (0, 2]]
    float renderScale = 0.f;
    /// A script's frames wait for the wall clock, so the sound a run plays lasts as long as the
    /// game time it covers (loudness recordings).
    bool realTime = false;
    /// Record the run into the replay folder.
    bool record = false;
    /// Runs after the runtime exists and before its first scene loads (a recording starts here,
    /// a replay restores its profile).
    std::function<void(GameRuntime&)> beforeStart;

    /// Reads a render scale as the command line gives it: the whole text one finite number
    /// above 0 and at most the renderer's largest scale (2). False leaves `out` alone.
    static bool ParseRenderScale(const char* text, float& out);
};

/// The game in a window: SDL events in, the engine's frame, the 3D view, the interface, swap.
/// The same game code as headless; only the input, the picture, the sound and the video decoder
/// are the desktop's.
class DesktopHost {
public:
    explicit DesktopHost(DesktopOptions options);
    ~DesktopHost();
    DesktopHost(const DesktopHost&) = delete;
    DesktopHost& operator=(const DesktopHost&) = delete;

    /// Opens the window and starts the game. False with the reason in `error`.
    bool Start(std::string* error);
    /// The main loop: until the window closes, the game quits or `frames` have run. Returns the
    /// process exit code.
    int Run();
    /// Runs driver commands (as headless) with the window showing each frame; adds the
    /// {"cmd":"screenshot","file":F} command. Returns the process exit code.
    int RunScript(std::istream& in, std::ostream& out);
    /// Plays a replay in the window at its recorded pace, the window's own input left out; JSON
    /// lines as headless. Returns the process exit code.
    int RunReplay(ReplayRunner& replay, std::ostream& out);

    /// E (or the pad's X) presses the button this returns, through the same hit test a touch
    /// uses, so a hidden or covered button is not pressed. Null: nothing to press.
    void SetContextButtonResolver(std::function<mg::Button*()> resolver) {
        _contextButton = std::move(resolver);
    }
    /// L (or the pad's Y) and Tab (or the pad's Back) press these the same way.
    void SetLampButtonResolver(std::function<mg::Button*()> resolver) { _lampButton = std::move(resolver); }
    void SetTaskButtonResolver(std::function<mg::Button*()> resolver) { _taskButton = std::move(resolver); }
    /// Escape (or the pad's B / Start): back out of the open window or open the options.
    void SetBackHandler(std::function<void()> handler) { _back = std::move(handler); }

    /// Draws the current state (3D view, then the interface) without swapping.
    void Render();
    /// Draws the current state and writes it as a PNG.
    bool Screenshot(const std::filesystem::path& file);

    GameRuntime& runtime() { return *_runtime; }
    /// Frames run and their average wall-clock time, seconds.
    std::uint64_t framesRun() const { return _framesRun; }
    double averageFrameTime() const { return _framesRun ? _frameSeconds / double(_framesRun) : 0.0; }

private:
    void SyncScreenSize();
    void Press(const std::function<mg::Button*()>& resolver);
    /// A key's own action, kept as a command when the run is recorded.
    void KeyCommand(const char* name, const std::function<void()>& run);
    void ShowFrame();
    void ReportFrameTime() const;

    DesktopOptions _options;
    // Log lines for a person at the terminal; a script's stream takes its place while it runs.
    std::unique_ptr<mg::LogConsole> _console;
    std::unique_ptr<mg::Window> _window;
    std::unique_ptr<GameRuntime> _runtime;
    std::unique_ptr<GameRecording> _recording;
    std::unique_ptr<mg::DesktopInput> _input;
    std::unique_ptr<mg::UIRenderer> _ui;
    std::unique_ptr<mg::Renderer3D> _scene;
    std::function<mg::Button*()> _contextButton;
    std::function<mg::Button*()> _lampButton;
    std::function<mg::Button*()> _taskButton;
    std::function<void()> _back;
    bool _quit = false;
    std::uint64_t _framesRun = 0;
    double _frameSeconds = 0.0;
    // Just before the sound device opens: where a recording of the output starts.
    double _soundOpenedAt = 0.0;
};
