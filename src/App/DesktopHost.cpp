/*
 * Hosts the game in a desktop window. Start opens the window, builds the runtime, the input and
 * the two renderers, and loads the first scene; after it, one of Run, RunScript or RunReplay
 * drives the frames until the game ends or the window closes. Run polls input, advances the
 * runtime and draws; the other two leave the stepping to a script driver or a replay and show each
 * frame after it. Keys pass through KeyCommand, so a running recording keeps them. Start must have
 * succeeded before a loop is run, since the loops use the window and runtime without checking
 * them.
 */
#include "App/DesktopHost.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <thread>

#include "App/GameRecording.h"
#include "App/PlayScreenKeys.h"
#include "App/ReplayRunner.h"
#include "App/ScriptDriver.h"
#include "Platform/Core/Engine.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/LogConsole.h"
#include "Platform/Core/Time.h"
#include "Platform/Device/Device.h"
#include "Platform/Input/InputSystem.h"
#include "Platform/Rendering/GLUtil.h"
#include "Platform/Rendering/Renderer3D.h"
#include "Platform/Rendering/UIRenderer.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/UISystem.h"
#include "Platform/Video/FFmpegVideoSystem.h"
#include "Platform/Window/DesktopInput.h"
#include "Platform/Window/Window.h"

namespace {

// A frame longer than this (a stall, a breakpoint, dragging the window) is played as this long,
// so the game never leaps a whole second at once.
constexpr float kLongestFrame = 0.1f;
// Shader compiles and first texture uploads are not part of a measured frame rate.
constexpr std::uint64_t kWarmUpFrames = 10;

}  // namespace

bool DesktopOptions::ParseRenderScale(const char* text, float& out) {
    // strtod would skip leading blanks by itself, so they are refused here to hold the whole text
    // to one number.
    if (!text || !*text || std::isspace(static_cast<unsigned char>(text[0]))) return false;
    char* end = nullptr;
    errno = 0;
    double value = std::strtod(text, &end);
    // Each test catches another kind of bad text: errno an overflow such as 1e999, end == text no
    // number at all, *end a leftover as in 1.5x, and isfinite the words inf and nan, which strtod
    // accepts.
    if (errno != 0 || end == text || *end != '\0' || !std::isfinite(value)) return false;
    if (!(value > 0.0 && value <= mg::Renderer3D::kMaxResolutionScale)) return false;
    out = static_cast<float>(value);
    return true;
}

// The console is attached before anything else exists, so log lines from opening the window and
// starting the runtime reach the terminal.
DesktopHost::DesktopHost(DesktopOptions options) : _options(std::move(options)) {
    _console = std::make_unique<mg::LogConsole>([](const std::string& line) { std::cerr << line << "\n"; });
    _console->Attach();
    // The play screen's keys; a caller may set its own.
    _contextButton = PlayScreenKeys::ContextButton;
    _lampButton = PlayScreenKeys::LampButton;
    _taskButton = PlayScreenKeys::TaskButton;
    _back = PlayScreenKeys::Back;
}

// Works after a failed Start too, when some of the members are still null. The recording goes
// before the runtime because its destructor calls back into it, and the console goes last so a
// warning about a failed save is still printed.
DesktopHost::~DesktopHost() {
    // GL objects go before the context, the game before the window's input.
    if (_ui) _ui->ReleaseGL();
    _ui.reset();
    if (_scene) _scene->Release();
    _scene.reset();
    _recording.reset();
    _runtime.reset();
    _input.reset();
    _window.reset();
    _console.reset();
}

