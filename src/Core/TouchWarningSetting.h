#pragma once

/// The options' warnings-by-touch switch: the hunter's heartbeat through the vibration. It only
/// buzzes while the vibration switch is on too.
class TouchWarningSetting {
public:
    static constexpr const char* kKey = "TouchWarnings";

    /// "ON"/"OFF"; on when nothing is stored.
    static bool Enabled();
    static void SetEnabled(bool on);
    /// This switch and the vibration's both on.
    static bool Active();
};
