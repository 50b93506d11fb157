#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

#include "Enums/GameEnums.h"
#include "Platform/Replay/Replay.h"

/// What this game keeps in a replay beside the engine's frames: the profile as it was when the
/// run began (every preference and the item-data files), the system's language and the play mode;
/// and where the replays of the last runs are kept.
class GameReplay {
public:
    /// The game's version, as the package gives it; a replay of another version is refused.
    static std::string Version();

    /// <data folder>/replays
    static std::filesystem::path Folder();
    /// A new file name in the folder for a run starting now; names sort in the order runs began.
    static std::filesystem::path NewFile();
    /// The newest `count` replays stay; older ones go.
    static void KeepNewest(std::size_t count);
    /// How many replays the folder keeps.
    static constexpr std::size_t kKept = 10;

    /// Writes the profile and the language into the header (before the first scene loads).
    static void WriteProfile(mg::Replay& replay);
    /// Adds the play mode as it stands once the first scene is up.
    static void WritePlayMode(mg::Replay& replay);
    /// The killer's name and frame of a death, added as it happens.
    static void WriteDeath(mg::Replay& replay, unsigned long long frame, const std::string& killer);

    /// Restores the item-data files into the data folder and the system's language. Before the
    /// runtime exists. False (with why) for a header the game cannot use.
    static bool RestoreFiles(const mg::Replay& replay, std::string* error);
    /// Restores every preference into the current store. Before the first scene loads.
    static bool RestorePreferences(const mg::Replay& replay, std::string* error);
    /// Sets the recorded play mode once the first scene is up.
    static void RestorePlayMode(const mg::Replay& replay);
    /// The deaths the recording saw, "frame:killer" each, in order.
    static std::vector<std::string> Deaths(const mg::Replay& replay);
};
