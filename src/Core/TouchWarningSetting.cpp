/*
 * Stores the switch as text in the preferences and reads it back on each query, so a change counts
 * from the next call.
 */
#include "Core/TouchWarningSetting.h"

#include "Core/VibrateController.h"
#include "Platform/Preferences/Preferences.h"

bool TouchWarningSetting::Enabled() {
    // Stored text other than "OFF" counts as on here, while VibrateController accepts only "ON".
    return !mg::Preferences::HasKey(kKey) || mg::Preferences::GetString(kKey) != "OFF";
}

void TouchWarningSetting::SetEnabled(bool on) {
    mg::Preferences::SetString(kKey, on ? "ON" : "OFF");
}

bool TouchWarningSetting::Active() {
    return Enabled() && VibrateController::VibrateEnable();
}
