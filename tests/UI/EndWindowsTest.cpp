#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "Core/ComplexityController.h"
#include "Core/DeathReasonSetting.h"
#include "Core/Localization.h"
#include "Core/LodingScreenUIController.h"
#include "Enemy/EnemyController.h"
#include "Platform/AnalyticsClient/AnalyticsClient.h"
#include "Platform/Core/Engine.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Time.h"
#include "Platform/Preferences/Preferences.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/Text.h"
#include "Platform/UI/UISystem.h"
#include "Player/PlayerController.h"
#include "Player/PlayerFixture.h"
#include "Storage/PlayerData.h"
#include "Storage/SaveGameProgress.h"
#include "UI/DeathReason.h"
#include "UI/GameOverScreenUIController.h"
#include "UI/GameUIFixture.h"
#include "UI/ResumePopup.h"
#include "UI/UIController.h"
#include "UI/WinScreenUIController.h"

namespace {
const char* kEndWindowsPlay = "Canvas/Screen/Play";
const char* kBlood = "EndWindows/GameOver/Blood";
const char* kDeathPanel = "EndWindows/GameOver/Panel";
const char* kDieImage = "EndWindows/GameOver/Panel/Window";
// Ends in a slash, as kWinButtons and kResumeButtons do, so a button's name can be appended
// directly.
const char* kGameOverButtons = "EndWindows/GameOver/Panel/Window/";
const char* kWinPanel = "EndWindows/Win/Panel";
const char* kWinButtons = "EndWindows/Win/Panel/Window/";

mg::Json Parse(const char* text) {
    return mg::Json::parse(text);
}

// The game interface with the end windows from their shared template laid in.
mg::Json EndWindowsUIScene() {
    std::ifstream in(MAULGRIM_TEST_FIXTURES "/ui/EndWindowsUI.json");
    std::stringstream text;
    text << in.rdbuf();
    return mg::Json::parse(text.str());
}

/// The game scene, started and running, with stand-ins for the scenes the windows lead to.
struct EndWindowsGameScene {
    // Declared before the world, so it is built first and destroyed last and covers the engine's
    // whole life.
    mgtest::MemoryProfile profile;
    mgtest::TestWorld w;
    UIController* hub = nullptr;

    EndWindowsGameScene() {
        // Sent events are kept statically and would otherwise carry over from an earlier test into
        // the counts.
        mg::AnalyticsClient::ClearSentEvents();
        w.source().Add("SC_Loading", Parse(R"({"objects":[{"name":"LoadingStandIn"}]})"));
        w.source().Add("SC_MainMenu", Parse(R"({"objects":[{"name":"MenuStandIn"}]})"));
        w.Load("SC_Game", EndWindowsUIScene());
        w.Frames(1);
        // Read after the first frame, once the scene's objects have started; tests that use the
        // hub assume it is not null.
        hub = UIController::Instance();
        mg::Time::SetTimeScale(1.f);  // as after the loading screen's continue
    }
    // A missing object counts as inactive, so an EXPECT_FALSE on this passes for a mistyped path
    // too; pair it with a check that expects true.
    bool Active(const std::string& path) {
        mg::GameObject* g = w.Find(path);
        return g && g->activeInHierarchy();
    }
    /// A tap through the same hit test a finger uses; false when nothing pressable is there.
    bool Press(const std::string& path) {
        mg::GameObject* g = w.Find(path);
        return g && mg::UISystem::Current()->PressWidget(*g) != nullptr;
    }
    // Gives a marker text when the object or its image is missing, so a comparison fails with a
    // readable message instead of dereferencing null.
    std::string SpriteOf(const std::string& path) {
        mg::GameObject* g = w.Find(path);
        auto* image = g ? g->GetComponent<mg::Image>() : nullptr;
        return image ? image->sprite : "<no image>";
    }
    std::vector<std::string> Scenes() { return w.scenes().LoadedSceneNames(); }
    // Waits just past the two seconds after which the death window appears.
    void Die(DeathType type) {
        w.Find("Player")->GetComponent<PlayerController>()->Death(type);
        w.Seconds(2.1f);
    }
};

// Counts events whose name starts with the prefix. An event without an id is named by the first
// step of its progression, if it has one; rfind with position 0 can match only at the start.
int CountEvents(const std::string& prefix) {
    int n = 0;
    for (const auto& e : mg::AnalyticsClient::SentEvents()) {
        const std::string& id =
            e.eventId.empty() && !e.progression.empty() ? e.progression.front() : e.eventId;
        if (id.rfind(prefix, 0) == 0) ++n;
    }
    return n;
}
}  // namespace

