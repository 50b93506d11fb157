#pragma once

#include <cstdint>
#include <random>

namespace mg {

/// The game's seeded random generator; a headless run is reproducible from its seed.
class Random {
public:
    static void Seed(std::uint64_t seed);
    /// Integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    static int Range(int minInclusive, int maxExclusive);
    /// Float in [min, max].
    static float Range(float min, float max);
    /// Float in [0, 1].
    static float Value();
    static std::mt19937_64& Generator();
};

}  // namespace mg
