/*
 * Turns time spans into short display text and moves epoch seconds in and out of the preferences
 * store as decimal strings. Store writes what Read later hands to ParseDigits, so both sides must
 * keep to plain digits.
 */
#include "FearWards/FearWardTime.h"

#include <cstdio>

#include "Platform/Preferences/Preferences.h"

// For example, 899600 ms is built as "00:14:59.6000000" and cut to "00:14:59", while 25 hours
// become "1.01:00:00" and show as "1.01:00:".
std::string FearWardTime::SpanText(std::int64_t milliseconds) {
    const bool negative = milliseconds < 0;
    // Negating as unsigned keeps the most negative input defined, where a signed negation would
    // overflow.
    const std::uint64_t ms =
        negative ? 0ull - static_cast<std::uint64_t>(milliseconds) : static_cast<std::uint64_t>(milliseconds);
    const std::uint64_t days = ms / 86400000ull;
    const unsigned hours = static_cast<unsigned>(ms / 3600000ull % 24);
    const unsigned minutes = static_cast<unsigned>(ms / 60000ull % 60);
    const unsigned seconds = static_cast<unsigned>(ms / 1000ull % 60);
    // The long form writes its fraction in seven digits of 100 ns.
    const unsigned fraction = static_cast<unsigned>(ms % 1000ull) * 10000u;
    char buffer[64];
    int n = 0;
    if (negative) buffer[n++] = '-';
    if (days > 0)
        n += std::snprintf(buffer + n, sizeof buffer - n, "%llu.", static_cast<unsigned long long>(days));
    n += std::snprintf(buffer + n, sizeof buffer - n, "%02u:%02u:%02u", hours, minutes, seconds);
    if (fraction > 0) n += std::snprintf(buffer + n, sizeof buffer - n, ".%07u", fraction);
    std::string text(buffer, static_cast<std::size_t>(n));
    return text.substr(0, 8);
}

std::optional<std::int64_t> FearWardTime::ParseDigits(std::string_view text) {
    // Eighteen nines still fit in a signed 64-bit value, so the loop below cannot overflow and
    // needs no check of its own.
    if (text.empty() || text.size() > 18) return std::nullopt;
    std::int64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

std::optional<std::int64_t> FearWardTime::Read(std::string_view key, bool* unreadable) {
    if (unreadable) *unreadable = false;
    if (!mg::Preferences::HasKey(key)) return std::nullopt;
    const std::string text = mg::Preferences::GetString(key);
    // An int or a float under the key reads as "" as well: counted as empty, not as damage.
    if (text.empty()) return std::nullopt;
    auto value = ParseDigits(text);
    // The flag is optional: a caller that passes null cannot tell damaged text from an absent key.
    if (!value && unreadable) *unreadable = true;
    return value;
}

void FearWardTime::Store(std::string_view key, std::int64_t value) {
    mg::Preferences::SetString(key, std::to_string(value));
}