TEST(GameOverWindow, EveryDeathShowsTheBloodAfterOneSecondAndTheWindowAfterTwo) {
    EndWindowsGameScene g;
    ASSERT_NE(g.hub, nullptr);
    ASSERT_NE(g.hub->gameOverWindow(), nullptr);
    EXPECT_FALSE(g.Active(kBlood));
    EXPECT_FALSE(g.Active(kDeathPanel));
    for (DeathType type :
         {DeathType::Maulgrim, DeathType::FearStatue, DeathType::Maulgrim_Bed, DeathType::Maulgrim_Locker}) {
        SCOPED_TRACE(static_cast<int>(type));
        // One scene serves the four kinds of death, so each round first hides the panel, shows the
        // play screen, clears the events and revives the player. A player still dead would ignore
        // the next death.
        g.hub->DisableDeathPanel();
        g.hub->ShownGamePlay();
        mg::AnalyticsClient::ClearSentEvents();
        auto* player = g.w.Find("Player")->GetComponent<PlayerController>();
        mgtest::Revive(*player);
        player->Death(type);
        g.w.Frames(1);
        EXPECT_FALSE(g.Active(kEndWindowsPlay));
        // Together with the single frame above this is about 0.92 s, just short of the blood at 1
        // s. The next steps bring the total to about 1.12 s, with blood but no window, and then
        // 2.12 s, with both.
        g.w.Seconds(0.9f);
        EXPECT_FALSE(g.Active(kBlood));
        g.w.Seconds(0.2f);
        EXPECT_TRUE(g.Active(kBlood));
        EXPECT_FALSE(g.Active(kDeathPanel));
        g.w.Seconds(1.f);
        EXPECT_TRUE(g.Active(kDeathPanel));
        EXPECT_EQ(g.SpriteOf(kDieImage), "sprites/test/die_en.png");
        EXPECT_EQ(g.SpriteOf(kBlood), "sprites/overlays/blood_4.png");  // the splash has spread
        // The death is reported once, by the player; the window adds nothing of its own.
        EXPECT_EQ(CountEvents("EnemyCaught"), 1);
        // The count of all events catches a second report under another name, which the prefix
        // count above would miss.
        EXPECT_EQ(mg::AnalyticsClient::SentEvents().size(), 2u);
        // Kills are counted by the enemy's attack, not by the window.
        EXPECT_FALSE(mg::Preferences::HasKey("DeathCount"));
    }
}

TEST(GameOverWindow, TheButtonsLeaveTheSceneAsTheRunAllows) {
    struct Row {
        const char* button;
        bool chapterOneDone;
        std::vector<std::string> scenes;
        const char* click;
    };
    const Row rows[] = {
        // Done chapters stay done: the new game scene starts at the first one without a mark.
        {"RestartChapter", true, {"SC_Loading"}, "GameOverWindowRestartChapterButton"},
        {"RestartChapter", false, {"SC_Loading"}, "GameOverWindowRestartChapterButton"},
        // Nothing to lose yet: no question.
        {"RestartGame", false, {"SC_Loading"}, "GameOverWindowRestartGameButton"},
        // Progress to lose: the confirmation is the exit window's, which is not in this scene, so
        // the window stays.
        {"RestartGame", true, {"SC_Game"}, "GameOverWindowRestartGameButton"},
        {"BackToMenu", true, {"SC_MainMenu"}, "GameOverWindowBackButton"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.button) + (r.chapterOneDone ? " after chapter one" : " in chapter one"));
        // A new scene for each row, because most of these buttons leave it. The chapter mark is
        // stored before the death, so the window already finds it when it opens.
        EndWindowsGameScene g;
        if (r.chapterOneDone) mg::Preferences::SetString("ChapterOne", "Done");
        g.Die(DeathType::Maulgrim);
        // Drops the events of the death itself, leaving only those caused by the press.
        mg::AnalyticsClient::ClearSentEvents();
        ASSERT_TRUE(g.Press(std::string(kGameOverButtons) + r.button));
        EXPECT_EQ(CountEvents(std::string("TapButton:MainMenu:") + r.click), 1);
        // The press only asks for the change of scene; the loaded list is read a frame later.
        g.w.Frames(1);
        EXPECT_EQ(g.Scenes(), r.scenes);
        // None of these buttons may erase or create the chapter mark by itself, whichever scene
        // follows.
        EXPECT_EQ(mg::Preferences::HasKey("ChapterOne"), r.chapterOneDone);
        if (r.scenes.front() == "SC_Game") {
            EXPECT_TRUE(g.Active(kDeathPanel));
        }
    }
}

