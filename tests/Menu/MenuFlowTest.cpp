/*
 * These tests follow whole paths through the menu, from the first launch and the chapter window to
 * the scene that a start leads into. Stored progress goes in as a profile, the chapter window is
 * opened and pressed, and the results are read from the enabled buttons, the preferences, the
 * events and the loaded scenes. Tests that go on into play first create a HouseAsGame, which
 * builds a content folder with a small game scene and points the environment at it. That has to
 * happen before the MenuRun is made. Events sent while the menu opens are cleared where a test
 * compares the full list.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "App/GameRuntime.h"
#include "App/ScriptDriver.h"
#include "Core/ComplexityController.h"
#include "Core/EnemyBehaviourController.h"
#include "Platform/AnalyticsClient/AnalyticsClient.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Scene.h"
#include "Platform/Device/Device.h"
#include "Platform/Preferences/Preferences.h"
#include "Platform/SceneData/ComponentRegistry.h"
#include "Platform/UI/Image.h"
#include "QuestSystems/Quest.h"
#include "QuestSystems/QuestSystem.h"
#include "QuestSystems/StoryController.h"
#include "Support/MenuRun.h"
#include "Support/TempDir.h"

using mg::Preferences;
using mgtest::AfterChapterOne;
using mgtest::MenuRun;
using mgtest::Profile;
using mgtest::Seasoned;
using nlohmann::json;

namespace {

// A chapter of the fixture game that only says it started.
class MenuFlowChapter : public Quest {
    MG_COMPONENT(MenuFlowChapter)
public:
    void Starting() override { ++startings; }
    int startings = 0;
};

// Initialising this constant registers the component during static initialisation, before the
// tests run. The scene written by HouseAsGame names the type only as a string, so the registry has
// to know it by the time that scene is loaded.
const bool kMenuFlowRegistered = [] {
    mg::ComponentRegistry::Instance().Register<MenuFlowChapter>();
    return true;
}();

// The shipped content with the test house as the game scene, its Maulgrim included, and five
// chapters that do nothing, so a start from the menu can be followed into play.
class HouseAsGame {
public:
    HouseAsGame() {
        namespace fs = std::filesystem;
        const fs::path real = MAULGRIM_SOURCE_CONTENT;
        // The scenes folder is a real directory while its siblings are links. If it were linked as
        // well, writing SC_Game.json into it would change the source content.
        fs::create_directory(_dir.Path() / "scenes");
        for (const auto& entry : fs::directory_iterator(real))
            if (entry.path().filename() != "scenes")
                fs::create_directory_symlink(entry.path(), _dir.Path() / entry.path().filename());
        // Scenes are linked one by one with SC_Game.json left out, so the write further down
        // creates a new file and does not follow a link to the real scene.
        for (const auto& entry : fs::directory_iterator(real / "scenes"))
            if (entry.path().filename() != "SC_Game.json")
                fs::create_symlink(entry.path(), _dir.Path() / "scenes" / entry.path().filename());
        // The house is extended in memory only, so TestHouse.json stays as it is. A missing or
        // malformed file makes the parse throw, which ends the test before any run starts.
        json house = json::parse(std::ifstream(real / "scenes" / "TestHouse.json"));
        json quests = json::array(), chapters = json::array();
        // The same strings serve as object name, quest id and preference key, so they must match
        // the progress keys the profiles use, ChapterFourth included.
        const char* ids[] = {"ChapterOne", "ChapterTwo", "ChapterThree", "ChapterFourth", "ChapterFive"};
        for (int i = 0; i < 5; ++i) {
            // Quests are referred to by scene path, for example Quests/ChapterOne. The path
            // resolves because the chapter objects become children of the Quests object added
            // below.
            quests.push_back("Quests/" + std::string(ids[i]));
            chapters.push_back({{"name", ids[i]},
                                {"components",
                                 {{{"type", "MenuFlowChapter"},
                                   {"_id", ids[i]},
                                   {"_questName", {{"_textEn", ids[i]}, {"_textRu", ids[i]}}}}}}});
        }
        // The quest system is added to the house's own objects and refers to Player by name, so
        // the house scene must already contain an object called that.
        house["objects"].push_back({{"name", "Quests"},
                                    {"components",
                                     {{{"type", "MidChapterSaveStorage"}},
                                      {{"type", "QuestSystem"},
                                       {"_playerController", "Player"},
                                       {"_quests", quests},
                                       {"_questTargetText", {{"_textEn", "Out"}, {"_textRu", "Наружу"}}}}}},
                                    {"children", chapters}});
        _dir.Write("scenes/SC_Game.json", house.dump());
        // The old value is copied into a string at once, because the pointer from getenv may no
        // longer be valid after setenv.
        const char* previous = getenv("MAULGRIM_CONTENT_DIR");
        _previous = previous ? previous : "";
        _hadPrevious = previous != nullptr;
        setenv("MAULGRIM_CONTENT_DIR", _dir.Path().c_str(), 1);
    }
    // The body runs before the members are destroyed, so the variable stops naming the temporary
    // folder while _dir still exists.
    ~HouseAsGame() {
        if (_hadPrevious)
            setenv("MAULGRIM_CONTENT_DIR", _previous.c_str(), 1);
        else
            unsetenv("MAULGRIM_CONTENT_DIR");
    }

private:
    mgtest::TempDir _dir;
    std::string _previous;
    // Tells a variable that was unset from one set to an empty string. _previous is empty in both
    // cases, but the first must be unset again and the second restored.
    bool _hadPrevious = false;
};

// These are the names of the window's buttons, not the preference keys: button Two belongs to key
// ChapterTwo. Ghost is left out, as it is checked by its own path.
const std::vector<std::string> kChapters = {"Continue", "One", "Two", "Three", "Fourth", "Five"};

}  // namespace

TEST(MenuFlow, AFreshInstallAsksForPrivacyThenExplainsWardsAndOffersOnlyChapterOne) {
    MenuRun r(Profile{{"EnglishLocalization", "Yes"}});
    EXPECT_TRUE(r.Shown("PrivacyPopup/Privacy/Panel"));
    EXPECT_FALSE(r.Shown("FearWardFirst/Note"));
    EXPECT_EQ(r.Count("LaunchGame:Game:First"), 1);
    // The notice lies over the menu: the play button cannot be reached through it.
    EXPECT_FALSE(r.Press("MainMenu/Screen/Play"));
    ASSERT_TRUE(r.Press("PrivacyPopup/Privacy/Panel/Window/Accept"));
    EXPECT_EQ(Preferences::GetInt("PrivacyPolicyAccepted"), 1);
    EXPECT_FALSE(r.Shown("PrivacyPopup/Privacy/Panel"));
    ASSERT_TRUE(r.Shown("FearWardFirst/Note"));
    ASSERT_TRUE(r.Press("FearWardFirst/Note/Window/GotIt"));
    EXPECT_FALSE(r.Shown("FearWardFirst/Note"));

    r.OpenChapters();
    for (auto& c : kChapters)
        EXPECT_EQ(r.ChapterEnabled(c), c == "One") << c;
    // Ghost mode is on offer from the very start, even though Continue and the later chapters are
    // still closed.
    EXPECT_TRUE(r.Shown("ChapterSelect/Window/Chapters/Ghost"));

    // The next start: launched "All", no notice; the ward note again, as no ward was used yet.
    mg::AnalyticsClient::ClearSentEvents();
    // Loading the menu again stands for the next launch. The events were cleared just before, so
    // the counts below concern this load alone and the earlier First event cannot blur them.
    r.runtime.engine().scenes().LoadScene("SC_MainMenu");
    r.Frames(2);
    EXPECT_EQ(r.Count("LaunchGame:Game:All"), 1);
    EXPECT_EQ(r.Count("LaunchGame:Game:First"), 0);
    EXPECT_FALSE(r.Shown("PrivacyPopup/Privacy/Panel"));
    EXPECT_TRUE(r.Shown("FearWardFirst/Note"));
}

TEST(MenuFlow, ChapterButtonsFollowWhatWasReachedAtTheChosenDifficulty) {
    struct Case {
        const char* name;
        Profile profile;
        const char* difficultyButton;  // pressed on the main screen before the window opens
        // Names from kChapters. A name not listed here is expected to be disabled, so each row
        // fixes the full set.
        std::vector<std::string> enabled;
    };
    // Two sources open chapters. The run's own Done marks count only if ContinueQuality matches
    // the chosen difficulty exactly, letter case included, so "normal" opens nothing at Normal.
    // The Reached keys count for the difficulty in their name, whatever the run: each opens the
    // chapter after it, so ReachedChapterFourthInsane opens Five at Insane. Continue needs a
    // matching run with a chapter done, so the last row lacks it. One is open throughout.
    const Case cases[] = {
        {"after chapter One at Normal", AfterChapterOne(), nullptr, {"Continue", "One", "Two"}},
        {"the same run, switched to Hard", AfterChapterOne(), "Hard", {"One"}},
        {"Hard with chapter One done there too, the run saved at Hard",
         Seasoned({{"ChapterOne", "Done"},
                   {"ContinueQuality", "Hard"},
                   {"ReachedChapterOneNormal", "Yes"},
                   {"ReachedChapterOneHard", "Yes"}}),
         "Hard",
         {"Continue", "One", "Two"}},
        {"saved at Hard, shown at Normal",
         Seasoned({{"ChapterOne", "Done"}, {"ContinueQuality", "Hard"}}),
         nullptr,
         {"One"}},
        {"a saved difficulty in other letters",
         Seasoned({{"ChapterOne", "Done"}, {"ContinueQuality", "normal"}}),
         nullptr,
         {"One"}},
        {"every chapter reached at Insane, no run",
         Seasoned({{"Complexity", 2},
                   {"ReachedChapterOneInsane", "Yes"},
                   {"ReachedChapterTwoInsane", "Yes"},
                   {"ReachedChapterThreeInsane", "Yes"},
                   {"ReachedChapterFourthInsane", "Yes"},
                   {"ContinueQuality", "Insane"}}),
         nullptr,
         {"One", "Two", "Three", "Fourth", "Five"}},
    };
    for (auto& c : cases) {
        MenuRun r(c.profile);
        if (c.difficultyButton) {
            ASSERT_TRUE(r.Press(std::string("MainMenu/Screen/") + c.difficultyButton)) << c.name;
        }
        r.OpenChapters();
        for (auto& chapter : kChapters) {
            bool want = std::find(c.enabled.begin(), c.enabled.end(), chapter) != c.enabled.end();
            EXPECT_EQ(r.ChapterEnabled(chapter), want) << c.name << ": " << chapter;
        }
    }
}

TEST(MenuFlow, AnEnabledChapterStaysEnabledWhenTheDifficultyChangesWhileTheMenuLives) {
    MenuRun r(AfterChapterOne());
    r.OpenChapters();
    ASSERT_TRUE(r.ChapterEnabled("Two"));
    ASSERT_TRUE(r.Press("ChapterSelect/Window/Back"));
    EXPECT_EQ(r.Count("TapButton:MainMenu:ProgressBackButton"), 1);
    ASSERT_TRUE(r.Press("MainMenu/Screen/Hard"));
    EXPECT_EQ(ComplexityController::Complexity(), GameQuality::Hard);
    // The same switch to Hard leaves only One enabled when it is made before the window first
    // opens, as the table above has it. Here Two and Continue were enabled at Normal first, and
    // opening the window again does not take that back.
    r.OpenChapters();
    EXPECT_TRUE(r.ChapterEnabled("Two"));
    EXPECT_TRUE(r.ChapterEnabled("Continue"));
}

TEST(MenuFlow, TheWindowsDifficultySelectorChoosesAndTheMainScreenFollows) {
    MenuRun r(Seasoned());
    r.OpenChapters();
    const std::string q = "ChapterSelect/Window/Difficulty/";
    // Each difficulty has a Chosen and a Choose object, and which one shows tells whether it is
    // the current one. Only Choose is pressed to switch.
    EXPECT_TRUE(r.Shown(q + "Normal/Chosen"));
    EXPECT_TRUE(r.Shown(q + "Hard/Choose"));
    mg::AnalyticsClient::ClearSentEvents();
    ASSERT_TRUE(r.Press(q + "Insane/Choose"));
    EXPECT_EQ(ComplexityController::Complexity(), GameQuality::Insane);
    EXPECT_TRUE(r.Shown(q + "Insane/Chosen"));
    EXPECT_TRUE(r.Shown(q + "Normal/Choose"));
    EXPECT_FALSE(r.Shown(q + "Normal/Chosen"));
    // The exact list shows that one choice sends one event, even though the main screen's buttons
    // change along with it.
    EXPECT_EQ(r.Events(), std::vector<std::string>{"TapButton:MainMenu:DifficultyInsaneButton"});
    auto* insane = r.Object("SC_MainMenu", "MainMenu/Screen/Insane")->GetComponent<mg::Image>();
    auto* normal = r.Object("SC_MainMenu", "MainMenu/Screen/Normal")->GetComponent<mg::Image>();
    EXPECT_NE(insane->color, mg::Color::White());
    EXPECT_EQ(normal->color, mg::Color::White());
}

TEST(MenuFlow, ContinueStartsTheLastOpenedChapterAtTheSavedDifficulty) {
    // Declared before the MenuRun so that the content folder is in place when the run starts, and
    // so that it is torn down only after the run has ended.
    HouseAsGame content;
    // With last_opened_chapter at 3, Continue drops the Done mark of ChapterThree and keeps those
    // of One and Two. The first chapter left without a mark is then ChapterThree, which is the
    // quest expected once the game is running.
    MenuRun r(Seasoned({{"ChapterOne", "Done"},
                        {"ChapterTwo", "Done"},
                        {"ChapterThree", "Done"},
                        {"ContinueQuality", "Normal"},
                        {"last_opened_chapter", 3}}));
    r.OpenChapters();
    mg::AnalyticsClient::ClearSentEvents();
    ASSERT_TRUE(r.Press("ChapterSelect/Window/Chapters/Continue/Enabled"));
    // Names and order are compared exactly as sent, spelling included. Continue sends the back
    // button's event as well, which starting chapter One from its own button does not.
    EXPECT_EQ(r.Events(), (std::vector<std::string>{"TapButton:MainMenu:Progress ButtoChapter Continue",
                                                    "TapButton:MainMenu:ProgressBackButton"}));
    EXPECT_EQ(Preferences::GetString("ChapterOne"), "Done");
    EXPECT_EQ(Preferences::GetString("ChapterTwo"), "Done");
    // The mark of the chapter the player is in goes: it starts again from its beginning.
    EXPECT_FALSE(Preferences::HasKey("ChapterThree"));
    EXPECT_EQ(Preferences::GetInt("last_opened_chapter"), 3);
    EXPECT_EQ(EnemyBehaviourController::CurrentMode(), MaulgrimBehaviourEnum::Normal);
    r.IntoTheGame();
    ASSERT_NE(QuestSystem::Instance(), nullptr);
    EXPECT_EQ(QuestSystem::Instance()->CurrentQuestId(), "ChapterThree");
}

TEST(MenuFlow, GhostStartClearsTheRunShowsTheGhostTextAndTheMaulgrimNeitherSeesNorHears) {
    HouseAsGame content;
    MenuRun r(AfterChapterOne());
    r.OpenChapters();
    ASSERT_TRUE(r.Press("ChapterSelect/Window/Chapters/Ghost"));
    EXPECT_EQ(r.Count("TapButton:MainMenu:Progress ButtoChapter Ghost"), 1);
    // The mode is already set when the press returns, before any scene has changed, so the loading
    // screen and the game can both go by it.
    EXPECT_EQ(EnemyBehaviourController::CurrentMode(), MaulgrimBehaviourEnum::Ghost);
    for (const char* key :
         {"ChapterOne", "ChapterTwo", "ChapterThree", "ChapterFourth", "ChapterFive", "ShownChaperBtn"})
        EXPECT_FALSE(Preferences::HasKey(key)) << key;
    // What outlives a run stays.
    EXPECT_TRUE(Preferences::HasKey("ReachedChapterOneNormal"));
    r.Frames(3);
    EXPECT_EQ(r.Scenes(), std::vector<std::string>{"SC_Loading"});
    EXPECT_TRUE(r.Object("SC_Loading", "LoadingCanvas/GhostModeText")->activeInHierarchy());
    r.IntoTheGame();
    // These two are read from the enemy in the running game, so they show that the mode chosen in
    // the menu reached it through the scene load.
    EXPECT_EQ(r.Do({{"cmd", "get"}, {"ref", "EnemyController._isBlind"}})["value"], true);
    EXPECT_EQ(r.Do({{"cmd", "get"}, {"ref", "EnemyController._noizeDetecting"}})["value"], false);
}

TEST(MenuFlow, NewGamePlaysTheStoryFirstOnlyWhenItWasNeverShown) {
    for (bool watched : {false, true}) {
        Profile profile = AfterChapterOne();
        // AfterChapterOne comes without the StoryWatched mark, so the first pass sees the story.
        // Adding the key is enough for the second pass, even with the value 0.
        if (watched) profile.push_back({"StoryWatched", 0});
        MenuRun r(profile);
        r.OpenChapters();
        ASSERT_TRUE(r.Press("ChapterSelect/Window/NewGame")) << watched;
        EXPECT_EQ(r.Count("TapButton:MainMenu:ProgressNewGameButton"), 1);
        EXPECT_FALSE(Preferences::HasKey("ChapterOne"));
        EXPECT_EQ(Preferences::GetInt("last_opened_chapter"), 2) << "left as it was";
        EXPECT_EQ(EnemyBehaviourController::CurrentMode(), MaulgrimBehaviourEnum::Normal);
        r.Frames(2);
        if (!watched) {
            // The mark is there while the story is still playing and before Skip is pressed, so a
            // story that is begun counts as shown even if it is never finished.
            EXPECT_TRUE(Preferences::HasKey("StoryWatched"));
            EXPECT_TRUE(r.Shown("Story/Panel"));
            EXPECT_FALSE(r.Shown("MainMenu/Screen"));
            EXPECT_EQ(r.Scenes(), std::vector<std::string>{"SC_MainMenu"});
            // Skipping ends the story as its end would, and the game follows.
            ASSERT_TRUE(r.Press("Story/Panel/Skip"));
            r.Frames(2);
        }
        EXPECT_EQ(r.Scenes(), std::vector<std::string>{"SC_Loading"}) << watched;
    }
}

TEST(MenuFlow, ChapterOneListedTwiceStartsOnceOnOnePress) {
    // Starting chapter One has to clear the mark of a later chapter too, so the profile holds
    // ChapterTwo done without ChapterOne.
    MenuRun r(Seasoned({{"ChapterTwo", "Done"}}));
    r.OpenChapters();
    mg::AnalyticsClient::ClearSentEvents();
    ASSERT_TRUE(r.Press("ChapterSelect/Window/Chapters/One/Enabled"));
    // A second start caused by the double listing would add a second event, so the list must hold
    // exactly one.
    EXPECT_EQ(r.Events(), std::vector<std::string>{"TapButton:MainMenu:Progress ButtoChapter One"});
    EXPECT_FALSE(Preferences::HasKey("ChapterTwo"));
    EXPECT_EQ(Preferences::GetInt("last_opened_chapter"), 1);
    r.Frames(2);
    EXPECT_EQ(r.Scenes(), std::vector<std::string>{"SC_Loading"});
}
