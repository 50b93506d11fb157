#pragma once

/// The options' captions switch: what the player hears is also written on the screen.
class CaptionSetting {
public:
    static constexpr const char* kKey = "SoundCaptions";

    /// "ON"/"OFF"; on when nothing is stored.
    static bool Enabled();
    static void SetEnabled(bool on);
};