TEST(GameOverWindow, ResumingPutsTheDeathPanelAwayBeforeTheSceneGoes) {
    EndWindowsGameScene g;
    g.Die(DeathType::FearStatue);
    ASSERT_TRUE(g.Active(kDeathPanel));
    // Checked without stepping a frame: the panel and the blood have to be gone by the time the
    // call returns.
    SaveGameProgress::Instance()->ResumeGame();
    EXPECT_FALSE(g.Active(kDeathPanel));
    EXPECT_FALSE(g.Active(kBlood));
}

TEST(WinWindow, TheRestartButtonsFollowTheSelectionAndTheUnlocks) {
    struct Row {
        GameQuality selected;
        bool hard, insane;
        bool insaneEnabled;
        bool markers[3];
        const char* insaneLook;
    };
    // Columns are the selected difficulty, the Hard and Insane unlocks, whether Insane can be
    // pressed, the three markers and the Insane picture. Only the first row, Normal with Hard open
    // and Insane closed, locks Insane and shows the locked picture. A marker needs the unlocks to
    // match the selection: Hard is marked with both open but not with Insane closed.
    const Row rows[] = {
        {GameQuality::Normal, true, false, false, {true, false, false}, "sprites/test/locked_en.png"},
        {GameQuality::Hard, true, true, true, {false, true, false}, "sprites/test/insane_en.png"},
        // After the end of the game both are open and the selection is Normal: no marker.
        {GameQuality::Normal, true, true, true, {false, false, false}, "sprites/test/insane_en.png"},
        {GameQuality::Insane, true, true, true, {false, false, true}, "sprites/test/insane_en.png"},
        {GameQuality::Hard, true, false, true, {false, false, false}, "sprites/test/insane_en.png"},
        {GameQuality::Normal, false, false, true, {false, false, false}, "sprites/test/insane_en.png"},
    };
    const char* names[] = {"Normal", "Hard", "Insane"};
    EndWindowsGameScene g;
    EXPECT_FALSE(g.Active(kWinPanel));
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(names[static_cast<int>(r.selected)]) + (r.hard ? " hard" : "") +
                     (r.insane ? " insane" : ""));
        ComplexityController::SetComplexity(r.selected);
        ComplexityController::SetHardUnlocked(r.hard);
        ComplexityController::SetInsaneUnlocked(r.insane);
        // The window is shown again for each row without being hidden, so showing it must refresh
        // the buttons and markers even when it is already up.
        g.hub->ShownGameWin();
        EXPECT_TRUE(g.Active(kWinPanel));
        for (int i = 0; i < 3; ++i) {
            std::string button = std::string(kWinButtons) + names[i];
            // Normal and Hard, indexes 0 and 1, can be pressed in each row; only Insane depends on
            // the table. The names follow the order of the GameQuality values used as an index
            // above.
            EXPECT_EQ(g.w.Find(button)->GetComponent<mg::Button>()->interactable, i < 2 || r.insaneEnabled)
                << names[i];
            EXPECT_EQ(g.Active(button + "/Marker"), r.markers[i]) << names[i];
        }
        EXPECT_EQ(g.SpriteOf(std::string(kWinButtons) + "Insane"), r.insaneLook);
    }
    EXPECT_EQ(g.SpriteOf(std::string(kWinButtons) + "Normal"), "sprites/test/normal_en.png");
    EXPECT_EQ(g.SpriteOf(std::string(kWinButtons) + "Hard"), "sprites/test/hard_en.png");
    EXPECT_EQ(g.SpriteOf("EndWindows/Win/Panel/Window"), "sprites/test/win_en.png");
}

