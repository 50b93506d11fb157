#pragma once

#include <string>

/// Draws the random identifiers of items and interactive objects.
class IdFactory {
public:
    static constexpr const char* PP_ID_KEY = "Id_Key";

    /// 8 characters from A-Z and 0-9, never the same as the previous draw.
    static std::string RandomString();
    /// The stored counter plus 1 (1 when missing), written back.
    static int NextId();

private:
    static inline std::string _lastRandomString;
};
