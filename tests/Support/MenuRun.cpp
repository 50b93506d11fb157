/*
 * Runs the main menu on seeded preferences and steers it with JSON commands. Do is the single way
 * into the script driver: presses, frames and the scene list pass through it and are read from its
 * reply. Shown and ChapterEnabled look at the scene's objects directly, so frames must run after a
 * press before they see its effect.
 */
#include "Support/MenuRun.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "Platform/AnalyticsClient/AnalyticsClient.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Scene.h"
#include "Platform/Preferences/Preferences.h"

using nlohmann::json;

namespace mgtest {

// The extra entries come last and are stored in order, so one that repeats a key here replaces its
// value.
Profile Seasoned(Profile extra) {
    Profile p = {{"PrivacyPolicyAccepted", 1}, {"FearWardUsed", 1}, {"EnglishLocalization", "Yes"}};
    p.insert(p.end(), extra.begin(), extra.end());
    return p;
}

Profile AfterChapterOne() {
    return Seasoned({{"ChapterOne", "Done"},
                     {"ContinueQuality", "Normal"},
                     {"ReachedChapterOneNormal", "Yes"},
                     {"last_opened_chapter", 2}});
}

namespace {
RuntimeOptions MenuOptions() {
    RuntimeOptions o;
    o.memoryPreferences = true;
    o.startScene = "SC_MainMenu";
    return o;
}
}  // namespace

MenuRun::MenuRun(const Profile& profile, int frames) : runtime(MenuOptions()), driver(runtime, out) {
    // Clears the sent events, so Events and Count cover this run alone.
    mg::AnalyticsClient::ResetForTests();
    // Stored before Start, so the menu's first code already reads the prepared profile.
    for (auto& [key, value] : profile) {
        if (value.is_number_integer())
            mg::Preferences::SetInt(key, value.get<int>());
        else
            mg::Preferences::SetString(key, value.get<std::string>());
    }
    std::string error;
    EXPECT_TRUE(runtime.Start(&error)) << error;
    if (frames > 0) Frames(frames);
}

json MenuRun::Do(const json& command) {
    // Emptied each time, so the stream holds the output of the latest command alone.
    out.str("");
    driver.Execute(command.dump());
    return driver.lastResult();
}

void MenuRun::Frames(int n) {
    Do({{"cmd", "frames"}, {"n", n}});
}

bool MenuRun::Press(const std::string& path) {
    // Comparing with true makes a reply without "pressed" count as false instead of throwing.
    return Do({{"cmd", "press"}, {"path", "SC_MainMenu:" + path}})["pressed"] == true;
}

mg::GameObject* MenuRun::Object(const std::string& scene, const std::string& path) {
    mg::Scene* s = runtime.engine().scenes().GetSceneByName(scene);
    return s ? s->FindObject(path) : nullptr;
}

bool MenuRun::Shown(const std::string& path) {
    mg::GameObject* o = Object("SC_MainMenu", path);
    return o && o->activeInHierarchy();
}

void MenuRun::OpenChapters() {
    EXPECT_TRUE(Press("MainMenu/Screen/Play"));
    Frames(2);
}

bool MenuRun::ChapterEnabled(const std::string& chapter) {
    return Shown("ChapterSelect/Window/Chapters/" + chapter + "/Enabled");
}

std::vector<std::string> MenuRun::Events() const {
    std::vector<std::string> ids;
    for (auto& e : mg::AnalyticsClient::SentEvents())
        ids.push_back(e.eventId);
    return ids;
}

int MenuRun::Count(const std::string& id) const {
    auto ids = Events();
    return int(std::count(ids.begin(), ids.end(), id));
}

std::vector<std::string> MenuRun::Scenes() {
    return Do({{"cmd", "state"}})["scenes"];
}

void MenuRun::IntoTheGame() {
    // Stops as soon as the game scene exists, or after 600 frames. If it never loads, the press
    // below is what fails.
    for (int i = 0; i < 600 && !runtime.engine().scenes().GetSceneByName("SC_Game"); ++i)
        Frames(1);
    Frames(3);
    ASSERT_TRUE(Do({{"cmd", "press"}, {"ref", "LodingScreenUIController._continueBtn"}})["pressed"]);
    Do({{"cmd", "seconds"}, {"s", 1}});
    // The exact list also proves that the menu and loading scenes are gone.
    ASSERT_EQ(Scenes(), std::vector<std::string>{"SC_Game"});
}

}  // namespace mgtest