TEST(WinWindow, ARestartSetsTheDifficultyAndStartsOverAtOnce) {
    struct Row {
        const char* button;
        GameQuality quality;
    };
    for (const Row& r : {Row{"Hard", GameQuality::Hard}, Row{"Insane", GameQuality::Insane},
                         Row{"Normal", GameQuality::Normal}}) {
        SCOPED_TRACE(r.button);
        EndWindowsGameScene g;
        // Starts from a difficulty other than the expected one, so the check after the press
        // cannot pass on a value that was already there.
        ComplexityController::SetComplexity(r.quality == GameQuality::Normal ? GameQuality::Hard
                                                                             : GameQuality::Normal);
        // Opens Insane as well, since a locked button would not take the press.
        ComplexityController::UnlockAllComplexity();
        g.hub->ShownGameWin();
        ASSERT_TRUE(g.Press(std::string(kWinButtons) + r.button));
        // The difficulty is read before the next frame, so it must be set during the press, while
        // the scene change is allowed one frame.
        EXPECT_EQ(ComplexityController::Complexity(), r.quality);
        g.w.Frames(1);
        EXPECT_EQ(g.Scenes(), std::vector<std::string>{"SC_Loading"});
    }

    // A locked Insane does not answer.
    EndWindowsGameScene g;
    ComplexityController::SetComplexity(GameQuality::Normal);
    // Normal selected with only Hard open is the combination that locks Insane. Press returns
    // false because the hit test finds nothing pressable there.
    ComplexityController::SetHardUnlocked(true);
    g.hub->ShownGameWin();
    EXPECT_FALSE(g.Press(std::string(kWinButtons) + "Insane"));
    EXPECT_EQ(ComplexityController::Complexity(), GameQuality::Normal);
}

TEST(EndWindows, ALanguageChangeReachesTheGameOverAndWinPictures) {
    EndWindowsGameScene g;
    ComplexityController::SetComplexity(GameQuality::Normal);
    ComplexityController::SetHardUnlocked(true);
    g.hub->ShownGameWin();
    // False selects Russian. No frame is run afterwards, so the pictures must change during the
    // call, including that of the game over window, which has not been opened.
    Localization::Instance()->ChangeLanguage(false);
    EXPECT_EQ(g.SpriteOf(kDieImage), "sprites/test/die_ru.png");
    EXPECT_EQ(g.SpriteOf("EndWindows/Win/Panel/Window"), "sprites/test/win_ru.png");
    EXPECT_EQ(g.SpriteOf(std::string(kWinButtons) + "Normal"), "sprites/test/normal_ru.png");
    EXPECT_EQ(g.SpriteOf(std::string(kWinButtons) + "Hard"), "sprites/test/hard_ru.png");
    // The Insane look is the button states' to set.
    EXPECT_EQ(g.SpriteOf(std::string(kWinButtons) + "Insane"), "sprites/test/locked_en.png");
    // Opening the window again sets the button states anew, and only then does the Insane picture
    // take the new language.
    g.hub->ShownGameWin();
    EXPECT_EQ(g.SpriteOf(std::string(kWinButtons) + "Insane"), "sprites/test/locked_ru.png");
    Localization::Instance()->ChangeLanguage(true);
}

namespace {
const char* kResume = "ResumeWindow/Resume/Panel";
const char* kResumeButtons = "ResumeWindow/Resume/Panel/Window/";

/// The main menu with the resume window, the real loading scene and a small game scene.
struct MenuScene {
    mgtest::MemoryProfile profile;
    mgtest::TestWorld w;
    int gameLoads = 0;
    // Declared after the world, so it is destroyed before the scene manager it listens to. Its
    // callback holds a pointer to this object, which therefore must not be copied or moved.
    mg::Subscription loads;

