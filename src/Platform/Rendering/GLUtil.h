#pragma once

#include <GLES3/gl3.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace mg {

/// The one place that knows which GL we talk to: OpenGL ES 3.0 on phones and Mesa, desktop
/// OpenGL 3.3 core where ES is missing. Everything that draws includes GL through this header.
class GLUtil {
public:
    /// The window tells us which kind of context it made current.
    static void SetContextIsES(bool es);
    static bool contextIsES();
    /// The "#version" line (and default precision on ES) that every shader starts with.
    static std::string ShaderHeader();

    /// Compiles and links a program from sources without a "#version" line; 0 on failure,
    /// with the compiler's log in Log::Error under `name`.
    static GLuint CompileProgram(const std::string& name, const std::string& vertexSource,
                                 const std::string& fragmentSource);
    /// Clears the bound framebuffer's colour and depth over `width` × `height` pixels.
    static void ClearScreen(int width, int height, float r, float g, float b);
    /// Logs and clears pending GL errors; true when there was one.
    static bool CheckError(const char* where);

    /// The current framebuffer's pixels, RGBA, top row first.
    static std::vector<std::uint8_t> ReadPixels(int width, int height);
    /// Writes RGBA pixels (top row first) as a PNG. False (with a log line) on failure.
    static bool WritePng(const std::filesystem::path& file, int width, int height,
                         const std::vector<std::uint8_t>& rgba);
};

}  // namespace mg