bool DesktopHost::Start(std::string* error) {
    mg::WindowOptions w;
    w.width = _options.width;
    w.height = _options.height;
    w.fullscreen = _options.fullscreen;
    // Counted runs measure the game, not the display's refresh.
    w.vsync = _options.frames == 0;
    std::string windowError;
    _window = mg::Window::Open(w, &windowError);
    if (!_window) {
        if (error) *error = windowError + " (use --headless on a machine without a display)";
        return false;
    }
    mg::Log::Info("Window: " + _window->Describe());

    RuntimeOptions runtime = _options.runtime;
    runtime.headless = false;
    // The game's screen is measured in drawable pixels, while the options give points; on a dense
    // display a 1280x720 window may have 2560x1440 of them.
    runtime.screenWidth = float(_window->drawableWidth());
    runtime.screenHeight = float(_window->drawableHeight());
    runtime.installHostSystems = [](mg::Engine& engine) {
        engine.AddSystem<mg::VideoSystem>(std::make_unique<mg::FFmpegVideoSystem>());
    };
    _soundOpenedAt = mg::Window::Now();
    _runtime = std::make_unique<GameRuntime>(std::move(runtime));

    _input = std::make_unique<mg::DesktopInput>();
    _input->OpenGamepads();
    mg::DesktopInput::Hooks hooks;
    hooks.quit = [this] { _quit = true; };
    hooks.resized = [this] { SyncScreenSize(); };
    hooks.toggleFullscreen = [this] { _window->SetFullscreen(!_window->fullscreen()); };
    hooks.context = [this] { KeyCommand("key:context", [this] { Press(_contextButton); }); };
    hooks.lamp = [this] { KeyCommand("key:lamp", [this] { Press(_lampButton); }); };
    hooks.tasks = [this] { KeyCommand("key:tasks", [this] { Press(_taskButton); }); };
    hooks.back = [this] {
        KeyCommand("key:back", [this] {
            if (_back) _back();
        });
    };
    _input->SetHooks(std::move(hooks));

    // The renderers are made only now because their GL objects need the window's context.
    _ui = std::make_unique<mg::UIRenderer>();
    _scene = std::make_unique<mg::Renderer3D>();
    if (_options.renderScale > 0.f) _scene->SetResolutionScale(_options.renderScale);
    _scene->Initialize();
    mg::Log::Info("3D view at " + std::to_string(_scene->resolutionScale()) + " of the window's resolution");
    SyncScreenSize();
    // Made before beforeStart and Start, so it takes the profile as it stands before the first
    // scene loads. ForNewRun may return null when the folder can't be made; the game then runs
    // unrecorded.
    if (_options.record) _recording = GameRecording::ForNewRun(*_runtime);
    if (_options.beforeStart) _options.beforeStart(*_runtime);
    if (!_runtime->Start(error)) return false;
    if (_recording) _recording->Started();
    return true;
}

// Asks the runtime for its recording instead of using _recording, so one that was set up
// elsewhere, for example in beforeStart, gets the key as well.
void DesktopHost::KeyCommand(const char* name, const std::function<void()>& run) {
    if (GameRecording* recording = _runtime ? _runtime->recording() : nullptr)
        recording->Command(name, run);
    else
        run();
}

// Passes the drawable's size to the interface, the recording and the input together, so that they
// agree on where a point lies. The look scale is the geometric mean of the two ratios: 1280x720
// gives sqrt(0.667 * 0.667) = 0.667, and 2560x720 gives sqrt(1.333 * 0.667) = 0.943.
void DesktopHost::SyncScreenSize() {
    if (!_window || !_runtime) return;
    int w = _window->drawableWidth(), h = _window->drawableHeight();
    if (auto* ui = _runtime->engine().GetSystem<mg::UISystem>()) ui->SetScreenSize({float(w), float(h)});
    if (GameRecording* recording = _runtime->recording())
        recording->recorder().NoteScreenSize({float(w), float(h)});
    _input->SetViewport(_window->pointWidth(), _window->pointHeight(), w, h);
    // The look area sits on a 1920x1080 canvas matched half by width, half by height.
    _input->SetLookScale(std::sqrt(float(w) / 1920.f * float(h) / 1080.f));
}

