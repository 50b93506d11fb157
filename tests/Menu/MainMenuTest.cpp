/*
 * These tests drive the main menu scene the way a player would: each builds a MenuRun from a
 * stored profile, presses buttons by their object path, and reads back what is shown, what was
 * stored in Preferences and which analytics events were sent. The profile given at construction
 * decides what the menu opens with, so a table test makes a new run for every row. Presses act on
 * the scene as it stands, so an outcome that needs a frame or a scene load is checked only after
 * frames have been run.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Core/AudioController.h"
#include "Core/ComplexityController.h"
#include "Menu/MainMenuUIController.h"
#include "Platform/Audio/AudioSource.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Scene.h"
#include "Platform/Device/Device.h"
#include "Platform/Preferences/Preferences.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Image.h"
#include "Support/MenuRun.h"

using mg::Preferences;
using mgtest::MenuRun;
using mgtest::Profile;
using mgtest::Seasoned;

namespace {
const char* kUnlocked = "sprites/ui/button_wide.png";
const char* kLocked = "sprites/ui/button_locked.png";
const mg::Color kSelected{1.f, 0.38f, 0.32f, 1.f};

// Looks the button up afresh on each call, so the sprite and colour read are the current ones. The
// button must exist under MainMenu/Screen, as the object found is used without a null check.
mg::Image* ImageOf(MenuRun& r, const std::string& button) {
    return r.Object("SC_MainMenu", "MainMenu/Screen/" + button)->GetComponent<mg::Image>();
}
}  // namespace

TEST(MainMenu, OpeningWithAStoredDifficultyTintsItsButtonAndReportsItWithoutChangingIt) {
    const struct {
        int stored;
        const char* button;
        GameQuality quality;
    } cases[] = {{0, "Normal", GameQuality::Normal},
                 {1, "Hard", GameQuality::Hard},
                 {2, "Insane", GameQuality::Insane},
                 {7, "Insane", GameQuality::Insane}};
    for (auto& c : cases) {
        MenuRun r(Seasoned({{"Complexity", c.stored}}));
        // All three buttons are checked, not just the chosen one: with 1 stored, Hard must be
        // kSelected while Normal and Insane stay white. Wrapping b in a string makes the
        // comparison go by text instead of by pointer.
        for (const char* b : {"Normal", "Hard", "Insane"})
            EXPECT_EQ(ImageOf(r, b)->color, std::string(b) == c.button ? kSelected : mg::Color::White())
                << c.stored << " " << b;
        // Nothing has been pressed here: applying the stored difficulty while the menu opens sends
        // the same event as a tap. For a stored 1 the name built is
        // TapButton:MainMenu:DifficultyHardButton.
        EXPECT_EQ(r.Count(std::string("TapButton:MainMenu:Difficulty") + c.button + "Button"), 1) << c.stored;
        EXPECT_EQ(r.Count("TapButton:MainMenu:FearWardButton"), 1) << "sent as the menu opens";
        EXPECT_EQ(ComplexityController::Complexity(), c.quality);
        // Written back as the value it was read as: a stray 7 becomes Insane's 2.
        EXPECT_EQ(Preferences::GetInt("Complexity"), int(c.quality)) << c.stored;
    }
}

TEST(MainMenu, TheUpperDifficultiesStartLockedOnAFreshProfileAndOpenOnTheFirstFrame) {
    // The 0 stops the run before the menu's first frame, the only time the locked look can be
    // seen. The r.Frames(1) further down supplies the frame that unlocks both buttons.
    MenuRun r(Seasoned(), 0);
    auto* hard = r.Object("SC_MainMenu", "MainMenu/Screen/Hard")->GetComponent<mg::Button>();
    EXPECT_EQ(ImageOf(r, "Hard")->sprite, kLocked);
    EXPECT_EQ(ImageOf(r, "Insane")->sprite, kLocked);
    EXPECT_FALSE(hard->interactable);
    // Press reports false for a button that is not interactable, and the difficulty read next
    // shows that the refused press had no effect.
    EXPECT_FALSE(r.Press("MainMenu/Screen/Hard"));
    EXPECT_EQ(ComplexityController::Complexity(), GameQuality::Normal);
    r.Frames(1);
    for (const char* b : {"Normal", "Hard", "Insane"}) {
        EXPECT_EQ(ImageOf(r, b)->sprite, kUnlocked) << b;
        EXPECT_TRUE(r.Object("SC_MainMenu", std::string("MainMenu/Screen/") + b)
                        ->GetComponent<mg::Button>()
                        ->interactable)
            << b;
    }
    EXPECT_TRUE(ComplexityController::HardUnlocked());
    EXPECT_TRUE(ComplexityController::InsaneUnlocked());
    ASSERT_TRUE(r.Press("MainMenu/Screen/Hard"));
    EXPECT_EQ(Preferences::GetInt("Complexity"), 1);
    EXPECT_EQ(ImageOf(r, "Hard")->color, kSelected);
    EXPECT_EQ(ImageOf(r, "Normal")->color, mg::Color::White());
    // The exit button is laid out but not offered.
    EXPECT_FALSE(r.Shown("MainMenu/Screen/Exit"));
}

TEST(MainMenu, TheRateWindowIsOfferedOnceARunAndNeverAfterThePlayerWentToRate) {
    // The last two rows keep the ShowRateUs request and add one mark each, so they show that
    // either RateShown or Rated alone is enough to hold the window back.
    const struct {
        const char* name;
        Profile profile;
        bool shown;
    } cases[] = {
        {"nothing asked for it", Seasoned(), false},
        {"a chapter asked for it", Seasoned({{"ShowRateUs", ""}}), true},
        {"already shown this run", Seasoned({{"ShowRateUs", ""}, {"RateShown", "True"}}), false},
        {"rated before", Seasoned({{"ShowRateUs", ""}, {"Rated", ""}}), false},
    };
    for (auto& c : cases) {
        MenuRun r(c.profile);
        EXPECT_EQ(r.Shown("RateUsPopup/RateUs/Panel"), c.shown) << c.name;
    }
    MenuRun r(Seasoned({{"ShowRateUs", ""}}));
    ASSERT_TRUE(r.Shown("RateUsPopup/RateUs/Panel"));
    // Read before any button is pressed: the mark is written when the window appears, not when the
    // player answers it.
    EXPECT_EQ(Preferences::GetString("RateShown"), "True");
    ASSERT_TRUE(r.Press("RateUsPopup/RateUs/Panel/Window/Cancel"));
    EXPECT_FALSE(r.Shown("RateUsPopup/RateUs/Panel"));
    // The menu is loaded again inside the same MenuRun, so the preferences written so far still
    // hold. A new MenuRun would start from its own profile and could not show the once-a-run rule.
    r.runtime.engine().scenes().LoadScene("SC_MainMenu");
    r.Frames(2);
    EXPECT_FALSE(r.Shown("RateUsPopup/RateUs/Panel")) << "twice in one run";
}

TEST(MainMenu, RatingOpensTheStorePageOfThePlatformAndIsRemembered) {
    // LinuxPlayer expects the same page as IPhonePlayer, so of these three platforms Android is
    // the one treated apart.
    const struct {
        const char* platform;
        const char* url;
    } cases[] = {{"Android", "https://maulgrim.games/store/android"},
                 {"IPhonePlayer", "https://maulgrim.games/store/ios"},
                 {"LinuxPlayer", "https://maulgrim.games/store/ios"}};
    for (auto& c : cases) {
        MenuRun r(Seasoned({{"ShowRateUs", ""}}));
        std::vector<std::string> opened;
        mg::Device::SetUrlHandler([&](const std::string& url) { opened.push_back(url); });
        // The platform is overridden after the menu has opened and before the press, which works
        // because the page is picked when Rate is pressed. It is put back right afterwards so the
        // override does not carry into the next row.
        mg::Device::OverridePlatform(c.platform);
        ASSERT_TRUE(r.Press("RateUsPopup/RateUs/Panel/Window/Rate"));
        mg::Device::OverridePlatform("");
        // Comparing the whole list also checks the number of calls: one press must open exactly
        // one address.
        EXPECT_EQ(opened, std::vector<std::string>{c.url}) << c.platform;
        EXPECT_TRUE(Preferences::HasKey("Rated"));
        EXPECT_FALSE(r.Shown("RateUsPopup/RateUs/Panel"));
    }
}

TEST(MainMenu, ThePrivacyNoticeClosedWithoutAcceptingComesBackAndItsLinkOpensThePolicy) {
    // A bare Profile is used instead of Seasoned because the privacy notice has to be up when the
    // menu opens.
    MenuRun r(Profile{{"EnglishLocalization", "Yes"}});
    std::vector<std::string> opened;
    mg::Device::SetUrlHandler([&](const std::string& url) { opened.push_back(url); });
    ASSERT_TRUE(r.Press("PrivacyPopup/Privacy/Panel/Window/Policy"));
    EXPECT_EQ(opened, std::vector<std::string>{"https://maulgrim.games/privacy"});
    ASSERT_TRUE(r.Press("PrivacyPopup/Privacy/Panel/Window/Close"));
    EXPECT_FALSE(r.Shown("PrivacyPopup/Privacy/Panel"));
    // The ward note follows acceptance only. Closing the notice leaves both the note hidden and
    // the acceptance key unwritten, which is why the notice can still be brought back.
    EXPECT_FALSE(r.Shown("FearWardFirst/Note"));
    EXPECT_FALSE(Preferences::HasKey("PrivacyPolicyAccepted"));
    // The menu's own policy link brings it back.
    ASSERT_TRUE(r.Press("MainMenu/Screen/Privacy"));
    EXPECT_TRUE(r.Shown("PrivacyPopup/Privacy/Panel"));
}

TEST(MainMenu, TheMenuMusicLoopsQuietlyWhileTheScreenIsUpAndStopsForTheStoryAndTheGame) {
    // StoryWatched counts by being present, even with the value 0. With it stored, New Game below
    // goes straight to loading and no story comes in between.
    MenuRun r(Seasoned({{"StoryWatched", 0}}));
    // This pointer is fetched once and read again after the menu scene has been left, so the test
    // relies on the music source outliving that scene.
    auto* music = AudioController::Instance()->MusicSource();
    ASSERT_NE(music, nullptr);
    ASSERT_TRUE(music->clip);
    EXPECT_EQ(music->clip->name(), "menu");
    EXPECT_TRUE(music->loop);
    EXPECT_FLOAT_EQ(music->volume, 0.3f);
    EXPECT_TRUE(music->isPlaying());
    ASSERT_TRUE(r.Press("MainMenu/Screen/Story"));
    EXPECT_EQ(r.Count("TapButton:MainMenu:StoryButton"), 1);
    EXPECT_TRUE(r.Shown("Story/Panel"));
    EXPECT_FALSE(music->isPlaying()) << "the story has its own sound";
    ASSERT_TRUE(r.Press("Story/Panel/Skip"));
    EXPECT_TRUE(r.Shown("MainMenu/Screen"));
    EXPECT_TRUE(music->isPlaying());
    r.OpenChapters();
    ASSERT_TRUE(r.Press("ChapterSelect/Window/NewGame"));
    r.Frames(2);
    EXPECT_FALSE(music->isPlaying());
}

TEST(MainMenu, TheOptionsWindowOpensFromTheMenuWithoutItsMainMenuButtonAndBackCloses) {
    MenuRun r(Seasoned());
    ASSERT_TRUE(r.Press("MainMenu/Screen/Options"));
    EXPECT_EQ(r.Count("TapButton:MainMenu:OptionButton"), 1);
    EXPECT_TRUE(r.Shown("Options/Panel"));
    EXPECT_FALSE(r.Shown("Options/Panel/Window/MainMenu"));
    ASSERT_TRUE(r.Press("Options/Panel/Window/Back"));
    EXPECT_FALSE(r.Shown("Options/Panel"));
    EXPECT_EQ(Preferences::GetString("SceneNumber"), "SC_MainMenu");
}

TEST(MainMenu, StartGameTellsTheStoryOrOffersToResumeOrEntersTheGameOnce) {
    const struct {
        const char* name;
        Profile profile;
        // At most one of the two is true. When both are false, StartGame is expected to go
        // straight into the game.
        bool story, resume;
    } cases[] = {
        {"story never shown", Seasoned({{"ChapterOne", "Done"}}), true, false},
        {"a run in progress", Seasoned({{"StoryWatched", 0}, {"ChapterOne", "Done"}}), false, true},
        {"nothing in progress", Seasoned({{"StoryWatched", 0}}), false, false},
    };
    // The first row also has a chapter done, yet expects the story and no resume window: an unseen
    // story takes precedence over a run in progress.
    for (auto& c : cases) {
        MenuRun r(c.profile);
        // The counter is declared before the subscription whose handler writes to it by reference,
        // so it is destroyed after it. Adding the comparison counts 1 for SC_Game and 0 for other
        // scenes, such as SC_Loading.
        int gameLoads = 0;
        auto loaded = r.runtime.engine().scenes().sceneLoaded.Subscribe(
            [&](mg::Scene& scene, mg::LoadSceneMode) { gameLoads += scene.name() == "SC_Game"; });
        auto* menu = r.runtime.engine().FindFirst<MainMenuUIController>();
        ASSERT_NE(menu, nullptr);
        menu->StartGame();
        r.Frames(1);
        EXPECT_EQ(r.Shown("Story/Panel"), c.story) << c.name;
        EXPECT_EQ(r.Shown("ResumeWindow/Resume/Panel"), c.resume) << c.name;
        // With the resume window up, the game waits for the player's answer, so the menu must
        // still be the only scene and there is no load to follow.
        if (c.resume) {
            EXPECT_EQ(r.Scenes(), std::vector<std::string>{"SC_MainMenu"}) << c.name;
            continue;
        }
        if (c.story) {
            ASSERT_TRUE(r.Press("Story/Panel/Skip")) << c.name;
        }
        // Loading takes a number of frames the test does not fix, so it waits for the player
        // object to exist. The limit of 600 ends the wait if it never comes, and the checks below
        // then fail instead of the test hanging.
        for (int i = 0; i < 600 && !r.Object("SC_Game", "Player"); ++i)
            r.Frames(1);
        // The spare frames give a second load of SC_Game time to show up in gameLoads; stopping at
        // the first sight of the player could miss it.
        r.Frames(5);
        EXPECT_EQ(gameLoads, 1) << c.name;
        EXPECT_EQ(r.Scenes(), (std::vector<std::string>{"SC_Loading", "SC_Game"})) << c.name;
    }
}

TEST(MainMenu, TheFearWardButtonWithoutItsWindowOpensNothingAndSaysNothing) {
    MenuRun r(Seasoned());
    // Capturing begins once the menu is open, so only messages logged from the press onwards are
    // counted.
    mg::LogCapture log;
    ASSERT_TRUE(r.Press("MainMenu/Screen/FearWard"));
    EXPECT_EQ(r.Count("TapButton:MainMenu:FearWardButton"), 1) << "only the one sent as the menu opened";
    EXPECT_EQ(log.CountLevel(mg::LogLevel::Warning) + log.CountLevel(mg::LogLevel::Error), 0);
    EXPECT_TRUE(r.Shown("MainMenu/Screen"));
}
