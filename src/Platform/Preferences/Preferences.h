#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "Platform/Preferences/PreferencesStore.h"

namespace mg {

/// The game's way to the preferences: the typed operations of the current store. The engine opens
/// the store, owns it and sets it here; with none set, each call logs an error and reads defaults.
class Preferences {
public:
    /// Does not take ownership; pass nullptr before the store goes away.
    static void SetCurrent(PreferencesStore* store);
    static PreferencesStore* Current();

    static int GetInt(std::string_view key, int defaultValue = 0);
    static float GetFloat(std::string_view key, float defaultValue = 0.f);
    static std::string GetString(std::string_view key, std::string_view defaultValue = "");
    static void SetInt(std::string_view key, int value);
    static void SetFloat(std::string_view key, float value);
    static void SetString(std::string_view key, std::string_view value);
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();

private:
    static PreferencesStore*& Slot();
    static PreferencesStore* StoreFor(const char* operation, std::optional<std::string_view> key);
};

}  // namespace mg
