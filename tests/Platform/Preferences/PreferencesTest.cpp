/*
 * Runs the static Preferences facade in its two states. With an in-memory store installed through
 * SetCurrent, a write made on either side must be readable from the other; with no store, reads
 * must give the default and each call must log one error. The installed store is shared by the
 * whole process, so the fixture clears it after a test, and the second test asserts that it starts
 * with none.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "Platform/Core/Log.h"
#include "Platform/Preferences/Preferences.h"

using mg::LogCapture;
using mg::LogLevel;
using mg::Preferences;
using mg::PreferencesStore;

namespace {

class PreferencesFacade : public ::testing::Test {
protected:
    // The store is a local of the test body and is already destroyed here, so the facade must let
    // go of its pointer before another test calls it.
    void TearDown() override { Preferences::SetCurrent(nullptr); }
};

TEST_F(PreferencesFacade, forwardsEveryOperationToTheCurrentStore) {
    auto store = PreferencesStore::OpenInMemory();
    Preferences::SetCurrent(store.get());
    EXPECT_EQ(Preferences::Current(), store.get());

    Preferences::SetInt("FearWardCount", 4);
    Preferences::SetFloat("WatchTutorial", 1.f);
    Preferences::SetString("ContinueQuality", "Hard");
    EXPECT_EQ(store->GetInt("FearWardCount"), 4);
    EXPECT_EQ(store->GetFloat("WatchTutorial"), 1.f);
    EXPECT_EQ(store->GetString("ContinueQuality"), "Hard");

    store->SetString("ChapterOne", "Done");
    EXPECT_TRUE(Preferences::HasKey("ChapterOne"));
    EXPECT_EQ(Preferences::GetString("ChapterOne"), "Done");
    // The key holds a string, so reading it as an int gives the caller's 9 instead of a
    // conversion.
    EXPECT_EQ(Preferences::GetInt("ChapterOne", 9), 9);
    EXPECT_EQ(Preferences::GetInt("FearWardCount"), 4);
    EXPECT_EQ(Preferences::GetFloat("WatchTutorial"), 1.f);

    Preferences::DeleteKey("ChapterOne");
    EXPECT_FALSE(store->HasKey("ChapterOne"));
    Preferences::DeleteAll();
    EXPECT_FALSE(store->HasKey("FearWardCount"));
}

struct Call {
    const char* name;
    // Setters and deletes have no result to compare, so the comma operator makes their rows true
    // and the log checks do the work.
    std::function<bool()> givesDefault;
};

TEST_F(PreferencesFacade, withoutAStoreEachCallLogsOneErrorAndGivesTheDefault) {
    const Call calls[] = {
        {"GetInt", [] { return Preferences::GetInt("Complexity", 5) == 5; }},
        {"GetFloat", [] { return Preferences::GetFloat("WatchTutorial") == 0.f; }},
        {"GetString", [] { return Preferences::GetString("ChapterOne", "none") == "none"; }},
        {"HasKey", [] { return !Preferences::HasKey("ChapterOne"); }},
        {"SetInt", [] { return Preferences::SetInt("Complexity", 1), true; }},
        {"SetFloat", [] { return Preferences::SetFloat("WatchTutorial", 1.f), true; }},
        {"SetString", [] { return Preferences::SetString("ChapterOne", "Done"), true; }},
        {"DeleteKey", [] { return Preferences::DeleteKey("ChapterOne"), true; }},
        {"DeleteAll", [] { return Preferences::DeleteAll(), true; }},
    };
    ASSERT_EQ(Preferences::Current(), nullptr);
    for (const Call& call : calls) {
        // A fresh capture per row keeps errors from earlier rows out of the count of one.
        LogCapture log;
        EXPECT_TRUE(call.givesDefault()) << call.name;
        EXPECT_EQ(log.CountLevel(LogLevel::Error), 1) << call.name;
        EXPECT_TRUE(log.Contains(call.name)) << call.name;
    }
}

}  // namespace
