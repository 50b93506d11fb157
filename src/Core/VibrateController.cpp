/*
 * Asks the stored switch before each buzz and calls the device only when it is on.
 */
#include "Core/VibrateController.h"

#include "Platform/Device/Device.h"
#include "Platform/Preferences/Preferences.h"

bool VibrateController::VibrateEnable() {
    return !mg::Preferences::HasKey(_vibrateParam) || mg::Preferences::GetString(_vibrateParam) == "ON";
}

void VibrateController::SetVibrateEnable(bool value) {
    // Only the preference changes: a buzz already started is not cut short here.
    mg::Preferences::SetString(_vibrateParam, value ? "ON" : "OFF");
}

void VibrateController::Vibrate() {
    if (VibrateEnable()) mg::Device::Vibrate();
}

void VibrateController::Buzz(float seconds, float strength) {
    if (VibrateEnable()) mg::Device::Vibrate(seconds, strength);
}
