#pragma once

#include <string>

// MG_ASSERT(cond, message) marks a condition whose failure is a bug in the code: a null that cannot be,
// an index past the end. Bad content (scene files, saves, the command line) is never asserted; it is
// logged and refused where it is read. The macro is an expression, true when `cond` holds. A failure
// prints "file:line: assertion failed: cond: message"; debug and sanitizer builds then abort, so the
// fault stops where it happens. Release builds log that line as an error and go on with the value
// false, and the caller takes the refusal written next to the assert (skip the call, return empty):
// that refusal keeps the state as it was, while an abort would throw away the player's progress since
// the last save for a fault the refusal contains. Saves are written whole or not at all either way.
#if !defined(NDEBUG) || defined(__SANITIZE_ADDRESS__)
#define MG_ASSERTS_ABORT 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(undefined_behavior_sanitizer)
#define MG_ASSERTS_ABORT 1
#endif
#endif
#ifndef MG_ASSERTS_ABORT
#define MG_ASSERTS_ABORT 0
#endif

#define MG_ASSERT(cond, message) \
    (static_cast<bool>(cond) || ::mg::AssertFailed(#cond, (message), __FILE__, __LINE__))

namespace mg {

/// Text that starts every line a failed assert writes.
inline constexpr const char* kAssertFailedText = "assertion failed";

/// Reports a failed MG_ASSERT; aborts where MG_ASSERTS_ABORT is 1, else logs and returns false.
bool AssertFailed(const char* condition, const std::string& message, const char* file, int line);

}  // namespace mg
