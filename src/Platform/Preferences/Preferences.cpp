/*
 * Forwards static preference calls to whichever store is current. Each read, write or delete asks
 * StoreFor for the store, which logs an error when there is none; the call then does nothing or
 * returns the caller's default. SetCurrent therefore has to run before the first access.
 */
#include "Platform/Preferences/Preferences.h"

#include "Platform/Core/Log.h"

namespace mg {

// Returns a reference to the pointer itself, so that SetCurrent and Current share one variable.
// Being local to the function, it is ready even for calls made during static initialisation.
PreferencesStore*& Preferences::Slot() {
    static PreferencesStore* current = nullptr;
    return current;
}

void Preferences::SetCurrent(PreferencesStore* store) {
    // Only the pointer is kept: the store must outlive its time here, and null closes access
    // again.
    Slot() = store;
}
PreferencesStore* Preferences::Current() {
    return Slot();
}

// A call before the engine opened the store is a bug in the start-up order; say which call it was.
PreferencesStore* Preferences::StoreFor(const char* operation, std::optional<std::string_view> key) {
    PreferencesStore* store = Slot();
    if (store == nullptr) {
        // Operations without a key pass nullopt and are logged with empty parentheses, as in
        // DeleteAll().
        std::string arguments = key ? "\"" + std::string(*key) + "\"" : "";
        Log::Error(std::string("Preferences: no store is open; ") + operation + "(" + arguments +
                   ") is ignored and reads give their defaults");
    }
    return store;
}

int Preferences::GetInt(std::string_view key, int defaultValue) {
    auto store = StoreFor("GetInt", key);
    return store != nullptr ? store->GetInt(key, defaultValue) : defaultValue;
}

float Preferences::GetFloat(std::string_view key, float defaultValue) {
    auto store = StoreFor("GetFloat", key);
    return store != nullptr ? store->GetFloat(key, defaultValue) : defaultValue;
}

std::string Preferences::GetString(std::string_view key, std::string_view defaultValue) {
    auto store = StoreFor("GetString", key);
    return store != nullptr ? store->GetString(key, defaultValue) : std::string(defaultValue);
}

void Preferences::SetInt(std::string_view key, int value) {
    if (auto store = StoreFor("SetInt", key)) store->SetInt(key, value);
}

void Preferences::SetFloat(std::string_view key, float value) {
    if (auto store = StoreFor("SetFloat", key)) store->SetFloat(key, value);
}

void Preferences::SetString(std::string_view key, std::string_view value) {
    if (auto store = StoreFor("SetString", key)) store->SetString(key, value);
}

bool Preferences::HasKey(std::string_view key) {
    auto store = StoreFor("HasKey", key);
    // Without a store every key counts as absent.
    return store != nullptr && store->HasKey(key);
}

void Preferences::DeleteKey(std::string_view key) {
    if (auto store = StoreFor("DeleteKey", key)) store->DeleteKey(key);
}

void Preferences::DeleteAll() {
    if (auto store = StoreFor("DeleteAll", std::nullopt)) store->DeleteAll();
}

}  // namespace mg
