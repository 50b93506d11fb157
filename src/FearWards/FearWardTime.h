#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

/// Time as the fear-ward rewards keep it: stored moments are whole UTC epoch seconds written as
/// decimal digits (the store's int would run out in 2038), read back without any locale.
class FearWardTime {
public:
    /// The first 8 characters of a span written as `[-][d.]hh:mm:ss[.fffffff]`: "hh:mm:ss" from
    /// zero to just under a day, "d.hh:mm:" from a day on, a leading "-" when negative.
    static std::string SpanText(std::int64_t milliseconds);

    /// Digits only, at most 18 of them; anything else (an old local date text, a torn value)
    /// gives nothing.
    static std::optional<std::int64_t> ParseDigits(std::string_view text);

    /// `key`'s stored moment: nothing when the key is absent or empty, `unreadable` set when it
    /// holds something that is not one.
    static std::optional<std::int64_t> Read(std::string_view key, bool* unreadable);
    static void Store(std::string_view key, std::int64_t value);
};
