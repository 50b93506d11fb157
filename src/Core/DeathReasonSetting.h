#pragma once

/// The options' "why you died" switch: the game-over window tells what caught the player.
class DeathReasonSetting {
public:
    static constexpr const char* kKey = "WhyYouDied";

    /// On when nothing is stored.
    static bool Enabled();
    static void SetEnabled(bool on);
};
