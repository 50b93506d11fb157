/*
 * Draws from one shared generator that starts from a fixed seed, so the order of calls decides
 * which values come out.
 */
#include "Platform/Core/Random.h"

namespace mg {
namespace {
std::mt19937_64& Gen() {
    static std::mt19937_64 gen(20261222);
    return gen;
}
}  // namespace

void Random::Seed(std::uint64_t seed) {
    Gen().seed(seed);
}

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // This distribution includes both ends, hence the minus one: Range(0, 3) yields 0, 1 or 2.
    std::uniform_int_distribution<int> d(minInclusive, maxExclusive - 1);
    return d(Gen());
}

float Random::Range(float min, float max) {
    if (max <= min) return min;
    std::uniform_real_distribution<float> d(min, max);
    return d(Gen());
}

float Random::Value() {
    return Range(0.f, 1.f);
}

std::mt19937_64& Random::Generator() {
    return Gen();
}

}  // namespace mg
