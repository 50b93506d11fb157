/*
 * Moves the player's state between the live game and a replay's header, a list of name and value
 * strings, and names and prunes the files replays are kept in. The Write methods append entries
 * and the Restore methods scan for the same names, so both sides share the constants below and
 * must change together. A prefix tells the kinds apart: `pref:` and `file:` entries carry a key or
 * file name after it, the others are fixed names. RestorePreferences needs a current store and
 * RestorePlayMode a live enemy controller, so their place in the start-up order matters.
 */
#include "App/GameReplay.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <system_error>
#include <variant>
#include <vector>

#include <unistd.h>

#include "Core/EnemyBehaviourController.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/WallClock.h"
#include "Platform/Device/Device.h"
#include "Platform/Files/Files.h"
#include "Platform/Preferences/Preferences.h"
#include "Platform/Preferences/PreferencesStore.h"
#include "Platform/SceneData/EnumTraits.h"

namespace fs = std::filesystem;

#ifndef MAULGRIM_VERSION
#define MAULGRIM_VERSION "unknown"
#endif

namespace {

constexpr const char* kExtension = ".mgreplay";
// Header names.
constexpr std::string_view kPref = "pref:", kFile = "file:";
constexpr const char* kLanguage = "systemLanguage";
constexpr const char* kMode = "playMode";
constexpr const char* kDeath = "death";
// The item-data files live here under the data folder.
constexpr const char* kItemFolder = "GameData";

// The first letter keeps the type, which RestorePreferences reads back: 5 becomes "i5" and an
// empty string "s". A float is stored as its bit pattern, 1.0 as "f1065353216", so it comes back
// exactly, with no rounding through decimal text.
std::string EncodeValue(const mg::PreferencesStore::Value& v) {
    if (auto* i = std::get_if<int>(&v)) return "i" + std::to_string(*i);
    if (auto* f = std::get_if<float>(&v)) return "f" + std::to_string(std::bit_cast<std::uint32_t>(*f));
    return "s" + std::get<std::string>(v);
}

// True when the whole text is one number that fits `out`. `from_chars` stops at the first
// character it can't use, so "12x" is caught by comparing `end` with the end of the text.
template <class T>
bool ParseWhole(std::string_view text, T& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size() && !text.empty();
}

}  // namespace

std::string GameReplay::Version() {
    return MAULGRIM_VERSION;
}

fs::path GameReplay::Folder() {
    return mg::Files::PersistentDataPath() / "replays";
}

fs::path GameReplay::NewFile() {
    // Dividing by one millisecond turns the duration into a plain count.
    const auto ms = mg::WallClock::DeviceNow().time_since_epoch() / std::chrono::milliseconds(1);
    // Padding the count to 13 digits makes text order equal time order, which KeepNewest relies
    // on. The process id separates two runs that begin in the same millisecond.
    char name[64];
    std::snprintf(name, sizeof name, "run-%013lld-%d%s", static_cast<long long>(ms),
                  static_cast<int>(::getpid()), kExtension);
    return Folder() / name;
}

