#pragma once

#include <vector>

#include "Core/LocalizatedText.h"
#include "Platform/Core/Math.h"

/// One sound worth a caption, as it started.
struct HeardSound {
    LocalizatedText text;
    mg::Vector3 position{0.f};
    /// Farther than this the player cannot hear it. [Limits: > 0, world units]
    float range = 10.f;
};

/// The sounds started since the caption view last looked: the world reports, the interface reads.
/// Emptied for every new engine.
class CaptionFeed {
public:
    static void Report(HeardSound sound);
    /// Everything reported since the last call, oldest first.
    static std::vector<HeardSound> Take();
    static void Clear();
};