// The resolver is asked at every press, so no button pointer is kept between presses and a scene
// change can't leave a stale one here. An empty resolver, a null button or an inactive one makes
// the key do nothing.
void DesktopHost::Press(const std::function<mg::Button*()>& resolver) {
    if (!resolver) return;
    mg::Button* button = resolver();
    auto* ui = _runtime->engine().GetSystem<mg::UISystem>();
    if (button && ui && button->gameObject().activeInHierarchy()) ui->PressWidget(button->gameObject());
}

void DesktopHost::Render() {
    int w = _window->drawableWidth(), h = _window->drawableHeight();
    // Without its shaders the 3D view stays a dark clear, and the interface still works.
    if (_scene->initialized())
        _scene->Render(w, h);
    else
        mg::GLUtil::ClearScreen(w, h, 0.02f, 0.015f, 0.018f);
    if (auto* ui = _runtime->engine().GetSystem<mg::UISystem>()) _ui->Draw(*ui, w, h);
}

// Draws afresh and reads the pixels back before any swap, because the back buffer's content is
// undefined after one.
bool DesktopHost::Screenshot(const std::filesystem::path& file) {
    Render();
    int w = _window->drawableWidth(), h = _window->drawableHeight();
    bool ok = mg::GLUtil::WritePng(file, w, h, mg::GLUtil::ReadPixels(w, h));
    if (ok)
        mg::Log::Info("Screenshot: " + file.string() + " (" + std::to_string(w) + "x" + std::to_string(h) +
                      ")");
    return ok;
}

void DesktopHost::ShowFrame() {
    Render();
    _window->Swap();
}

// Prints nothing when no frame was measured, as in a run of ten frames or fewer, which is all
// warm-up. An average of 0.016 s is shown as 16 ms and 62.5 frames per second.
void DesktopHost::ReportFrameTime() const {
    if (!_options.reportFrameTime || !_framesRun) return;
    // A repeat count still held belongs before the report.
    _console->Flush();
    double avg = averageFrameTime();
    std::cerr << "maulgrim: " << _framesRun << " frames measured, average frame time " << avg * 1000.0
              << " ms (" << (avg > 0.0 ? 1.0 / avg : 0.0) << " frames per second) at "
              << _window->drawableWidth() << "x" << _window->drawableHeight() << "\n";
}

int DesktopHost::Run() {
    mg::Engine& engine = _runtime->engine();
    auto* input = engine.GetSystem<mg::InputSystem>();
    double last = mg::Window::Now();
    // There is no earlier frame before the first, so its input step assumes a sixtieth of a
    // second.
    float previous = 1.f / 60.f;
    for (std::uint64_t frame = 1; !_quit; ++frame) {
        double start = mg::Window::Now();
        float real = static_cast<float>(start - last);
        last = start;
        // The lower bound keeps the step above zero, which matters on the first frame, where
        // almost no time has passed since last was set. A stall of 2 s is played as 0.1 s. A fixed
        // frame time is used as given, without the clamp.
        float dt =
            _options.fixedFrameTime > 0.f ? _options.fixedFrameTime : std::clamp(real, 1e-4f, kLongestFrame);
        // Every frame, not only on resize events: a move to a screen of another density changes
        // the drawable without one.
        SyncScreenSize();
        if (input) {
            _input->Poll(*input);
            _input->BeforeFrame(*input, previous);
        }
        previous = dt;
        _runtime->Frame(dt);
        if (engine.failed()) {
            std::cerr << "maulgrim: " << engine.failure() << "\n";
            return 2;
        }
        // Frames count from 1, so with frames = 3 the third is the last, and it is still drawn
        // before the loop ends.
        bool last_frame = _options.frames > 0 && frame >= static_cast<std::uint64_t>(_options.frames);
        if (last_frame && !_options.screenshot.empty()) {
            if (!Screenshot(_options.screenshot)) return 2;
            // Screenshot has already drawn this frame, so only the swap is left.
            _window->Swap();
        } else {
            ShowFrame();
        }
        // Frame 11 is the first one measured, so a run of 60 frames averages 50. The time covers
        // input, game, drawing and swap, and leaves out the wait for the next loop.
        if (frame > kWarmUpFrames) {
            _frameSeconds += mg::Window::Now() - start;
            ++_framesRun;
        }
        if (last_frame || engine.quitRequested() || mg::Device::quitRequested()) break;
    }
    ReportFrameTime();
    return 0;
}

