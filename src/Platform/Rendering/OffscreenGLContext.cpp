/*
 * Opens an OpenGL ES 3 context without a window and draws into a framebuffer object instead of a
 * surface. Create runs Open, which tries two kinds of EGL display, and then CreateFramebuffer,
 * which needs the context Open left current. ReadPixels and the destructor go through MakeCurrent
 * first, because GL calls act on whichever context the calling thread has current.
 */
#include "Platform/Rendering/OffscreenGLContext.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <cstdio>

#include "Platform/Rendering/GLUtil.h"

namespace mg {

namespace {

// eglGetError reports on the latest EGL call of this thread and resets it, so this must run right
// after the failure and before any cleanup call.
std::string EglError(const char* what) {
    char code[16];
    std::snprintf(code, sizeof code, "0x%04x", static_cast<unsigned>(eglGetError()));
    return std::string(what) + " failed (EGL error " + code + ")";
}

}  // namespace

std::unique_ptr<OffscreenGLContext> OffscreenGLContext::Create(int width, int height, std::string* error) {
    // The constructor is private, which rules out make_unique. If a later step fails, the
    // destructor releases whatever had been set up by then.
    std::unique_ptr<OffscreenGLContext> c(new OffscreenGLContext());
    c->_width = width;
    c->_height = height;
    std::string why;
    if (width <= 0 || height <= 0) {
        why = "the size must be positive";
    } else if (c->Open(why) && c->CreateFramebuffer(why)) {
        return c;
    }
    if (error) *error = why;
    return nullptr;
}

// Members are set only once an attempt has fully succeeded. A failed attempt releases its own
// objects and adds its reason to `tried`, so the final error explains both attempts.
bool OffscreenGLContext::Open(std::string& error) {
    const EGLint contextAttribs[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0, EGL_NONE};
    // An extension function, so it is looked up at run time and may be missing.
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    std::string tried;
    // Surfaceless needs no X server at all; the pbuffer path covers EGLs without it.
    for (int attempt = 0; attempt < 2; ++attempt) {
        bool surfaceless = attempt == 0;
        EGLDisplay display = EGL_NO_DISPLAY;
        if (surfaceless) {
            if (!getPlatformDisplay) {
                tried += "surfaceless: no eglGetPlatformDisplayEXT; ";
                continue;
            }
            display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        } else {
            display = eglGetDisplay(EGL_DEFAULT_DISPLAY);
        }
        const char* label = surfaceless ? "surfaceless: " : "pbuffer: ";
        if (display == EGL_NO_DISPLAY) {
            tried += std::string(label) + "no display; ";
            continue;
        }
        EGLint major = 0, minor = 0;
        if (!eglInitialize(display, &major, &minor)) {
            tried += label + EglError("eglInitialize") + "; ";
            continue;
        }
        // Chooses which kind of context eglCreateContext makes on this thread, so it has to come
        // before that call.
        eglBindAPI(EGL_OPENGL_ES_API);
        // A surface type of 0 asks for nothing, so any configuration matches. Leaving the
        // attribute out would ask for window support, EGL's default. The colour sizes are
        // minimums.
        const EGLint configAttribs[] = {EGL_SURFACE_TYPE,
                                        surfaceless ? 0 : EGL_PBUFFER_BIT,
                                        EGL_RENDERABLE_TYPE,
                                        EGL_OPENGL_ES3_BIT,
                                        EGL_RED_SIZE,
                                        8,
                                        EGL_GREEN_SIZE,
                                        8,
                                        EGL_BLUE_SIZE,
                                        8,
                                        EGL_NONE};
        EGLConfig config = nullptr;
        EGLint count = 0;
        if (!eglChooseConfig(display, configAttribs, &config, 1, &count) || count < 1) {
            tried += std::string(label) + "no OpenGL ES 3 configuration; ";
            eglTerminate(display);
            continue;
        }
        EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttribs);
        if (context == EGL_NO_CONTEXT) {
            tried += label + EglError("eglCreateContext") + "; ";
            eglTerminate(display);
            continue;
        }
        EGLSurface surface = EGL_NO_SURFACE;
        if (!surfaceless) {
            // One pixel is enough: drawing goes to the framebuffer object, and this surface only
            // gives eglMakeCurrent something to bind.
            const EGLint pbufferAttribs[] = {EGL_WIDTH, 1, EGL_HEIGHT, 1, EGL_NONE};
            surface = eglCreatePbufferSurface(display, config, pbufferAttribs);
            if (surface == EGL_NO_SURFACE) {
                tried += label + EglError("eglCreatePbufferSurface") + "; ";
                eglDestroyContext(display, context);
                eglTerminate(display);
                continue;
            }
        }
        // On the surfaceless path `surface` is still EGL_NO_SURFACE, which works only where the
        // driver allows a context without one.
        if (!eglMakeCurrent(display, surface, surface, context)) {
            tried += label + EglError("eglMakeCurrent") + "; ";
            if (surface != EGL_NO_SURFACE) eglDestroySurface(display, surface);
            eglDestroyContext(display, context);
            eglTerminate(display);
            continue;
        }
        _display = display;
        _context = context;
        _surface = surface;
        GLUtil::SetContextIsES(true);
        // Needs a current context, so it comes after eglMakeCurrent.
        const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
        _description =
            std::string(surfaceless ? "surfaceless" : "pbuffer") + ", " + (renderer ? renderer : "?");
        return true;
    }
    error = "no offscreen OpenGL ES 3 context: " + tried;
    return false;
}

