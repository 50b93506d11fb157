/*
 * Loads and saves a light's settings and computes its flickering brightness. The flicker is a pure
 * function of time, the settings and the object's name, with no stored state, so IntensityAt gives
 * the same answer however often or in whatever order it is called within a run.
 */
#include "Platform/Rendering/Light.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>

#include "Platform/Core/GameObject.h"
#include "Platform/SceneData/FieldVisitor.h"

namespace mg {

void Light::Visit(FieldVisitor& v) {
    v("lightType", type);  // "type" names the component itself in scene data
    v("color", color);
    v("intensity", intensity);
    v("range", range);
    v("spotAngle", spotAngle);
    v("spotBlend", spotBlend);
    v("flickerAmount", flickerAmount);
    v("flickerSpeed", flickerSpeed);
}

namespace {

// Scrambles the bits, then scales the low 24 to 0..1 inclusive; a float holds 24-bit integers
// exactly.
float Hash(std::uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return static_cast<float>(x & 0xffffffU) / static_cast<float>(0xffffff);
}

// Smooth noise in 0..1 along t.
float ValueNoise(double t, std::uint32_t seed) {
    double cell = std::floor(t);
    float f = static_cast<float>(t - cell);
    // Going through a signed integer lets negative cells wrap around; converting a negative double
    // straight to unsigned is undefined.
    auto i = static_cast<std::uint32_t>(static_cast<std::int64_t>(cell));
    float a = Hash(i * 747796405U + seed), b = Hash((i + 1) * 747796405U + seed);
    // Smoothstep flattens the slope at both cell ends, so neighbouring cells join without a kink.
    f = f * f * (3.f - 2.f * f);
    return a + (b - a) * f;
}

}  // namespace

float Light::IntensityAt(double time) const {
    float base = std::max(intensity, 0.f);
    float amount = std::clamp(flickerAmount, 0.f, 1.f);
    if (amount <= 0.f) return base;
    auto seed = static_cast<std::uint32_t>(std::hash<std::string>{}(gameObject().name()));
    double t = time * std::max(flickerSpeed, 0.f);
    // A slow wander plus quick stutters; a failing bulb now and then drops out almost fully.
    float wander = ValueNoise(t * 0.5, seed);
    float stutter = ValueNoise(t * 2.3, seed ^ 0x9e3779b9U);
    float drop = ValueNoise(t * 0.7, seed ^ 0x85ebca6bU);
    // With wander and stutter at 0.5 and drop at 0.9, the dip is 0.4 + 0.3 = 0.7; an amount of 0.5
    // then leaves 65% of the base.
    float dip = 0.45f * wander + 0.35f * stutter + (drop > 0.8f ? (drop - 0.8f) * 5.f * 0.6f : 0.f);
    return base * (1.f - amount * std::clamp(dip, 0.f, 1.f));
}

}  // namespace mg
