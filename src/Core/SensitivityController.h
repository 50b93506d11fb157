#pragma once

#include "Platform/Core/Event.h"

/// The look-sensitivity setting, kept in the preferences store.
class SensitivityController {
public:
    static constexpr const char* kSensitivityVolume = "SensitivityVolume";

    /// Raised with the value the caller passed, clamped or not.
    static inline mg::Event<float> OnSensitivityChanged;

    /// 0.5 when nothing is stored.
    static float SensitivityVolume();
    /// Stored clamped to 0..1.
    static void SetSensitivityVolume(float value);
    static void SetSensitivity(float value);
};