// The driver owns the loop here; the window gets its turn through the after-frame callback. Input
// is therefore polled after a frame and acts on the next one.
int DesktopHost::RunScript(std::istream& in, std::ostream& out) {
    // The driver's stream keeps every log line; the console would only echo it.
    _console->Flush();
    _console->Detach();
    ScriptDriver driver(*_runtime, out);
    driver.AddCommand("screenshot", [this, &driver](const nlohmann::json& command) {
        if (!command.contains("file") || !command["file"].is_string()) {
            driver.Error("screenshot needs a \"file\"");
            return;
        }
        std::string file = command["file"].get<std::string>();
        bool ok = Screenshot(file);
        driver.Result("screenshot", {{"file", file}, {"ok", ok}});
    });
    auto* input = _runtime->engine().GetSystem<mg::InputSystem>();
    const double start = mg::Window::Now();
    std::uint64_t paced = 0;
    if (_options.realTime)
        driver.Emit({{"type", "realtime"}, {"soundSecondsBeforeFirstFrame", start - _soundOpenedAt}});
    // Each frame the script runs shows in the window, and the window stays responsive.
    _runtime->SetAfterFrame([this, input, start, &paced, &driver] {
        if (input) _input->Poll(*input);
        // Closing the window only sets _quit, which the driver doesn't see, so it is passed on to
        // the engine as a request to quit.
        if (_quit) _runtime->engine().RequestQuit();
        ShowFrame();
        if (!_options.realTime) return;
        // Frame n+1 begins n frame lengths after the first, never sooner; a slow frame is not
        // made up for by skipping, so a recording only ever stretches.
        const double due = start + double(++paced) * driver.frameTime();
        // Due times count from the start and not from the last frame: at 1/60 s a frame, the third
        // is due 0.05 s after it. Late frames skip the sleep until the schedule is caught up.
        const double now = mg::Window::Now();
        if (now < due) std::this_thread::sleep_for(std::chrono::duration<double>(due - now));
    });
    int code = driver.Run(in);
    // The callback holds references to paced and driver, locals of this method, so it must be gone
    // before they are.
    _runtime->SetAfterFrame(nullptr);
    _console->Attach();
    return code;
}

// Steps the replay frame by frame through a driver that writes the JSON lines. The loop ends when
// the replay is done, the window is closed or the engine fails.
int DesktopHost::RunReplay(ReplayRunner& replay, std::ostream& out) {
    _console->Flush();
    _console->Detach();
    ScriptDriver driver(*_runtime, out);
    // Replaces the command with an empty one, so a replayed script that took pictures writes no
    // files.
    driver.AddCommand("screenshot", [](const nlohmann::json&) {});
    driver.Emit({{"type", "replay"}, {"event", "start"}, {"frames", replay.replay().frames.size()}});
    const double start = mg::Window::Now();
    double due = start;
    while (!replay.done() && !_quit && !_runtime->engine().failed()) {
        _input->PollForQuit();
        replay.Step(*_runtime, driver);
        ShowFrame();
        // At the pace it was played: the next frame waits for the time this one lasted.
        due += mg::Time::unscaledDeltaTime();
        const double now = mg::Window::Now();
        if (now < due) std::this_thread::sleep_for(std::chrono::duration<double>(due - now));
    }
    // An engine failure gives 2 and skips Finish; a replay cut short by closing the window still
    // goes through Finish, which supplies the exit code.
    int code = _runtime->engine().failed() ? 2 : replay.Finish(driver);
    if (_runtime->engine().failed()) driver.Error(_runtime->engine().failure());
    _console->Attach();
    return code;
}
