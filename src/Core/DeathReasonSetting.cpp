/*
 * Keeps the switch as a number in the preferences; any stored value except 0 means on.
 */
#include "Core/DeathReasonSetting.h"

#include "Platform/Preferences/Preferences.h"

bool DeathReasonSetting::Enabled() {
    return !mg::Preferences::HasKey(kKey) || mg::Preferences::GetInt(kKey) != 0;
}

void DeathReasonSetting::SetEnabled(bool on) {
    mg::Preferences::SetInt(kKey, on ? 1 : 0);
}
