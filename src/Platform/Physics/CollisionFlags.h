/*
 * Bit flags for the sides a moving capsule touched, with the operators an enum class lacks, so
 * that sides can be gathered with |= and tested with HasFlag.
 */
#pragma once

#include "Platform/SceneData/EnumTraits.h"

namespace mg {

/// Which sides of a character capsule touched something during its last move (bit flags).
enum class CollisionFlags { None = 0, Sides = 1, Above = 2, Below = 4 };

constexpr CollisionFlags operator|(CollisionFlags a, CollisionFlags b) {
    return static_cast<CollisionFlags>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr CollisionFlags operator&(CollisionFlags a, CollisionFlags b) {
    return static_cast<CollisionFlags>(static_cast<int>(a) & static_cast<int>(b));
}
constexpr CollisionFlags& operator|=(CollisionFlags& a, CollisionFlags b) {
    return a = a | b;
}
// True when the two share a bit: Sides | Below is 5, and 5 & 4 is 4, so Below is found. Asking for
// None gives false.
constexpr bool HasFlag(CollisionFlags set, CollisionFlags flag) {
    return (set & flag) != CollisionFlags::None;
}

}  // namespace mg

MG_ENUM_NAMES(mg::CollisionFlags, {"None", mg::CollisionFlags::None}, {"Sides", mg::CollisionFlags::Sides},
              {"Above", mg::CollisionFlags::Above}, {"Below", mg::CollisionFlags::Below});
