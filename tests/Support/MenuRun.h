#pragma once

#include <nlohmann/json.hpp>

#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "App/GameRuntime.h"
#include "App/ScriptDriver.h"

namespace mg {
class GameObject;
}

namespace mgtest {

/// Preference keys and values a run starts with: integers are stored as int, the rest as text.
using Profile = std::vector<std::pair<std::string, nlohmann::json>>;

/// The profile of a player who accepted the privacy notice and has used a ward, plus `extra`.
Profile Seasoned(Profile extra = {});
/// Chapter One finished at Normal, the player now in chapter Two.
Profile AfterChapterOne();

/// The main menu started headless on a prepared profile (in memory), driven through the
/// script driver as a player's taps would be.
struct MenuRun {
    GameRuntime runtime;
    std::ostringstream out;
    ScriptDriver driver;

    explicit MenuRun(const Profile& profile, int frames = 2);
    nlohmann::json Do(const nlohmann::json& command);
    void Frames(int n);
    /// Presses the widget at `path` in the menu scene; false when something else is on top.
    bool Press(const std::string& path);
    mg::GameObject* Object(const std::string& scene, const std::string& path);
    /// The menu object at `path` exists and is shown.
    bool Shown(const std::string& path);
    /// Opens the chapter window with the play button and lets its buttons take their looks.
    void OpenChapters();
    bool ChapterEnabled(const std::string& chapter);
    /// The design events' ids sent so far.
    std::vector<std::string> Events() const;
    int Count(const std::string& id) const;
    std::vector<std::string> Scenes();
    /// Waits for the loading screen's continue and taps it; the game scene is then the only one.
    void IntoTheGame();
};

}  // namespace mgtest