// Leaves the new framebuffer bound with a viewport covering it, so drawing can start straight
// away. On failure the names stay in the members for the destructor to delete.
bool OffscreenGLContext::CreateFramebuffer(std::string& error) {
    glGenFramebuffers(1, &_fbo);
    glGenRenderbuffers(1, &_color);
    glGenRenderbuffers(1, &_depth);
    glBindRenderbuffer(GL_RENDERBUFFER, _color);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, _width, _height);
    glBindRenderbuffer(GL_RENDERBUFFER, _depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, _width, _height);
    glBindFramebuffer(GL_FRAMEBUFFER, _fbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, _color);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, _depth);
    // Also catches a size beyond the driver's limit: the storage calls then allocate nothing and
    // the attachments are incomplete.
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        error = "the offscreen framebuffer is incomplete";
        return false;
    }
    glViewport(0, 0, _width, _height);
    return true;
}

bool OffscreenGLContext::MakeCurrent() {
    if (!_context) return false;
    auto surface = static_cast<EGLSurface>(_surface);
    if (!eglMakeCurrent(static_cast<EGLDisplay>(_display), surface, surface,
                        static_cast<EGLContext>(_context)))
        return false;
    // Other code may have bound its own framebuffer or changed the viewport, so both are set again
    // on each call.
    glBindFramebuffer(GL_FRAMEBUFFER, _fbo);
    glViewport(0, 0, _width, _height);
    return true;
}

// Empty when the context cannot be made current. Leaves this context current and its framebuffer
// bound.
std::vector<std::uint8_t> OffscreenGLContext::ReadPixels() {
    if (!MakeCurrent()) return {};
    glFinish();
    return GLUtil::ReadPixels(_width, _height);
}

OffscreenGLContext::~OffscreenGLContext() {
    // Open never succeeded, so nothing is held.
    if (!_display) return;
    auto display = static_cast<EGLDisplay>(_display);
    // GL names belong to their context, so they can be deleted only while it is current. If that
    // fails they are left to go with the context.
    if (_context && MakeCurrent()) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        if (_fbo) glDeleteFramebuffers(1, &_fbo);
        if (_color) glDeleteRenderbuffers(1, &_color);
        if (_depth) glDeleteRenderbuffers(1, &_depth);
    }
    // A context that is still current is only marked for deletion, so it is released first. The
    // thread then has no current context, and any other one used on it must be made current again.
    eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (_surface) eglDestroySurface(display, static_cast<EGLSurface>(_surface));
    if (_context) eglDestroyContext(display, static_cast<EGLContext>(_context));
    // Terminating would pull the display from under any other context opened on it in this
    // process (EGL displays are shared); the driver cleans up at exit.
}

}  // namespace mg
