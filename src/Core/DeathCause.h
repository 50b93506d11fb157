#pragma once

#include "Enums/GameEnums.h"
#include "Platform/SceneData/EnumTraits.h"

/// What set the Maulgrim on the player's trail, as it stood when it struck.
enum class HuntClue {
    /// Nothing the hunt recorded: a scripted kill, or a death that is not the Maulgrim's.
    None,
    /// Saw the player inside its field of view.
    SeenAhead,
    /// Sensed the player close behind its back.
    SeenBehind,
    /// Heard a noise and came to look.
    HeardNoise,
    /// Watched the player hide, then searched the hiding place.
    SearchedHiding,
    /// Stood close by as the player came out of a hiding place.
    CaughtLeavingHiding,
};

/// What the game recorded at the moment of a death: who killed, and how the Maulgrim found the player.
struct DeathCause {
    DeathType type = DeathType::Maulgrim;
    HuntClue clue = HuntClue::None;
};

MG_ENUM_NAMES(HuntClue, {"None", HuntClue::None}, {"SeenAhead", HuntClue::SeenAhead},
              {"SeenBehind", HuntClue::SeenBehind}, {"HeardNoise", HuntClue::HeardNoise},
              {"SearchedHiding", HuntClue::SearchedHiding},
              {"CaughtLeavingHiding", HuntClue::CaughtLeavingHiding});
