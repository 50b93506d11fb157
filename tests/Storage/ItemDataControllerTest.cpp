/*
 * Checks how item records travel between ItemInfo objects, the .dat files under GameData and the
 * OnChangeUsed listeners. Each test builds a FirstStart, which puts a new data folder and an
 * in-memory preferences store in place before the engine world starts. What the controller answers
 * is compared with what BinarySave reads from the file, and one test plants a file with BinarySave
 * to see which fields the controller takes from it.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Platform/Core/Log.h"
#include "Platform/Files/Files.h"
#include "Platform/Preferences/Preferences.h"
#include "Platform/Preferences/PreferencesStore.h"
#include "Storage/BinarySave.h"
#include "Storage/ItemDataController.h"
#include "Storage/StorageSystem.h"
#include "Support/TestWorld.h"

namespace fs = std::filesystem;

namespace {
/// A first start: an empty data folder of its own, a fresh store and engine.
struct FirstStart {
    // Read by the member initializer, so it is captured before the constructor body overwrites the
    // variable.
    std::string previous = getenv("MAULGRIM_DATA_DIR") ? getenv("MAULGRIM_DATA_DIR") : "";
    fs::path data;
    std::unique_ptr<mg::PreferencesStore> store = mg::PreferencesStore::OpenInMemory();
    std::unique_ptr<mgtest::TestWorld> world;

    FirstStart() {
        // mkdtemp replaces the X's in place, so the pattern has to be a writable string that lives
        // until the path is copied out.
        std::string pattern = (fs::path(previous.empty() ? fs::temp_directory_path().string() : previous) /
                               "first-start-XXXXXX")
                                  .string();
        const char* made = mkdtemp(pattern.data());
        data = made ? fs::path(made) : fs::temp_directory_path() / "first-start";
        // Folder and preferences are set before the world is built, so anything that runs while it
        // starts already sees this test's own.
        setenv("MAULGRIM_DATA_DIR", data.c_str(), 1);
        mg::Preferences::SetCurrent(store.get());
        world = std::make_unique<mgtest::TestWorld>();
    }
    ~FirstStart() {
        // The world goes first, while its folder and store still exist; left to the member
        // destructors it would go only after remove_all.
        world.reset();
        mg::Preferences::SetCurrent(nullptr);
        setenv("MAULGRIM_DATA_DIR", previous.c_str(), 1);
        fs::remove_all(data);
    }
    fs::path File(const std::string& name) const { return data / "GameData" / (name + ".dat"); }
};
}  // namespace

TEST(ItemDataController, AFirstStartHasNoRecordsAndMakesTheFolder) {
    FirstStart start;
    mg::LogCapture log;
    EXPECT_FALSE(ItemDataController::GetItemInfo(ItemId::Main));
    EXPECT_TRUE(fs::is_directory(start.data / "GameData"));
    EXPECT_EQ(log.CountLevel(mg::LogLevel::Error), 0);
}

TEST(ItemDataController, UsingALookStoresItAndTellsTheListeners) {
    FirstStart start;
    std::vector<ItemId> told;
    auto subscription = ItemDataController::OnChangeUsed.Subscribe([&](ItemId id) { told.push_back(id); });
    ItemInfo santa(ItemId::EvilSanta, false, false);
    ItemDataController::UseItem(santa);

    EXPECT_EQ(told, std::vector<ItemId>{ItemId::EvilSanta});
    // The info went in as neither available nor in use and is stored as both, so using a look also
    // makes it available.
    EXPECT_EQ(BinarySave::GetSave(start.File("EvilSanta")), ItemInfo(ItemId::EvilSanta, true, true));
    EXPECT_EQ(ItemDataController::GetItemInfo(ItemId::EvilSanta), ItemInfo(ItemId::EvilSanta, true, true));

    ItemDataController::UnUseItem(santa);
    EXPECT_EQ(ItemDataController::GetItemInfo(ItemId::EvilSanta), ItemInfo(ItemId::EvilSanta, true, false));
    EXPECT_EQ(told.size(), 1u);  // taking a look out of use is not news
}

TEST(ItemDataController, UpdatingTakesOnlyTheStoredInUseFlagAndListsEachInfoOnce) {
    FirstStart start;
    ASSERT_NE(StorageSystem::Instance(), nullptr);  // it makes the folder
    ASSERT_TRUE(BinarySave::Save(start.File("Krampus"), ItemInfo(ItemId::Krampus, false, true)));
    ItemInfo shown(ItemId::Krampus, true, false);
    ItemDataController::UpdateInfoData(shown);
    // The repeat call passes the same object, which must not get a second entry.
    ItemDataController::UpdateInfoData(shown);
    EXPECT_TRUE(shown.IsUse());
    EXPECT_TRUE(shown.AvailableToUse());  // the shop decides availability, not the file
    EXPECT_EQ(ItemDataController::Infos().size(), 1u);

    {
        ItemInfo never(ItemId::Scrooge, true, true);  // no file: nothing copied
        ItemDataController::UpdateInfoData(never);
        EXPECT_TRUE(never.IsUse());
        EXPECT_EQ(ItemDataController::Infos().size(), 2u);
    }
    // An entry that went away with its scene leaves the list.
    EXPECT_EQ(ItemDataController::Infos(), std::vector<const ItemInfo*>{&shown});
}
