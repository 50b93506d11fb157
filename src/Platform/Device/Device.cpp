/*
 * Answers questions about the host and passes requests to it, backed by one process-wide State.
 * Overrides and handlers kept there are consulted first; the environment, the build target and the
 * system browser serve when none is set.
 */
#include "Platform/Device/Device.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "Platform/Core/Engine.h"
#include "Platform/Core/Log.h"

extern char** environ;

namespace mg {
namespace {
// Empty strings and empty functions mean "not set", so a default State is the normal setup with
// nothing overridden.
struct State {
    std::string languageOverride;
    int vibrations = 0;
    std::function<void(float, float)> vibrationHandler;
    std::function<void(const std::string&)> urlHandler;
    std::string platformOverride;
    bool quit = false;
};
State& DeviceState() {
    static State s;
    return s;
}
}  // namespace

std::string Device::SystemLanguage() {
    if (!DeviceState().languageOverride.empty()) return DeviceState().languageOverride;
    // The first variable that names a language wins. "C", "POSIX" and "C.UTF-8" name none, so the
    // search moves on to the next one.
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANGUAGE", "LANG"}) {
        const char* v = std::getenv(var);
        if (!v || !*v) continue;
        std::string s(v);
        if (s == "C" || s == "POSIX" || s.rfind("C.", 0) == 0) continue;
        std::string code;
        // Stops at the first non-letter: "ru_RU.UTF-8" gives "ru", and a list such as "de:en"
        // gives "de".
        for (char c : s) {
            if (!std::isalpha(static_cast<unsigned char>(c))) break;
            code += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
        if (!code.empty()) return code;
    }
    return "en";
}

void Device::OverrideSystemLanguage(const std::string& code) {
    DeviceState().languageOverride = code;
}

void Device::Vibrate() {
    Vibrate(kDefaultSeconds, kDefaultStrength);
}

void Device::Vibrate(float seconds, float strength) {
    seconds = std::clamp(seconds, 0.f, 2.f);
    strength = std::clamp(strength, 0.f, 1.f);
    // Counted even with no handler, so tests need not install one.
    ++DeviceState().vibrations;
    if (DeviceState().vibrationHandler) DeviceState().vibrationHandler(seconds, strength);
}

int Device::vibrationCount() {
    return DeviceState().vibrations;
}
void Device::SetVibrationHandler(std::function<void(float, float)> handler) {
    DeviceState().vibrationHandler = std::move(handler);
}

bool Device::OpenURL(const std::string& url) {
    // Only web addresses, and no shell: the address is one argument of xdg-open.
    if (url.rfind("https://", 0) != 0 && url.rfind("http://", 0) != 0) {
        Log::Error("Refusing to open a non-web address");
        return false;
    }
    // The comparison is unsigned so that bytes from 0x80 up pass; as signed chars they would be
    // negative and count as control characters.
    for (char c : url)
        if (static_cast<unsigned char>(c) < 0x20 || c == ' ') {
            Log::Error("Refusing to open an address with control characters or spaces");
            return false;
        }
    // Comes after the checks, so a handler sees only addresses the browser would have been given.
    if (DeviceState().urlHandler) {
        DeviceState().urlHandler(url);
        return true;
    }
    pid_t pid = 0;
    const char* argv[] = {"xdg-open", url.c_str(), nullptr};
    // Reports failure through its return value. Success means the launcher was started, not that a
    // page was opened.
    int rc = posix_spawnp(&pid, "xdg-open", nullptr, nullptr, const_cast<char* const*>(argv), environ);
    if (rc != 0) {
        Log::Warning("Could not start the system browser");
        return false;
    }
    return true;
}

void Device::Quit() {
    // Recorded even when no engine is current, so quitRequested still tells of it.
    DeviceState().quit = true;
    if (auto* e = Engine::Current()) e->RequestQuit();
}

bool Device::quitRequested() {
    return DeviceState().quit;
}

void Device::SetUrlHandler(std::function<void(const std::string&)> handler) {
    DeviceState().urlHandler = std::move(handler);
}

void Device::OverridePlatform(const std::string& name) {
    DeviceState().platformOverride = name;
}

std::string Device::Platform() {
    if (!DeviceState().platformOverride.empty()) return DeviceState().platformOverride;
#if defined(__ANDROID__)
    return "Android";
#elif defined(__APPLE__)
    return "OSXPlayer";
#elif defined(_WIN32)
    return "WindowsPlayer";
#else
    return "LinuxPlayer";
#endif
}

void Device::ResetForTests() {
    // Drops the handlers, the counter and the quit flag along with the overrides; handlers must be
    // installed again afterwards.
    DeviceState() = State{};
}

}  // namespace mg
