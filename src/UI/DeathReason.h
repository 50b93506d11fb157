#pragma once

#include "Core/DeathCause.h"
#include "Core/LocalizatedText.h"

/// The game-over window's account of a death: one line on what caught the player, one tip that
/// would have helped against it. Both languages, read as the current one.
class DeathReason {
public:
    static LocalizatedText Line(const DeathCause& cause);
    static LocalizatedText Tip(const DeathCause& cause);
};
