/*
 * Wraps the GL calls that differ between ES and desktop contexts or need error handling: building
 * shader programs, clearing, draining errors and saving screenshots. The context flag picks the
 * header that is put before every shader source, so it has to be right before the first program is
 * compiled. For a screenshot, the rows ReadPixels returns are already in the order and tight
 * packing that WritePng expects.
 */
#include "Platform/Rendering/GLUtil.h"

#include <cstring>

#include "Platform/Core/Log.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace mg {
namespace {

bool g_es = true;

// Returns a shader the caller must delete, or 0 after logging the driver's message and deleting
// the failed object.
GLuint Compile(const std::string& name, GLenum kind, const std::string& body) {
    std::string source = GLUtil::ShaderHeader() + body;
    const char* text = source.c_str();
    GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok) return shader;
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // The reported length counts the terminating null and may be 0, so the buffer holds at least
    // one character.
    std::string log(static_cast<std::size_t>(length > 0 ? length : 1), '\0');
    glGetShaderInfoLog(shader, length, nullptr, log.data());
    Log::Error("GL: " + name + (kind == GL_VERTEX_SHADER ? " vertex" : " fragment") +
               " shader does not compile: " + log);
    glDeleteShader(shader);
    return 0;
}

}  // namespace

void GLUtil::SetContextIsES(bool es) {
    g_es = es;
}
bool GLUtil::contextIsES() {
    return g_es;
}

std::string GLUtil::ShaderHeader() {
    return g_es ? "#version 300 es\nprecision highp float;\nprecision highp int;\n" : "#version 330 core\n";
}

GLuint GLUtil::CompileProgram(const std::string& name, const std::string& vertexSource,
                              const std::string& fragmentSource) {
    GLuint vs = Compile(name, GL_VERTEX_SHADER, vertexSource);
    GLuint fs = Compile(name, GL_FRAGMENT_SHADER, fragmentSource);
    // Both stages are compiled before this check, so one call logs the errors of both. The stage
    // that did compile is deleted here, as no program will own it.
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        if (fs) glDeleteShader(fs);
        return 0;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // Deleting an attached shader only marks it; GL frees it together with the program, so nothing
    // else has to track the two stages.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok) return program;
    GLint length = 0;
    glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
    std::string log(static_cast<std::size_t>(length > 0 ? length : 1), '\0');
    glGetProgramInfoLog(program, length, nullptr, log.data());
    Log::Error("GL: " + name + " program does not link: " + log);
    glDeleteProgram(program);
    return 0;
}

void GLUtil::ClearScreen(int width, int height, float r, float g, float b) {
    glViewport(0, 0, width, height);
    // Scissoring and a closed depth mask both restrict glClear, so leftovers from earlier drawing
    // would keep old pixels or depth. The changed state is not restored afterwards.
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClearColor(r, g, b, 1.f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

bool GLUtil::CheckError(const char* where) {
    bool any = false;
    // glGetError hands back one recorded flag per call, so the loop runs until none is left. Only
    // the first code is logged.
    for (GLenum e = glGetError(); e != GL_NO_ERROR; e = glGetError()) {
        if (!any) Log::Error(std::string("GL error ") + std::to_string(e) + " at " + where);
        any = true;
    }
    return any;
}

std::vector<std::uint8_t> GLUtil::ReadPixels(int width, int height) {
    if (width <= 0 || height <= 0) return {};
    std::size_t row = static_cast<std::size_t>(width) * 4;
    std::vector<std::uint8_t> bottomUp(row * static_cast<std::size_t>(height));
    // Rows are packed without padding, which the `row` stride used below relies on.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    // GL counts rows from the bottom; pictures count them from the top.
    std::vector<std::uint8_t> topDown(bottomUp.size());
    // With a height of 3, output row 0 comes from GL row 2, row 1 from row 1 and row 2 from row 0.
    for (int y = 0; y < height; ++y)
        std::memcpy(&topDown[static_cast<std::size_t>(y) * row],
                    &bottomUp[static_cast<std::size_t>(height - 1 - y) * row], row);
    // The window's alpha is meaningless to a viewer; keep the picture opaque.
    for (std::size_t i = 3; i < topDown.size(); i += 4)
        topDown[i] = 255;
    return topDown;
}

bool GLUtil::WritePng(const std::filesystem::path& file, int width, int height,
                      const std::vector<std::uint8_t>& rgba) {
    // A 2 by 2 picture needs 16 bytes. The cast comes first so that the whole product is computed
    // in size_t rather than int.
    if (width <= 0 || height <= 0 || rgba.size() < static_cast<std::size_t>(width) * height * 4) {
        Log::Error("Screenshot: no pixels to write to " + file.string());
        return false;
    }
    // The error code keeps a failed directory creation from throwing; the failure then shows up as
    // the write below not succeeding.
    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    if (!stbi_write_png(file.string().c_str(), width, height, 4, rgba.data(), width * 4)) {
        Log::Error("Screenshot: cannot write " + file.string());
        return false;
    }
    return true;
}

}  // namespace mg
