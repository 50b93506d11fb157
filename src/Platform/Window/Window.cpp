/*
 * Opens an SDL window with an OpenGL context and wraps the size queries, fullscreen switch, buffer
 * swap and clock around it. Open tries up to two context kinds in turn and keeps the first that
 * works. The resulting flavour is stored in the window and passed to GLUtil. A window that failed
 * halfway is cleaned up by the same destructor as a working one, so each handle is either valid or
 * null.
 */
#include "Platform/Window/Window.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>

#include "Platform/Rendering/GLUtil.h"

namespace mg {
namespace {

// SDL reads these attributes when the window and context are created, so this must run before
// both. The reset stops values from an earlier attempt leaking into the next.
void RequestContext(bool es) {
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                        es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, es ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
}

}  // namespace

std::unique_ptr<Window> Window::Open(const WindowOptions& options, std::string* error) {
    if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        if (error) *error = std::string("no display: ") + SDL_GetError();
        return nullptr;
    }
    std::unique_ptr<Window> w(new Window());
    w->_fullscreen = options.fullscreen;
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;

    // ES first, as on the phones; desktop core where the driver has no ES. MAULGRIM_GL=core
    // forces the fallback so that it can be tried on a machine that has both.
    const char* forced = std::getenv("MAULGRIM_GL");
    // Only the exact value "core" skips ES; an unset variable or any other text leaves both
    // attempts in place.
    bool tryEs = !(forced && std::strcmp(forced, "core") == 0);
    std::string reasons;
    for (bool es : {true, false}) {
        if (es && !tryEs) continue;
        RequestContext(es);
        w->_window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                      options.width, options.height, flags);
        if (!w->_window) {
            reasons += std::string(es ? " ES 3.0: " : " GL 3.3 core: ") + SDL_GetError();
            continue;
        }
        w->_context = SDL_GL_CreateContext(w->_window);
        if (w->_context) {
            w->_es = es;
            break;
        }
        reasons += std::string(es ? " ES 3.0: " : " GL 3.3 core: ") + SDL_GetError();
        // The window goes too, since it was created for this attempt's attributes. Nulling the
        // handle keeps the destructor from destroying it twice if the last attempt also fails.
        SDL_DestroyWindow(w->_window);
        w->_window = nullptr;
    }
    if (!w->_context) {
        if (error) *error = "no OpenGL context:" + reasons;
        return nullptr;
    }
    SDL_GL_MakeCurrent(w->_window, w->_context);
    // Xvfb and some drivers cannot wait for the refresh; the game runs unthrottled there.
    SDL_GL_SetSwapInterval(options.vsync ? 1 : 0);
    GLUtil::SetContextIsES(w->_es);
    return w;
}

// The context is deleted before the window it was made for. SDL_WasInit(0) returns a mask of all
// running subsystems, so SDL shuts down completely only when nothing else, such as a gamepad
// layer, still uses it.
Window::~Window() {
    if (_context) SDL_GL_DeleteContext(_context);
    if (_window) SDL_DestroyWindow(_window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    if (SDL_WasInit(0) == 0) SDL_Quit();
}

int Window::drawableWidth() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(_window, &w, &h);
    return w;
}

int Window::drawableHeight() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(_window, &w, &h);
    return h;
}

int Window::pointWidth() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(_window, &w, &h);
    return w;
}

int Window::pointHeight() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(_window, &w, &h);
    return h;
}

std::string Window::Describe() const {
    // glGetString gives null on failure, and building a std::string from null is undefined, hence
    // the "?".
    auto text = [](GLenum name) {
        const GLubyte* s = glGetString(name);
        return s ? std::string(reinterpret_cast<const char*>(s)) : std::string("?");
    };
    return text(GL_VERSION) + " (" + text(GL_RENDERER) + ")";
}

void Window::SetFullscreen(bool fullscreen) {
    if (fullscreen == _fullscreen) return;
    // The flag changes only on success, so after a refused switch the same request is tried again
    // instead of being dropped by the check above.
    if (SDL_SetWindowFullscreen(_window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0)
        _fullscreen = fullscreen;
}

void Window::Swap() {
    SDL_GL_SwapWindow(_window);
}

double Window::Now() {
    // The counter's frequency is fixed while the system runs, so it is read once. Only differences
    // between two results mean anything, as the counter's starting point is arbitrary.
    static const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    return static_cast<double>(SDL_GetPerformanceCounter()) / frequency;
}

}  // namespace mg
