/*
 * Checks the fear wards given for finishing chapters: one for each chapter and difficulty,
 * remembered by a stored flag. AccrueChapterFearWard picks the flag from the chapter and the
 * current difficulty, and adds a ward and reports it only if that flag is not yet 1. A note kept
 * under kGrantUnderWay covers the time in which a grant is being written, and
 * FinishInterruptedGrant uses it to complete a grant that was cut short. Each test works on its
 * own preferences store, made current by the profile helper.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "Core/ComplexityController.h"
#include "FearWards/FearWardsData.h"
#include "Platform/AnalyticsClient/AnalyticsClient.h"
#include "Platform/Core/Log.h"
#include "Platform/Files/Files.h"
#include "Platform/Preferences/Preferences.h"
#include "Platform/Preferences/PreferencesStore.h"
#include "Storage/PlayerData.h"
#include "Support/TestWorld.h"

namespace {
// Opening a second profile on the same file stands in for a restart. The sent events are cleared
// each time, so ChapterRewardEvents counts only what was given since this profile was opened,
// while the wards carry over with the store.
struct FearWardsDataProfile {
    std::unique_ptr<mg::PreferencesStore> store;
    mgtest::TestWorld w;
    explicit FearWardsDataProfile(
        std::unique_ptr<mg::PreferencesStore> s = mg::PreferencesStore::OpenInMemory())
        : store(std::move(s)) {
        mg::Preferences::SetCurrent(store.get());
        mg::AnalyticsClient::ClearSentEvents();
    }
    ~FearWardsDataProfile() { mg::Preferences::SetCurrent(nullptr); }
    int Wards() { return PlayerData::Instance()->FearWardCount(); }
};

// An event counts only if every field matches, including the amount of one ward, so a single grant
// of two would not be counted.
int ChapterRewardEvents() {
    int n = 0;
    for (const auto& e : mg::AnalyticsClient::SentEvents())
        if (e.kind == mg::AnalyticsEvent::Kind::Resource &&
            e.flow == mg::AnalyticsEvent::ResourceFlow::Source && e.currency == "FearWard" &&
            e.amount == 1.f && e.itemType == "ChapterComplete" && e.itemId == "Gain")
            ++n;
    return n;
}
}  // namespace

TEST(FearWardsData, EachFlagPropertyReadsAndWritesItsStoredKey) {
    using F = FearWardsData;
    struct Flag {
        const char* key;
        std::function<bool()> get;
        std::function<void(bool)> set;
    };
    // These keys are what saved profiles hold, so their spelling has to stay as it is, uneven as
    // it looks: the keys of chapter one say FearWard where the others say FearWards, and the
    // fourth chapter is Fourth rather than Four.
    const Flag flags[] = {
        {"NormalChapterOneFearWardAccrued", F::NormalChapterOneFearWardsAccrued,
         F::SetNormalChapterOneFearWardsAccrued},
        {"HardChapterOneFearWardAccrued", F::HardChapterOneFearWardsAccrued,
         F::SetHardChapterOneFearWardsAccrued},
        {"InsaneChapterOneFearWardAccrued", F::InsaneChapterOneFearWardsAccrued,
         F::SetInsaneChapterOneFearWardsAccrued},
        {"NormalChapterTwoFearWardsAccrued", F::NormalChapterTwoFearWardsAccrued,
         F::SetNormalChapterTwoFearWardsAccrued},
        {"HardChapterTwoFearWardsAccrued", F::HardChapterTwoFearWardsAccrued,
         F::SetHardChapterTwoFearWardsAccrued},
        {"InsaneChapterTwoFearWardsAccrued", F::InsaneChapterTwoFearWardsAccrued,
         F::SetInsaneChapterTwoFearWardsAccrued},
        {"NormalChapterThreeFearWardsAccrued", F::NormalChapterThreeFearWardsAccrued,
         F::SetNormalChapterThreeFearWardsAccrued},
        {"HardChapterThreeFearWardsAccrued", F::HardChapterThreeFearWardsAccrued,
         F::SetHardChapterThreeFearWardsAccrued},
        {"InsaneChapterThreeFearWardsAccrued", F::InsaneChapterThreeFearWardsAccrued,
         F::SetInsaneChapterThreeFearWardsAccrued},
        {"NormalChapterFourthFearWardsAccrued", F::NormalChapterFourthFearWardsAccrued,
         F::SetNormalChapterFourthFearWardsAccrued},
        {"HardChapterFourthFearWardsAccrued", F::HardChapterFourthFearWardsAccrued,
         F::SetHardChapterFourthFearWardsAccrued},
        {"InsaneChapterFourthFearWardsAccrued", F::InsaneChapterFourthFearWardsAccrued,
         F::SetInsaneChapterFourthFearWardsAccrued},
        {"NormalChapterFiveFearWardsAccrued", F::NormalChapterFiveFearWardsAccrued,
         F::SetNormalChapterFiveFearWardsAccrued},
        {"HardChapterFiveFearWardsAccrued", F::HardChapterFiveFearWardsAccrued,
         F::SetHardChapterFiveFearWardsAccrued},
        {"InsaneChapterFiveFearWardsAccrued", F::InsaneChapterFiveFearWardsAccrued,
         F::SetInsaneChapterFiveFearWardsAccrued},
    };
    FearWardsDataProfile p;
    for (const Flag& f : flags) {
        EXPECT_FALSE(f.get()) << f.key;
        f.set(true);
        EXPECT_EQ(mg::Preferences::GetInt(f.key), 1) << f.key;
        // Only the integer 1 means "given". Zero, other numbers and even the text "1" read as not
        // given, as does a key that was never written.
        for (int stored : {0, 2, -1}) {
            mg::Preferences::SetInt(f.key, stored);
            EXPECT_FALSE(f.get()) << f.key << " holding " << stored;
        }
        mg::Preferences::SetString(f.key, "1");
        EXPECT_FALSE(f.get()) << f.key << " holding a string";
        mg::Preferences::SetInt(f.key, 1);
        EXPECT_TRUE(f.get()) << f.key;
        // Clearing a flag stores 0, and the key stays in place.
        f.set(false);
        EXPECT_EQ(mg::Preferences::GetInt(f.key), 0) << f.key;
    }
}

TEST(FearWardsData, AChapterGivesOneWardPerDifficultyAlsoAcrossRestarts) {
    std::filesystem::path file = mg::Files::PersistentDataPath() / "fear-ward-accrual.db";
    // The file sits at a fixed path, so one left by an interrupted run would hold flags already
    // set and make the first grant fail.
    std::filesystem::remove(file);
    {
        FearWardsDataProfile p(mg::PreferencesStore::Open(file));
        ComplexityController::SetComplexity(GameQuality::Normal);
        EXPECT_TRUE(FearWardsData::AccrueChapterFearWard(ChapterNumber::Two));
        EXPECT_FALSE(FearWardsData::AccrueChapterFearWard(ChapterNumber::Two));
        // The same chapter pays again on another difficulty, because each difficulty has a flag of
        // its own. That makes two wards from four calls.
        ComplexityController::SetComplexity(GameQuality::Hard);
        EXPECT_TRUE(FearWardsData::AccrueChapterFearWard(ChapterNumber::Two));
        EXPECT_FALSE(FearWardsData::AccrueChapterFearWard(ChapterNumber::Two));
        EXPECT_EQ(p.Wards(), 2);
        EXPECT_EQ(ChapterRewardEvents(), 2);
    }
    {
        FearWardsDataProfile p(mg::PreferencesStore::Open(file));
        EXPECT_FALSE(FearWardsData::AccrueChapterFearWard(ChapterNumber::Two));  // still Hard
        // Hard is still in force because this block never sets the difficulty. The ward therefore
        // goes to the Hard flag of chapter one, and the Normal key is not even created.
        EXPECT_TRUE(FearWardsData::AccrueChapterFearWard(ChapterNumber::One));
        EXPECT_EQ(mg::Preferences::GetInt("HardChapterOneFearWardAccrued"), 1);
        EXPECT_FALSE(mg::Preferences::HasKey("NormalChapterOneFearWardAccrued"));
        EXPECT_EQ(p.Wards(), 3);
        // One event against three wards: the two earlier grants were reported before this profile
        // cleared the events.
        EXPECT_EQ(ChapterRewardEvents(), 1);
    }
    std::filesystem::remove(file);
}

TEST(FearWardsData, AFlagHoldingAnythingButOneStillGivesAndTheCountHasNoCap) {
    FearWardsDataProfile p;
    ComplexityController::SetComplexity(GameQuality::Insane);
    // A value of 2 reads as not given, so the ward is granted and the flag is then set to a proper
    // 1.
    mg::Preferences::SetInt("InsaneChapterFiveFearWardsAccrued", 2);
    // Far above the three wards at which the Hope popup shows a full purse: chapter rewards ignore
    // that limit.
    PlayerData::Instance()->SetFearWardCount(1000);
    EXPECT_TRUE(FearWardsData::AccrueChapterFearWard(ChapterNumber::Five));
    EXPECT_EQ(p.Wards(), 1001);
    EXPECT_EQ(mg::Preferences::GetInt("InsaneChapterFiveFearWardsAccrued"), 1);
}

TEST(FearWardsData, ChoicesThatAreNotChaptersGiveNothing) {
    FearWardsDataProfile p;
    mg::LogCapture log;
    // Ghost and Continue are values of ChapterNumber without a flag. Each call returns false and
    // logs one error, hence the two expected below.
    EXPECT_FALSE(FearWardsData::AccrueChapterFearWard(ChapterNumber::Ghost));
    EXPECT_FALSE(FearWardsData::AccrueChapterFearWard(ChapterNumber::Continue));
    EXPECT_EQ(p.Wards(), 0);
    EXPECT_EQ(ChapterRewardEvents(), 0);
    EXPECT_EQ(log.CountLevel(mg::LogLevel::Error), 2);
}

// What a run killed in the middle of a chapter reward leaves, and how the next start finishes it.
TEST(FearWardsData, ARewardCutShortByAKillIsFinishedOnceAtTheNextLook) {
    struct Case {
        const char* left;  // where the kill fell
        int countStored;   // the ward count the store holds
        bool flagStored;   // the flag written already
        int countAfter;
    };
    // A grant writes its note, then the count, then the flag, and removes the note last. The note
    // says 4, the count before the grant, so the finished count has to be 5. A stored 4 still
    // lacks its ward and gets it. A stored 5 already has it, and only the flag or the note is left
    // to settle.
    const Case cases[] = {
        {"before the count", 4, false, 5},
        {"between the count and the flag", 5, false, 5},
        {"between the flag and the note's removal", 5, true, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.left);
        FearWardsDataProfile p;
        // Matches the Hard flag named in the note, so that the later AccrueChapterFearWard call
        // asks about the same flag.
        ComplexityController::SetComplexity(GameQuality::Hard);
        // The note holds the flag's key, a colon and the ward count from before the grant.
        mg::Preferences::SetString(FearWardsData::kGrantUnderWay, "HardChapterFiveFearWardsAccrued:4");
        PlayerData::Instance()->SetFearWardCount(c.countStored);
        if (c.flagStored) mg::Preferences::SetInt("HardChapterFiveFearWardsAccrued", 1);
        {
            mg::LogCapture log;
            FearWardsData::FinishInterruptedGrant();
        }
        EXPECT_EQ(p.Wards(), c.countAfter);
        EXPECT_EQ(mg::Preferences::GetInt("HardChapterFiveFearWardsAccrued"), 1);
        EXPECT_FALSE(mg::Preferences::HasKey(FearWardsData::kGrantUnderWay));
        // Finishing the chapter again gives nothing more.
        EXPECT_FALSE(FearWardsData::AccrueChapterFearWard(ChapterNumber::Five));
        EXPECT_EQ(p.Wards(), c.countAfter);
        // Finishing a grant sends no reward event, even in the case where the ward itself is added
        // now.
        EXPECT_EQ(ChapterRewardEvents(), 0);
    }
    // A note that names no flag is dropped, and nothing is given for it.
    FearWardsDataProfile p;
    // Without a flag key and a count there is nothing to complete. The note is removed all the
    // same, so the next start does not meet it again.
    mg::Preferences::SetString(FearWardsData::kGrantUnderWay, "garbage");
    mg::LogCapture log;
    FearWardsData::FinishInterruptedGrant();
    EXPECT_TRUE(log.Contains("unreadable reward note"));
    EXPECT_FALSE(mg::Preferences::HasKey(FearWardsData::kGrantUnderWay));
    EXPECT_EQ(p.Wards(), 0);
}
