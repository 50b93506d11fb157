/*
 * Keeps the chosen difficulty and the unlocks in preferences and turns a difficulty into its
 * config table. The choice is stored as a number, while an unlock is the mere presence of a key.
 * Unlocking does not change the choice, and storing a choice does not check the unlocks.
 */
#include "Core/ComplexityController.h"

#include <string>

#include "Core/EnemyBehaviourController.h"
#include "Core/HardGameComplexity.h"
#include "Core/InsameGameComplexity.h"
#include "Core/NormalGameComplexity.h"
#include "Platform/Preferences/Preferences.h"
#include "Platform/SceneData/EnumTraits.h"

namespace {
// The key is the enum's registered name, so renaming an entry there would lose the unlocks already
// stored.
std::string UnlockKey(GameQuality quality) {
    return std::string(mg::EnumName(quality));
}

void SetUnlocked(GameQuality quality, bool unlocked) {
    // Locking deletes the key instead of storing 0, because the readers test only HasKey and a
    // stored 0 would still count as unlocked.
    if (unlocked)
        mg::Preferences::SetInt(UnlockKey(quality), 1);
    else
        mg::Preferences::DeleteKey(UnlockKey(quality));
}
}  // namespace

GameQuality ComplexityController::Complexity() {
    if (!mg::Preferences::HasKey(_complexityName)) {
        mg::Preferences::SetInt(_complexityName, 0);
        return GameQuality::Normal;
    }
    switch (mg::Preferences::GetInt(_complexityName)) {
        case 0:
            return GameQuality::Normal;
        case 1:
            return GameQuality::Hard;
        default:
            return GameQuality::Insane;
    }
}

void ComplexityController::SetComplexity(GameQuality quality) {
    // The enum's numeric values must agree with the cases in Complexity(), which reads this number
    // back.
    mg::Preferences::SetInt(_complexityName, static_cast<int>(quality));
}

bool ComplexityController::HardUnlocked() {
    return mg::Preferences::HasKey(UnlockKey(GameQuality::Hard));
}

void ComplexityController::SetHardUnlocked(bool unlocked) {
    SetUnlocked(GameQuality::Hard, unlocked);
}

bool ComplexityController::InsaneUnlocked() {
    return mg::Preferences::HasKey(UnlockKey(GameQuality::Insane));
}

void ComplexityController::SetInsaneUnlocked(bool unlocked) {
    SetUnlocked(GameQuality::Insane, unlocked);
}

GameQuality ComplexityController::UnlockComplexity() {
    // A finished Ghost run proves nothing about the player's nerve.
    if (EnemyBehaviourController::CurrentMode() != MaulgrimBehaviourEnum::Normal) return GameQuality::Normal;
    // Both flags are read before either is written, so one finish opens one step: Hard the first
    // time, Insane the next.
    bool hard = HardUnlocked();
    bool insane = InsaneUnlocked();
    if (!hard && !insane) {
        SetHardUnlocked(true);
        return GameQuality::Hard;
    }
    if (hard && !insane) {
        SetInsaneUnlocked(true);
        return GameQuality::Insane;
    }
    return GameQuality::Normal;
}

void ComplexityController::UnlockAllComplexity() {
    SetHardUnlocked(true);
    SetInsaneUnlocked(true);
}

GameComplexityConfig ComplexityController::Config(GameQuality quality) {
    switch (quality) {
        case GameQuality::Hard:
            return GameComplexityConfig::From<HardGameComplexity>();
        case GameQuality::Insane:
            return GameComplexityConfig::From<InsameGameComplexity>();
        case GameQuality::Normal:
        // A value outside the enum gets the Normal table here, whereas Complexity() reads an
        // unknown stored number as Insane.
        default:
            return GameComplexityConfig::From<NormalGameComplexity>();
    }
}
