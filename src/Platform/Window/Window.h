#pragma once

#include <memory>
#include <string>

struct SDL_Window;

namespace mg {

struct WindowOptions {
    std::string title = "Maulgrim";
    /// Window size in screen points (pixels on a plain display). [Limits: > 0]
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    /// Wait for the display's refresh on swap; off for measuring frame times.
    bool vsync = true;
};

/// The desktop window with its GL context: OpenGL ES 3.0 where the driver offers it (Mesa
/// does), else desktop OpenGL 3.3 core. Resizable and high-DPI aware: the drawable size in
/// pixels may be larger than the window size in points.
class Window {
public:
    /// Opens the window and makes its context current. Null with the reason in `error`.
    static std::unique_ptr<Window> Open(const WindowOptions& options, std::string* error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    /// The framebuffer in pixels: what the renderer and the interface lay out for.
    int drawableWidth() const;
    int drawableHeight() const;
    /// The window in points: what mouse events are measured in.
    int pointWidth() const;
    int pointHeight() const;
    /// True for an OpenGL ES context, false for desktop OpenGL core.
    bool es() const { return _es; }
    /// "OpenGL ES 3.2 Mesa 22.3.6 (llvmpipe ...)" and the like, for the log.
    std::string Describe() const;

    bool fullscreen() const { return _fullscreen; }
    void SetFullscreen(bool fullscreen);
    void Swap();
    /// Seconds on a monotonic clock.
    static double Now();

private:
    Window() = default;

    SDL_Window* _window = nullptr;
    void* _context = nullptr;
    bool _es = true;
    bool _fullscreen = false;
};

}  // namespace mg