// Deletes from the front of the sorted list. A folder that can't be listed sets `ec`, which leaves
// the list empty and ends the call without an error.
void GameReplay::KeepNewest(std::size_t count) {
    std::error_code ec;
    std::vector<fs::path> files;
    for (fs::directory_iterator it(Folder(), ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file(ec) && it->path().extension() == kExtension) files.push_back(it->path());
    if (files.size() <= count) return;
    std::sort(files.begin(), files.end());
    // Stops once `count` files are left: with 12 files and a count of 10, only indexes 0 and 1 go.
    // The sum avoids subtracting unsigned sizes. A file that can't be removed is logged and the
    // rest are still tried.
    for (std::size_t i = 0; i + count < files.size(); ++i) {
        std::string error;
        if (!mg::Files::RemoveFile(files[i], &error)) mg::Log::Warning("Replays: " + error);
    }
}

void GameReplay::WriteProfile(mg::Replay& replay) {
    replay.header.emplace_back(kLanguage, mg::Device::SystemLanguage());
    if (mg::PreferencesStore* store = mg::Preferences::Current())
        for (const auto& [key, value] : store->Entries())
            replay.header.emplace_back(std::string(kPref) + key, EncodeValue(value));
    // The error code makes a missing item folder an empty list instead of an exception; a new
    // player may have none.
    std::error_code ec;
    const fs::path items = mg::Files::PersistentDataPath() / kItemFolder;
    std::vector<fs::path> files;
    for (fs::directory_iterator it(items, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file(ec)) files.push_back(it->path());
    // Directory order is unspecified, so sorting gives the same files the same header order each
    // time.
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
        // Item records are a few dozen bytes; anything much larger is no record of ours.
        std::string error;
        if (auto bytes = mg::Files::ReadFile(file, &error, 1 << 16))
            replay.header.emplace_back(std::string(kFile) + file.filename().string(), std::move(*bytes));
    }
}

void GameReplay::WritePlayMode(mg::Replay& replay) {
    replay.header.emplace_back(kMode, std::string(mg::EnumName(EnemyBehaviourController::CurrentMode())));
}

void GameReplay::WriteDeath(mg::Replay& replay, unsigned long long frame, const std::string& killer) {
    replay.header.emplace_back(kDeath, std::to_string(frame) + ":" + killer);
}

// Entries are applied in header order as they are met. On false, the language and the files that
// came before the bad entry are already in place.
bool GameReplay::RestoreFiles(const mg::Replay& replay, std::string* error) {
    const fs::path items = mg::Files::PersistentDataPath() / kItemFolder;
    for (const auto& [name, bytes] : replay.header) {
        if (name == kLanguage) mg::Device::OverrideSystemLanguage(bytes);
        if (!name.starts_with(kFile)) continue;
        const std::string file = name.substr(kFile.size());
        // A plain file name: a replay never writes outside the item folder.
        if (file.empty() || file == "." || file == ".." || file.find('/') != std::string::npos ||
            file.find('\0') != std::string::npos) {
            if (error) *error = "the replay names an item file '" + file + "' that is no plain file name";
            return false;
        }
        // Done inside the loop, so a replay with no item files creates no folder.
        if (!mg::Files::EnsureDirectory(items, error) ||
            !mg::Files::WriteFileAtomic(items / file, bytes, error))
            return false;
    }
    return true;
}

// Rebuilds the store from the `pref:` entries, undoing EncodeValue. On false the store is already
// cleared and holds just the entries before the unreadable one.
bool GameReplay::RestorePreferences(const mg::Replay& replay, std::string* error) {
    mg::PreferencesStore* store = mg::Preferences::Current();
    if (!store) {
        if (error) *error = "no preferences store to restore the profile into";
        return false;
    }
    // Without this, a preference that was absent from the recorded run would survive and could
    // change how the replay plays.
    store->DeleteAll();
    for (const auto& [name, value] : replay.header) {
        if (!name.starts_with(kPref)) continue;
        const std::string key = name.substr(kPref.size());
        // Drops the type letter: "i5" leaves "5". An empty value has no letter to drop; it gets
        // the type '?' below and ends in the error branch.
        const std::string_view text = std::string_view(value).substr(value.empty() ? 0 : 1);
        const char type = value.empty() ? '?' : value[0];
        int i = 0;
        std::uint32_t bits = 0;
        if (type == 'i' && ParseWhole(text, i)) {
            store->SetInt(key, i);
        } else if (type == 'f' && ParseWhole(text, bits)) {
            store->SetFloat(key, std::bit_cast<float>(bits));
        } else if (type == 's') {
            store->SetString(key, text);
        } else {
            if (error) *error = "the replay's profile holds an unreadable value for '" + key + "'";
            return false;
        }
    }
    return true;
}

void GameReplay::RestorePlayMode(const mg::Replay& replay) {
    // An unknown mode name or a missing controller leaves the mode as it is, with no report.
    for (const auto& [name, value] : replay.header)
        if (name == kMode)
            if (auto mode = mg::EnumFromName<MaulgrimBehaviourEnum>(value))
                if (auto* c = EnemyBehaviourController::instance()) c->CurrentState = *mode;
}

std::vector<std::string> GameReplay::Deaths(const mg::Replay& replay) {
    std::vector<std::string> out;
    for (const auto& [name, value] : replay.header)
        if (name == kDeath) out.push_back(value);
    return out;
}
