/*
 * The test follows a chosen enemy look from the shop window to storage, through a restart, and
 * onto the enemy in the game. What the screen shows and what is stored are read by two separate
 * helpers, so a mismatch between them is noticed. A private data folder outlives both MenuRuns and
 * is what carries the choice from the first to the second.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <optional>
#include <string>
#include <vector>

#include "Enemy/SkinController.h"
#include "Enemy/SkinObject.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Log.h"
#include "Platform/SceneData/EnumTraits.h"
#include "Storage/ItemDataController.h"
#include "Support/MenuRun.h"
#include "Support/TempDir.h"

using mgtest::MenuRun;
using mgtest::Seasoned;

namespace {
// Each name is used both as the shop entry's object name and as the ItemId enumerator's name, so
// it has to match both.
const std::vector<std::string> kShopLooks = {"Main",      "EvilClown", "JackOLantern", "PlagueDoctor",
                                             "EvilSanta", "Krampus",   "Scrooge"};

/// A player's data folder of its own, so the looks chosen here reach no other test.
struct ShopOwnDataFolder {
    // Member initialisers run before the constructor body, so the old value is copied and the
    // folder exists before the variable is changed.
    std::string previous = getenv("MAULGRIM_DATA_DIR") ? getenv("MAULGRIM_DATA_DIR") : "";
    mgtest::TempDir dir{"maulgrim-shop"};
    ShopOwnDataFolder() { setenv("MAULGRIM_DATA_DIR", dir.Path().c_str(), 1); }
    ~ShopOwnDataFolder() { setenv("MAULGRIM_DATA_DIR", previous.c_str(), 1); }
};

std::string ShopEntry(const std::string& look) {
    return "Shop/Window/Items/" + look;
}

// The looks whose entry shows "in use", in the shop's order.
std::vector<std::string> ShownInUse(MenuRun& r) {
    std::vector<std::string> used;
    for (const auto& look : kShopLooks) {
        bool u = r.Shown(ShopEntry(look) + "/Used"), s = r.Shown(ShopEntry(look) + "/Select");
        // The check fails both when neither button shows and when both do, so every call also
        // tests the entries themselves, whatever list the caller expects.
        EXPECT_NE(u, s) << look << ": exactly one of its two buttons shows";
        if (u) used.push_back(look);
    }
    return used;
}

// Asks the item storage instead of the screen. A look with no stored record counts as not in use,
// which is the state before anything has been chosen.
std::vector<std::string> StoredInUse() {
    std::vector<std::string> used;
    for (const auto& look : kShopLooks) {
        std::optional<ItemInfo> info = ItemDataController::GetItemInfo(*mg::EnumFromName<ItemId>(look));
        if (info && info->IsUse()) used.push_back(look);
    }
    return used;
}
}  // namespace

TEST(Shop, AChosenLookStaysTheOnlyOneInUseAcrossARestartAndTheEnemyWearsItInTheGame) {
    ShopOwnDataFolder folder;
    {
        // This run lives in an inner block so that it has ended before the second one begins; the
        // data folder, declared outside, remains.
        MenuRun r(Seasoned());
        mg::LogCapture log;
        EXPECT_FALSE(r.Shown("Shop/Window"));
        ASSERT_TRUE(r.Press("MainMenu/Screen/Shop"));
        r.Frames(1);
        ASSERT_TRUE(r.Shown("Shop/Window"));
        EXPECT_TRUE(ShownInUse(r).empty()) << "nothing chosen yet: every look offers its select button";
        for (const auto& look : kShopLooks)
            EXPECT_TRUE(r.Shown(ShopEntry(look) + "/Picture")) << look;

        ASSERT_TRUE(r.Press(ShopEntry("Krampus") + "/Select"));
        EXPECT_EQ(ShownInUse(r), std::vector<std::string>{"Krampus"});
        EXPECT_EQ(StoredInUse(), std::vector<std::string>{"Krampus"});
        // Choosing another takes Krampus out of use, on screen and on disk.
        ASSERT_TRUE(r.Press(ShopEntry("Scrooge") + "/Select"));
        EXPECT_EQ(ShownInUse(r), std::vector<std::string>{"Scrooge"});
        EXPECT_EQ(StoredInUse(), std::vector<std::string>{"Scrooge"});
        EXPECT_FALSE(r.Press(ShopEntry("Scrooge") + "/Select")) << "the look in use offers no select button";

        ASSERT_TRUE(r.Press("Shop/Window/Back"));
        EXPECT_FALSE(r.Shown("Shop/Window"));
        EXPECT_EQ(r.Count("TapButton:MainMenu:ShopButton"), 1);
        EXPECT_EQ(r.Count("TapButton:MainMenu:ShopItemUseButtton Krampus"), 1);
        // Still one after the refused second press on Scrooge, so a press that finds no select
        // button sends no event.
        EXPECT_EQ(r.Count("TapButton:MainMenu:ShopItemUseButtton Scrooge"), 1);
        EXPECT_EQ(r.Count("TapButton:MainMenu:ShopBackButton"), 1);
        EXPECT_EQ(log.CountLevel(mg::LogLevel::Error), 0);
    }
    // A fresh start over the same data folder: the shop opens on the look chosen before.
    MenuRun r(Seasoned({{"StoryWatched", "Yes"}}));
    ASSERT_TRUE(r.Press("MainMenu/Screen/Shop"));
    r.Frames(1);
    EXPECT_EQ(ShownInUse(r), std::vector<std::string>{"Scrooge"});
    ASSERT_TRUE(r.Press("Shop/Window/Back"));

    ASSERT_TRUE(r.Press("MainMenu/Screen/Play"));
    r.Frames(2);
    ASSERT_TRUE(r.Press("ChapterSelect/Window/Chapters/One/Enabled"));
    // This run never pressed a select button, so the look checked below can only have come from
    // the choice stored by the first run.
    r.IntoTheGame();
    mg::GameObject* enemy = r.Object("SC_Game", "Enemy");
    ASSERT_NE(enemy, nullptr);
    auto* holder = enemy->GetComponentInChildren<SkinController>(true);
    ASSERT_NE(holder, nullptr);
    ASSERT_NE(holder->Skin(), nullptr);
    EXPECT_EQ(holder->Skin()->GetItemId(), ItemId::Scrooge);
    EXPECT_EQ(holder->gameObject().GetComponentsInChildren<SkinObject>(true).size(), 1u)
        << "one look worn, no other";
}
