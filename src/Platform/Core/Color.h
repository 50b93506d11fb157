/*
 * Holds an RGBA value, opaque white by default, with three ready-made colors and exact
 * channel-by-channel comparison.
 */
#pragma once

namespace mg {

/// Linear RGBA, each channel 0..1.
struct Color {
    float r = 1.f, g = 1.f, b = 1.f, a = 1.f;

    static Color White() { return {1.f, 1.f, 1.f, 1.f}; }
    static Color Black() { return {0.f, 0.f, 0.f, 1.f}; }
    static Color Clear() { return {0.f, 0.f, 0.f, 0.f}; }
    bool operator==(const Color&) const = default;
};

}  // namespace mg
