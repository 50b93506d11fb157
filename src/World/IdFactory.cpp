#include "World/IdFactory.h"

#include "Platform/Core/Random.h"
#include "Platform/Preferences/Preferences.h"

std::string IdFactory::RandomString() {
    static constexpr char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    constexpr int kCount = sizeof(kChars) - 1;
    std::string result;
    // Drawn from the engine's seeded generator so a headless run with a seed repeats itself.
    do {
        result.clear();
        for (int i = 0; i < 8; ++i)
            result += kChars[mg::Random::Range(0, kCount)];
    } while (result == _lastRandomString);
    _lastRandomString = result;
    return result;
}

int IdFactory::NextId() {
    int id = mg::Preferences::GetInt(PP_ID_KEY) + 1;
    mg::Preferences::SetInt(PP_ID_KEY, id);
    return id;
}
