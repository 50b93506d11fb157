#pragma once

#include <functional>
#include <string>

namespace mg {

/// What the game needs of the phone (or desktop) it runs on.
class Device {
public:
    /// Lower-case ISO 639-1 code of the system language ("en", "ru"...), from the locale.
    static std::string SystemLanguage();
    /// For tests and the script driver: overrides the detected language ("" clears it).
    static void OverrideSystemLanguage(const std::string& code);

    /// A short buzz (kDefaultSeconds at kDefaultStrength); hosts route it to the gamepad's rumble.
    static void Vibrate();
    /// A buzz of `seconds` at `strength`. [Limits: seconds 0..2, strength 0..1; clamped] Counted for tests.
    static void Vibrate(float seconds, float strength);
    static int vibrationCount();
    static void SetVibrationHandler(std::function<void(float seconds, float strength)> handler);
    static constexpr float kDefaultSeconds = 0.25f;
    static constexpr float kDefaultStrength = 0.75f;

    /// Opens an http(s) address in the system browser without a shell. False when refused.
    static bool OpenURL(const std::string& url);
    /// For tests and headless runs: checked addresses go to `handler` instead of the browser
    /// (null restores the browser).
    static void SetUrlHandler(std::function<void(const std::string&)> handler);
    static void Quit();
    static bool quitRequested();
    /// "Linux", "Android", "IPhonePlayer"...
    static std::string Platform();
    /// For tests: the platform Platform() reports ("" clears it).
    static void OverridePlatform(const std::string& name);
    static void ResetForTests();
};

}  // namespace mg
