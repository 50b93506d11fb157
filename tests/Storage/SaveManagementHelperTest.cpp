/*
 * Checks how SaveManagementHelper turns a chapter choice into preference keys and OnChapterChanged
 * calls. The profile fixture swaps in an empty in-memory store and records the announced chapters
 * in order, so a test can compare what was written with what was raised. Three groups of keys
 * behave differently: the progress marks go with ClearSave, last_opened_chapter stays through it,
 * and so do the permanent markers.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Platform/Preferences/Preferences.h"
#include "Platform/Preferences/PreferencesStore.h"
#include "Storage/SaveManagementHelper.h"
#include "Support/TestWorld.h"

namespace {
// PresentProgressKeys reports in this order and the tests compare whole vectors, so expected lists
// must follow it. The spellings are the stored keys themselves and must match to the letter.
const std::vector<std::string> kProgressKeys = {"ChapterOne",    "ChapterTwo",  "ChapterThree",
                                                "ChapterFourth", "ChapterFive", "ShownChaperBtn"};

struct SaveManagementHelperProfile {
    std::unique_ptr<mg::PreferencesStore> store = mg::PreferencesStore::OpenInMemory();
    mgtest::TestWorld w;
    std::vector<ChapterNumber> changes;
    mg::Subscription subscription;
    // The listener captures this, so the profile must stay where it was built. The subscription is
    // declared after changes and is therefore destroyed before it.
    SaveManagementHelperProfile() {
        mg::Preferences::SetCurrent(store.get());
        subscription = SaveManagementHelper::OnChapterChanged.Subscribe(
            [this](ChapterNumber c) { changes.push_back(c); });
    }
    ~SaveManagementHelperProfile() { mg::Preferences::SetCurrent(nullptr); }
    std::vector<std::string> PresentProgressKeys() const {
        std::vector<std::string> present;
        for (const auto& key : kProgressKeys)
            if (mg::Preferences::HasKey(key)) present.push_back(key);
        return present;
    }
};
}  // namespace

// Each case lists the keys that must exist afterwards. For Three these are the marks of One and
// Two plus ShownChaperBtn, with 3 as the last opened chapter; the chosen chapter itself gets no
// mark. One leaves no progress key at all, yet still stores 1.
TEST(SaveManagementHelper, SetProgressMarksTheEarlierChaptersAndAnnouncesTheChapterTwice) {
    struct Case {
        ChapterNumber chapter;
        std::vector<std::string> present;
        int lastOpened;
    };
    const Case cases[] = {
        {ChapterNumber::One, {}, 1},
        {ChapterNumber::Two, {"ChapterOne", "ShownChaperBtn"}, 2},
        {ChapterNumber::Three, {"ChapterOne", "ChapterTwo", "ShownChaperBtn"}, 3},
        {ChapterNumber::Fourth, {"ChapterOne", "ChapterTwo", "ChapterThree", "ShownChaperBtn"}, 4},
        {ChapterNumber::Five,
         {"ChapterOne", "ChapterTwo", "ChapterThree", "ChapterFourth", "ShownChaperBtn"},
         5},
    };
    for (const Case& c : cases) {
        // A new profile for each case keeps marks and announcements of the previous chapter out of
        // the comparison.
        SaveManagementHelperProfile p;
        SaveManagementHelper::ClearSave();
        SaveManagementHelper::SetProgress(c.chapter);
        EXPECT_EQ(p.PresentProgressKeys(), c.present) << static_cast<int>(c.chapter);
        for (const auto& key : c.present) {
            // This key is checked for presence only; its value is not the "Done" of the chapter
            // marks.
            if (key == "ShownChaperBtn") continue;
            EXPECT_EQ(mg::Preferences::GetString(key), "Done") << key;
        }
        EXPECT_EQ(mg::Preferences::GetInt("last_opened_chapter"), c.lastOpened);
        // Two copies of the same chapter: a listener must cope with hearing one SetProgress twice.
        EXPECT_EQ(p.changes, std::vector<ChapterNumber>(2, c.chapter));
        EXPECT_EQ(SaveManagementHelper::CurrentChapter(), c.chapter);
    }
}

TEST(SaveManagementHelper, SetProgressOfContinueOrGhostWritesAndRaisesNothing) {
    for (ChapterNumber choice : {ChapterNumber::Continue, ChapterNumber::Ghost}) {
        SaveManagementHelperProfile p;
        SaveManagementHelper::SetProgress(choice);
        EXPECT_TRUE(p.PresentProgressKeys().empty());
        EXPECT_FALSE(mg::Preferences::HasKey("last_opened_chapter"));
        EXPECT_TRUE(p.changes.empty());
    }
}

TEST(SaveManagementHelper, SetProgressLeavesLaterMarksForClearSaveToRemove) {
    SaveManagementHelperProfile p;
    for (const char* key :
         {"ChapterFive", "ContinueQuality", "ReachedChapterOneHard", "Hidding message marker"})
        mg::Preferences::SetString(key, "x");
    // Going to Two marks the chapters before it but does not remove the later ChapterFive mark, so
    // starting over needs ClearSave as well.
    SaveManagementHelper::SetProgress(ChapterNumber::Two);
    EXPECT_TRUE(mg::Preferences::HasKey("ChapterFive"));

    SaveManagementHelper::ClearSave();
    EXPECT_TRUE(p.PresentProgressKeys().empty());
    // What outlives a run stays.
    for (const char* key : {"ContinueQuality", "ReachedChapterOneHard", "Hidding message marker"})
        EXPECT_TRUE(mg::Preferences::HasKey(key)) << key;
    // Still the 2 written by SetProgress: ClearSave does not reset the last opened chapter.
    EXPECT_EQ(mg::Preferences::GetInt("last_opened_chapter"), 2);
}

TEST(SaveManagementHelper, CurrentChapterReadsTheStoreAndNeverYieldsContinueOrGhost) {
    SaveManagementHelperProfile p;
    EXPECT_EQ(SaveManagementHelper::CurrentChapter(), ChapterNumber::One);  // fresh install
    mg::Preferences::SetInt("last_opened_chapter", 4);
    EXPECT_EQ(SaveManagementHelper::CurrentChapter(), ChapterNumber::Fourth);
    // 9 is beyond the five chapters and reads as One, the same answer as on a fresh install.
    mg::Preferences::SetInt("last_opened_chapter", 9);
    EXPECT_EQ(SaveManagementHelper::CurrentChapter(), ChapterNumber::One);

    SaveManagementHelper::SetCurrentChapter(ChapterNumber::Three);
    SaveManagementHelper::SetCurrentChapter(ChapterNumber::Ghost);  // announced, not stored
    EXPECT_EQ(p.changes, (std::vector<ChapterNumber>{ChapterNumber::Three, ChapterNumber::Ghost}));
    // The Ghost call reached the listeners but left the stored 3 alone.
    EXPECT_EQ(SaveManagementHelper::CurrentChapter(), ChapterNumber::Three);
}

TEST(SaveManagementHelper, PermanentMarkersAndKeyNames) {
    SaveManagementHelperProfile p;
    EXPECT_FALSE(SaveManagementHelper::IsPermanentVariableSet("Hidding message marker"));
    SaveManagementHelper::SetPermanentVariable("Hidding message marker");
    EXPECT_TRUE(SaveManagementHelper::IsPermanentVariableSet("Hidding message marker"));
    EXPECT_EQ(mg::Preferences::GetString("Hidding message marker"), "");
    SaveManagementHelper::ClearSave();
    EXPECT_TRUE(SaveManagementHelper::IsPermanentVariableSet("Hidding message marker"));

    // The key is "Reached", then the chapter key, then the quality: ChapterTwo with Hard gives
    // ReachedChapterTwoHard.
    EXPECT_EQ(SaveManagementHelper::ReachedKey(ChapterNumber::Two, GameQuality::Hard),
              "ReachedChapterTwoHard");
    EXPECT_EQ(SaveManagementHelper::ReachedKey(ChapterNumber::Fourth, GameQuality::Insane),
              "ReachedChapterFourthInsane");
    EXPECT_EQ(SaveManagementHelper::ChapterKey(ChapterNumber::Ghost), "");
}

TEST(SaveManagementHelper, ADestroyedListenerIsNotCalled) {
    SaveManagementHelperProfile p;
    int calls = 0;
    {
        // The subscription ends with this block, and with it the listener; calls would otherwise
        // be counted below.
        auto gone = SaveManagementHelper::OnChapterChanged.Subscribe([&](ChapterNumber) { ++calls; });
    }
    SaveManagementHelper::SetCurrentChapter(ChapterNumber::Two);
    EXPECT_EQ(calls, 0);
    // The profile's own listener did hear the change, so the zero above is not for want of an
    // event.
    EXPECT_EQ(p.changes.size(), 1u);
}