    MenuScene() {
        w.source().Add("SC_Game", Parse(R"({"objects":[{"name":"GameStandIn"}]})"));
        w.Load("SC_MainMenu", Parse(R"({"objects":[{"template":"ResumeWindow"}]})"));
        // Subscribed after the menu has loaded, and counting only SC_Game, so the count starts at
        // zero and rises once for each load of the game.
        loads = w.scenes().sceneLoaded.Subscribe([this](mg::Scene& s, mg::LoadSceneMode) {
            if (s.name() == "SC_Game") ++gameLoads;
        });
        w.Frames(1);
        mg::Time::SetTimeScale(1.f);
    }
    ResumePopup& popup() { return *w.Find("ResumeWindow/Resume")->GetComponent<ResumePopup>(); }
    bool Active(const std::string& path) {
        mg::GameObject* g = w.Find(path);
        return g && g->activeInHierarchy();
    }
    bool Press(const std::string& path) {
        mg::GameObject* g = w.Find(path);
        return g && mg::UISystem::Current()->PressWidget(*g) != nullptr;
    }
};
}  // namespace

TEST(ResumeWindow, ShowsReadyAndCancelLeavesTheMenuAsItWas) {
    MenuScene m;
    EXPECT_FALSE(m.Active(kResume));
    m.popup().Show();
    EXPECT_TRUE(m.Active(kResume));
    EXPECT_FALSE(m.Active(std::string(kResumeButtons) + "Loading"));
    EXPECT_TRUE(m.w.Find(std::string(kResumeButtons) + "Continue")->GetComponent<mg::Button>()->interactable);
    ASSERT_TRUE(m.Press(std::string(kResumeButtons) + "Cancel"));
    EXPECT_FALSE(m.Active(kResume));
    // Leaves ten frames in which a load wrongly started by Cancel would show up in the scene list.
    m.w.Frames(10);
    EXPECT_EQ(m.w.scenes().LoadedSceneNames(), std::vector<std::string>{"SC_MainMenu"});
}

TEST(ResumeWindow, BothWaysLoadTheGameOnceBehindTheLoadingScreenAndPlayResumesAfterTheTap) {
    struct Row {
        const char* button;
        bool marksKept;
    };
    for (const Row& r : {Row{"Continue", true}, Row{"Restart", false}}) {
        SCOPED_TRACE(r.button);
        MenuScene m;
        // Stores both kinds of state: the chapter marks and ShownChaperBtn, which Restart must
        // erase and Continue must keep, and the quality, reached-chapter and unlock values, which
        // survive either choice.
        for (const char* key : {"ChapterOne", "ChapterTwo"})
            mg::Preferences::SetString(key, "Done");
        mg::Preferences::SetString("ShownChaperBtn", "");
        mg::Preferences::SetString("ContinueQuality", "Hard");
        mg::Preferences::SetString("ReachedChapterOneHard", "Yes");
        ComplexityController::SetHardUnlocked(true);
        m.popup().Show();
        ASSERT_TRUE(m.Press(std::string(kResumeButtons) + r.button));
        // Only Continue is checked for the waiting state: its Loading sign is up and the same
        // button no longer answers, so an impatient second tap cannot start another load.
        if (r.marksKept) {
            // A second tap while it waits starts nothing more.
            EXPECT_TRUE(m.Active(std::string(kResumeButtons) + "Loading"));
            EXPECT_FALSE(m.Press(std::string(kResumeButtons) + r.button));
        }
        // Stops as soon as the game scene appears, or after 600 frames, which is 10 s, so a load
        // that never comes fails the checks below instead of hanging.
        for (int i = 0; i < 600 && !m.w.scenes().GetSceneByName("SC_Game"); ++i)
            m.w.Frames(1);
        // Two more seconds give the menu time to go and a second load time to show itself before
        // the count is checked.
        m.w.Frames(120);
        EXPECT_EQ(m.gameLoads, 1);
        EXPECT_EQ(m.w.scenes().GetSceneByName("SC_MainMenu"), nullptr);
        EXPECT_EQ(mg::Time::timeScale(), 0.f);  // frozen until the player taps
        auto* view = m.w.engine().FindFirst<LodingScreenUIController>();
        ASSERT_NE(view, nullptr);
        // Stands for the player's tap. Afterwards the loading scene must be gone and time running
        // again, and the game must not have been loaded a second time.
        view->Continue();
        m.w.Frames(60);
        EXPECT_EQ(m.w.scenes().LoadedSceneNames(), std::vector<std::string>{"SC_Game"});
        EXPECT_EQ(mg::Time::timeScale(), 1.f);
        EXPECT_EQ(m.gameLoads, 1);
        // ShownChaperBtn is checked by presence and not by value, just like the chapter marks.
        for (const char* key : {"ChapterOne", "ChapterTwo", "ShownChaperBtn"})
            EXPECT_EQ(mg::Preferences::HasKey(key), r.marksKept) << key;
        // What outlives a run stays either way.
        EXPECT_EQ(mg::Preferences::GetString("ContinueQuality"), "Hard");
        EXPECT_TRUE(mg::Preferences::HasKey("ReachedChapterOneHard"));
        EXPECT_TRUE(ComplexityController::HardUnlocked());
    }
}

