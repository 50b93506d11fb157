/*
 * Keeps the switch as text in the preferences; only an exact "OFF" turns captions off.
 */
#include "Core/CaptionSetting.h"

#include "Platform/Preferences/Preferences.h"

bool CaptionSetting::Enabled() {
    return !mg::Preferences::HasKey(kKey) || mg::Preferences::GetString(kKey) != "OFF";
}

void CaptionSetting::SetEnabled(bool on) {
    mg::Preferences::SetString(kKey, on ? "ON" : "OFF");
}
