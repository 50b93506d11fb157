#include "Platform/Core/Assert.h"

#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "Platform/Core/Log.h"

namespace mg {
namespace {

// The build folder may pass sources with a long or relative prefix; from src/ or tests/ on is enough.
std::string_view ShortPath(std::string_view file) {
    for (std::string_view root : {"/src/", "/tests/", "/bench/"})
        if (auto at = file.rfind(root); at != std::string_view::npos) return file.substr(at + 1);
    return file;
}

}  // namespace

bool AssertFailed(const char* condition, const std::string& message, const char* file, int line) {
    std::string text = std::string(ShortPath(file)) + ":" + std::to_string(line) + ": " + kAssertFailedText +
                       ": " + condition + ": " + message;
    if (MG_ASSERTS_ABORT) {
        // Straight to stderr: a log sink may be the very thing that is broken.
        std::fprintf(stderr, "%s\n", text.c_str());
        std::fflush(stderr);
        std::abort();
    }
    Log::Error(text);
    return false;
}

}  // namespace mg
