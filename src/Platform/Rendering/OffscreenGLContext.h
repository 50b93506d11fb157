#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace mg {

/// An OpenGL ES 3 context without a window (EGL: Mesa's surfaceless platform, else a pbuffer
/// on the default display) with a framebuffer of a fixed size bound for drawing. Tests and
/// tools render into it and read the pixels back.
class OffscreenGLContext {
public:
    /// Null with the reason in `error` when the machine offers no such context.
    static std::unique_ptr<OffscreenGLContext> Create(int width, int height, std::string* error = nullptr);
    ~OffscreenGLContext();
    OffscreenGLContext(const OffscreenGLContext&) = delete;
    OffscreenGLContext& operator=(const OffscreenGLContext&) = delete;

    int width() const { return _width; }
    int height() const { return _height; }
    /// "surfaceless" or "pbuffer", and the GL's own renderer string.
    const std::string& description() const { return _description; }

    /// Makes the context current and binds its framebuffer.
    bool MakeCurrent();
    /// The framebuffer's pixels, RGBA, top row first.
    std::vector<std::uint8_t> ReadPixels();

private:
    OffscreenGLContext() = default;
    bool Open(std::string& error);
    bool CreateFramebuffer(std::string& error);

    int _width = 0, _height = 0;
    void* _display = nullptr;
    void* _context = nullptr;
    void* _surface = nullptr;
    unsigned _fbo = 0, _color = 0, _depth = 0;
    std::string _description;
};

}  // namespace mg
