/*
 * Ties enum values to names through a constexpr table of pairs, which the two lookups scan in
 * order. The first match wins, so a value listed under two names is written with the first, while
 * both names can be read.
 */
#pragma once

#include <array>
#include <optional>
#include <string_view>
#include <utility>

namespace mg {

/// Specialise with MG_ENUM_NAMES so scene data and tools can use member names.
template <class E>
struct EnumTraits;

// Enums without a table fail this test, which lets the field codec fall back to plain integers.
template <class E>
concept NamedEnum = requires {
    EnumTraits<E>::Names();
};

template <NamedEnum E>
std::string_view EnumName(E value) {
    for (auto& [name, v] : EnumTraits<E>::Names())
        if (v == value) return name;
    // Empty tells the caller that the value has no name.
    return {};
}

template <NamedEnum E>
std::optional<E> EnumFromName(std::string_view text) {
    for (auto& [name, v] : EnumTraits<E>::Names())
        if (name == text) return v;
    return std::nullopt;
}

}  // namespace mg

#define MG_ENUM_NAMES(E, ...)                                                    \
    template <>                                                                  \
    struct mg::EnumTraits<E> {                                                   \
        static constexpr auto Names() {                                          \
            return std::to_array<std::pair<std::string_view, E>>({__VA_ARGS__}); \
        }                                                                        \
    }
