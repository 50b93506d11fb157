/*
 * Checks what a death and a resume do to the loaded scenes, the preferences and the
 * SaveGameProgress instance. The fixture loads a game scene whose QuestSystem object carries both
 * components, and registers an empty loading scene for ResumeGame to switch to. The instance lives
 * and dies with the game scene, while the preferences outlast it.
 */
#include <gtest/gtest.h>

#include "Platform/Core/Ref.h"
#include "Platform/Preferences/Preferences.h"
#include "Platform/Preferences/PreferencesStore.h"
#include "Storage/MidChapterSaveStorage.h"
#include "Storage/SaveGameProgress.h"
#include "Support/TestWorld.h"

namespace {
const char* kGameScene = R"({"objects":[
    {"name":"QuestSystem","components":[{"type":"MidChapterSaveStorage"},{"type":"SaveGameProgress"}]}]})";

struct SaveGameProgressGameScene {
    std::unique_ptr<mg::PreferencesStore> store = mg::PreferencesStore::OpenInMemory();
    mgtest::TestWorld w;
    SaveGameProgressGameScene() {
        mg::Preferences::SetCurrent(store.get());
        // Only registered here, not loaded. It has no objects, so once it is the sole scene there
        // is no SaveGameProgress left.
        w.source().Add("SC_Loading", mg::Json::parse(R"({"objects":[]})"));
        w.Load("SC_Game", mg::Json::parse(kGameScene));
    }
    ~SaveGameProgressGameScene() { mg::Preferences::SetCurrent(nullptr); }
};
}  // namespace

TEST(SaveGameProgress, ResumeGameLoadsTheLoadingSceneAloneAndKeepsTheDoneMarks) {
    SaveGameProgressGameScene g;
    mg::Preferences::SetString("ChapterOne", "Done");
    ASSERT_NE(SaveGameProgress::Instance(), nullptr);
    SaveGameProgress::Instance()->OnGameOver();
    SaveGameProgress::Instance()->ResumeGame();
    // The scene switch is looked at only after one frame has run, not straight after ResumeGame.
    g.w.Frames(1);
    EXPECT_EQ(g.w.scenes().LoadedSceneNames(), std::vector<std::string>{"SC_Loading"});
    EXPECT_EQ(SaveGameProgress::Instance(), nullptr);  // it went with the game scene
    EXPECT_EQ(mg::Preferences::GetString("ChapterOne"), "Done");
}

TEST(SaveGameProgress, AReloadedGameSceneHasFreshMidChapterFlagsAndANewInstance) {
    SaveGameProgressGameScene g;
    auto* flags = g.w.Find("QuestSystem")->GetComponent<MidChapterSaveStorage>();
    EXPECT_FALSE(flags->HasOpenedFarCorridor);
    EXPECT_FALSE(flags->HasOpenedSecondCodeDoor);
    flags->HasOpenedFarCorridor = flags->HasOpenedSecondCodeDoor = true;
    // The Ref is kept across the reload so that the test can ask whether the old component was
    // destroyed, which a raw pointer could not tell.
    mg::Ref<SaveGameProgress> first(SaveGameProgress::Instance());

    g.w.LoadNamed("SC_Game");
    // Fetched again because the reload replaced the object; the earlier pointer must not be used
    // from here on.
    flags = g.w.Find("QuestSystem")->GetComponent<MidChapterSaveStorage>();
    EXPECT_FALSE(flags->HasOpenedFarCorridor);
    EXPECT_FALSE(flags->HasOpenedSecondCodeDoor);
    EXPECT_TRUE(first.RefersToDestroyed());
    EXPECT_NE(SaveGameProgress::Instance(), nullptr);
}

TEST(SaveGameProgress, ADeathWritesNothingAndResumingAsksForTheDeathPanelToGoFirst) {
    SaveGameProgressGameScene g;
    mg::Preferences::SetString("ChapterOne", "Done");
    mg::Preferences::SetInt("last_opened_chapter", 2);
    std::vector<std::string> order;
    // Notes which scene is loaded at the moment of the call, so a single entry shows both that the
    // event was raised and when.
    auto hide = SaveGameProgress::OnHideDeathPanel.Subscribe(
        [&] { order.push_back(g.w.scenes().LoadedSceneNames().front()); });
    SaveGameProgress::Instance()->OnGameOver();
    EXPECT_TRUE(order.empty());
    for (const char* key : {"ChapterTwo", "DeathCount", "ContinueQuality", "ShownChaperBtn"})
        EXPECT_FALSE(mg::Preferences::HasKey(key)) << key;
    EXPECT_EQ(mg::Preferences::GetString("ChapterOne"), "Done");
    EXPECT_EQ(mg::Preferences::GetInt("last_opened_chapter"), 2);

    // No frame is run after this, so the event has to be raised inside the call itself.
    SaveGameProgress::Instance()->ResumeGame();
    EXPECT_EQ(order, std::vector<std::string>{"SC_Game"});  // still in the game scene when asked
}
