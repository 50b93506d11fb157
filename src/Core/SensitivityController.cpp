/*
 * Reads and writes one stored float and tells listeners about changes.
 */
#include "Core/SensitivityController.h"

#include <algorithm>

#include "Platform/Preferences/Preferences.h"

float SensitivityController::SensitivityVolume() {
    if (!mg::Preferences::HasKey(kSensitivityVolume)) return 0.5f;
    return mg::Preferences::GetFloat(kSensitivityVolume);
}

void SensitivityController::SetSensitivityVolume(float value) {
    mg::Preferences::SetFloat(kSensitivityVolume, std::clamp(value, 0.f, 1.f));
}

void SensitivityController::SetSensitivity(float value) {
    SetSensitivityVolume(value);
    // Sent after storing: for 1.4 listeners receive 1.4, while SensitivityVolume() already returns
    // 1.
    OnSensitivityChanged.Invoke(value);
}