TEST(PlayScreenWard, ASpentWardFreezesTheSceneEnemyForFiveSecondsAndWardsItForEight) {
    EndWindowsGameScene g;
    // No agent: the enemy stands still, so only the ward moves its state; it says so once.
    EnemyController* enemy = nullptr;
    {
        // The capture has to be alive before the component is added, because it declares the
        // expected error. It ends with this block, so a later error in the test is no longer
        // expected.
        mg::LogCapture log;
        enemy = g.w.engine().CreateGameObject("Enemy")->AddComponent<EnemyController>();
        g.w.Frames(1);
        EXPECT_EQ(log.CountLevel(mg::LogLevel::Error), 1);
        EXPECT_TRUE(log.Contains("EnemyController on 'Enemy' has no NavMeshAgent"));
    }
    const std::string ward = "Canvas/Screen/Play/FearWard";
    auto* button = g.w.Find(ward)->GetComponent<mg::Button>();
    // Looks the image up on each call, so it reports the current fade and not the one from when
    // the lambda was made.
    auto alpha = [&] { return g.w.Find(ward)->GetComponent<mg::Image>()->color.a; };
    // One ward is enough to tell spending from an empty purse; ShowFearWard then brings the button
    // up to date with the new count.
    PlayerData::Instance()->SetFearWardCount(1);
    g.hub->ShowFearWard();

    ASSERT_TRUE(g.Press(ward));
    EXPECT_EQ(PlayerData::Instance()->FearWardCount(), 0);
    // The count drops during the press itself, but the enemy is checked one frame later.
    g.w.Frames(1);
    EXPECT_TRUE(enemy->IsFreezed());
    EXPECT_TRUE(enemy->fearWardUsed);
    EXPECT_FALSE(button->interactable);
    EXPECT_FLOAT_EQ(alpha(), 0.5f);
    // With the frame above this makes about 4.82 s, just inside the five-second freeze. The
    // following 0.3 s ends it at about 5.12 s, and 3 s more reach about 8.12 s, past the eight
    // seconds of warding.
    g.w.Seconds(4.8f);
    EXPECT_TRUE(enemy->IsFreezed());
    g.w.Seconds(0.3f);
    EXPECT_FALSE(enemy->IsFreezed());
    EXPECT_TRUE(enemy->fearWardUsed);  // walks again, but does not hunt yet
    EXPECT_TRUE(button->interactable);
    EXPECT_FLOAT_EQ(alpha(), 1.f);
    g.w.Seconds(3.f);
    EXPECT_FALSE(enemy->fearWardUsed);

    // An empty purse spends nothing and leaves the enemy alone.
    ASSERT_TRUE(g.Press(ward));
    g.w.Frames(1);
    EXPECT_EQ(PlayerData::Instance()->FearWardCount(), 0);
    EXPECT_FALSE(enemy->IsFreezed());
    EXPECT_FALSE(enemy->fearWardUsed);
}

