#pragma once

#include "Core/CrossSceneSingelton.h"

/// The vibration switch of the options and the one place the game buzzes the device from.
class VibrateController : public CrossSceneSingelton<VibrateController> {
    MG_COMPONENT(VibrateController)
public:
    static constexpr const char* _vibrateParam = "Vibrate";

    /// On only when nothing is stored or exactly "ON" is.
    static bool VibrateEnable();
    /// Stores "ON" or "OFF".
    static void SetVibrateEnable(bool value);
    /// One buzz, when the switch is on.
    void Vibrate();
    /// A buzz of `seconds` at `strength`, when the switch is on.
    static void Buzz(float seconds, float strength);
};
