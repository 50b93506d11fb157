#pragma once

#include <functional>

#include "Platform/Core/Ref.h"
#include "Platform/Core/Routine.h"

namespace mg {
class AudioSource;
}

/// Volume fades for the caller to run as its own routines. Both go by game time, so a paused
/// game holds a fade where it is.
class AudioFade {
public:
    /// Volume to 0, play, then up by `speed` a second until it reaches `volume`; then `callback`.
    /// [Limits: speed > 0, or it never ends]
    static mg::Routine FadeIn(mg::Ref<mg::AudioSource> source, float speed, float volume,
                              std::function<void()> callback = nullptr);
    /// Down by `speed` a second until silent; then stop and `callback`.
    static mg::Routine FadeOut(mg::Ref<mg::AudioSource> source, float speed,
                               std::function<void()> callback = nullptr);
};
