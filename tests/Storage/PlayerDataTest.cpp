/*
 * Checks that PlayerData is a thin layer over the current preferences store: values are set on one
 * side and read on the other. The fixture gives each test an empty in-memory store, so no key
 * carries over from one test to the next.
 */
#include <gtest/gtest.h>

#include "Platform/Preferences/Preferences.h"
#include "Platform/Preferences/PreferencesStore.h"
#include "Storage/PlayerData.h"
#include "Support/TestWorld.h"

namespace {
struct PlayerDataProfile {
    std::unique_ptr<mg::PreferencesStore> store = mg::PreferencesStore::OpenInMemory();
    mgtest::TestWorld w;
    PlayerData* data;
    PlayerDataProfile() {
        mg::Preferences::SetCurrent(store.get());
        // The scene holds no objects, so the instance fetched next is not one that scene data
        // declared.
        w.Load("S", mg::Json::parse(R"({"objects":[]})"));
        data = PlayerData::Instance();
    }
    ~PlayerDataProfile() { mg::Preferences::SetCurrent(nullptr); }
};
}  // namespace

TEST(PlayerData, FreshInstallReadsItsDefaults) {
    PlayerDataProfile p;
    EXPECT_EQ(p.data->LastOpenedChapter(), ChapterNumber::One);
    EXPECT_EQ(p.data->FearWardCount(), 0);
    EXPECT_FALSE(p.data->FearWardUsed());
    EXPECT_FALSE(p.data->PrivacyPolicyAccepted());
    // Reading a default must not write it: the key is still absent after LastOpenedChapter
    // answered One.
    EXPECT_FALSE(mg::Preferences::HasKey("last_opened_chapter"));
}

TEST(PlayerData, LastOpenedChapterReadsOutOfRangeValuesAsChapterOne) {
    PlayerDataProfile p;
    // Stored numbers 1 to 5 map to chapters; 0, 6 and -2 lie just outside or below and fall back
    // to One.
    const std::pair<int, ChapterNumber> cases[] = {{0, ChapterNumber::One},   {1, ChapterNumber::One},
                                                   {3, ChapterNumber::Three}, {5, ChapterNumber::Five},
                                                   {6, ChapterNumber::One},   {-2, ChapterNumber::One}};
    for (auto [stored, expected] : cases) {
        mg::Preferences::SetInt("last_opened_chapter", stored);
        EXPECT_EQ(p.data->LastOpenedChapter(), expected) << stored;
    }
    // A value of the wrong type under the key also reads as chapter One.
    mg::Preferences::SetString("last_opened_chapter", "four");
    EXPECT_EQ(p.data->LastOpenedChapter(), ChapterNumber::One);
}

TEST(PlayerData, SettingChaptersStoresOneToFiveAndIgnoresContinueAndGhost) {
    PlayerDataProfile p;
    p.data->SetLastOpenedChapter(ChapterNumber::Fourth);
    EXPECT_EQ(mg::Preferences::GetInt("last_opened_chapter"), 4);
    // Both calls must leave the 4 from above in place, in the store and in what is read back.
    p.data->SetLastOpenedChapter(ChapterNumber::Continue);
    p.data->SetLastOpenedChapter(ChapterNumber::Ghost);
    EXPECT_EQ(mg::Preferences::GetInt("last_opened_chapter"), 4);
    EXPECT_EQ(p.data->LastOpenedChapter(), ChapterNumber::Fourth);
}

TEST(PlayerData, FearWardsAndFlagsGoStraightToTheStore) {
    PlayerDataProfile p;
    // A missing count starts at 0 and is not clamped: 0 - 1 gives -1, and adding 3 then gives 2.
    p.data->AddFearWard(-1);
    EXPECT_EQ(mg::Preferences::GetInt("FearWardCount"), -1);  // callers check before they subtract
    p.data->AddFearWard(3);
    EXPECT_EQ(p.data->FearWardCount(), 2);
    mg::Preferences::SetInt("FearWardCount", 7);  // the store is the truth, not the cache
    EXPECT_EQ(p.data->FearWardCount(), 7);
    p.data->SetFearWardUsed(true);
    EXPECT_EQ(mg::Preferences::GetInt("FearWardUsed"), 1);
    mg::Preferences::SetInt("PrivacyPolicyAccepted", 2);
    EXPECT_FALSE(p.data->PrivacyPolicyAccepted());  // only exactly 1 is true
    PlayerData::SetBool("Anything", true);
    EXPECT_TRUE(PlayerData::GetBool("Anything"));
}
