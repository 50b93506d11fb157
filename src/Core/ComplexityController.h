#pragma once

#include "Core/GameComplexityConfig.h"
#include "Enums/GameEnums.h"

/// The selected difficulty and the unlocks of the upper two; all of it lives in the preferences store.
class ComplexityController {
public:
    static constexpr const char* _complexityName = "Complexity";

    /// Normal when nothing is stored (and 0 is stored then); 0 Normal, 1 Hard, anything else Insane.
    static GameQuality Complexity();
    static void SetComplexity(GameQuality quality);

    /// A difficulty is unlocked exactly when its key ("Hard", "Insane") exists.
    static bool HardUnlocked();
    static void SetHardUnlocked(bool unlocked);
    static bool InsaneUnlocked();
    static void SetInsaneUnlocked(bool unlocked);

    /// Unlocks the next difficulty after the game is finished and returns it; Normal when nothing
    /// was unlocked (Ghost mode, both open, or only Insane open).
    static GameQuality UnlockComplexity();
    static void UnlockAllComplexity();

    /// The fixed table of a difficulty.
    static GameComplexityConfig Config(GameQuality quality);
    /// The table of the selected difficulty.
    static GameComplexityConfig CurrentConfig() { return Config(Complexity()); }
};