TEST(GameOverWindow, ASecondDeathBeforeTheWindowIsIgnored) {
    EndWindowsGameScene g;
    auto* player = g.w.Find("Player")->GetComponent<PlayerController>();
    player->Death(DeathType::Maulgrim);
    g.w.Seconds(0.5f);
    // Cleared between the two deaths, so an event found at the end could only come from the second
    // one.
    mg::AnalyticsClient::ClearSentEvents();
    // The statue's timer running out just after the blow.
    player->Death(DeathType::FearStatue);
    // Brings the total to 3 s after the first death. The window is up by then, which shows that
    // the second death did not cancel the first one's timing.
    g.w.Seconds(2.5f);
    EXPECT_TRUE(mg::AnalyticsClient::SentEvents().empty());
    EXPECT_TRUE(g.Active(kDeathPanel));
}

TEST(GameOverWindow, TellsWhatCaughtThePlayerInTheirLanguageUnlessTheSettingIsOff) {
    struct Row {
        const char* label;
        bool english;
        int stored;  // -1: nothing stored
        bool shown;
    };
    const Row rows[] = {
        {"nothing stored, English", true, -1, true},
        {"on, Russian", false, 1, true},
        {"off", true, 0, false},
    };
    const DeathCause cause{DeathType::Maulgrim_Locker, HuntClue::SearchedHiding};
    const std::string reason = std::string(kGameOverButtons) + "Reason";
    for (const Row& r : rows) {
        SCOPED_TRACE(r.label);
        EndWindowsGameScene g;
        // With nothing stored the setting is left untouched, which tests its default: the reason
        // is shown.
        if (r.stored >= 0) DeathReasonSetting::SetEnabled(r.stored == 1);
        Localization::Instance()->ChangeLanguage(r.english);
        // The cause is passed on with the death itself, and the language is already set, so the
        // first words shown must be in that language.
        g.w.Find("Player")->GetComponent<PlayerController>()->Death(cause.type, cause.clue);
        g.w.Seconds(2.1f);
        ASSERT_TRUE(g.Active(kDeathPanel));
        EXPECT_EQ(g.Active(reason), r.shown);
        // With the setting off there are no words to read or measure, so the remaining checks do
        // not apply.
        if (!r.shown) continue;
        auto text = [&](const char* child) {
            return g.w.Find(reason + "/" + child)->GetComponent<mg::Text>()->text;
        };
        const LocalizatedText line = DeathReason::Line(cause), tip = DeathReason::Tip(cause);
        EXPECT_EQ(text("Line"), r.english ? line.EngText() : line.RusText());
        EXPECT_EQ(text("Tip"), r.english ? tip.EngText() : tip.RusText());
        // A language change while the window is up reaches the words too.
        Localization::Instance()->ChangeLanguage(!r.english);
        EXPECT_EQ(text("Line"), r.english ? line.RusText() : line.EngText());
        // The words sit between the title and the buttons, clear of both.
        const mg::UISystem& ui = *mg::UISystem::Current();
        const mg::Rect words = ui.ScreenRect(*g.w.Find(reason));
        for (const char* other : {"Title", "RestartChapter", "RestartGame", "BackToMenu"}) {
            SCOPED_TRACE(other);
            const mg::Rect o = ui.ScreenRect(*g.w.Find(std::string(kGameOverButtons) + other));
            // Checks that the words lie wholly above or wholly below the other element. Touching
            // edges are allowed, and a sideways offset alone would not pass.
            EXPECT_TRUE(words.y >= o.y + o.height || o.y >= words.y + words.height);
        }
        const mg::Rect window = ui.ScreenRect(*g.w.Find(kDieImage));
        // Sideways the words must stay within the window picture, in whichever language was
        // switched to last.
        EXPECT_GE(words.x, window.x);
        EXPECT_LE(words.x + words.width, window.x + window.width);
        Localization::Instance()->ChangeLanguage(true);
    }
}

TEST(GameOverWindow, ADeathWithoutACauseShowsNoReason) {
    EndWindowsGameScene g;
    // Opens the window directly and not through the player's death, so no cause is ever handed to
    // it. The panel must still appear on time, only without the Reason block.
    g.hub->gameOverWindow()->ShowWithBlood();
    g.w.Seconds(2.1f);
    ASSERT_TRUE(g.Active(kDeathPanel));
    EXPECT_FALSE(g.Active(std::string(kGameOverButtons) + "Reason"));
}
