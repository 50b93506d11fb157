/*
 * Checks which look the enemy's body wears for a given set of stored records, and that the enemy's
 * animation clips fit every look. Each case points the data folder at a fresh temporary directory,
 * saves its ItemInfo records through StorageSystem and only then loads the body. The records have
 * to be there first, because the worn look is read straight after loading, without a frame in
 * between.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Enemy/SkinController.h"
#include "Enemy/SkinObject.h"
#include "Platform/Animation/AnimationClip.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Transform.h"
#include "Platform/SceneData/EnumTraits.h"
#include "Storage/ItemInfo.h"
#include "Storage/StorageSystem.h"
#include "Support/TempDir.h"
#include "Support/TestWorld.h"

namespace fs = std::filesystem;

namespace {
// Each name serves as the ending of a skin template (Krampus gives EnemySkinKrampus), as an ItemId
// name and as a storage key. The order matters too: the first entry is the fallback and a later
// one wins over an earlier one.
const std::vector<std::string> kSkinControllerLooks = {
    "Main", "EvilClown", "JackOLantern", "PlagueDoctor", "EvilSanta", "Krampus", "Scrooge"};

// The old value is read by the member initializer, before the constructor body overwrites the
// variable. The destructor body puts it back before the temporary directory member is destroyed.
struct SkinControllerOwnDataFolder {
    std::string previous = getenv("MAULGRIM_DATA_DIR") ? getenv("MAULGRIM_DATA_DIR") : "";
    mgtest::TempDir dir{"maulgrim-skins"};
    SkinControllerOwnDataFolder() { setenv("MAULGRIM_DATA_DIR", dir.Path().c_str(), 1); }
    ~SkinControllerOwnDataFolder() { setenv("MAULGRIM_DATA_DIR", previous.c_str(), 1); }
};

// The enemy's animated body as its template has it: the animator and the holder of every look.
mg::Json Body() {
    mg::Json skins = mg::Json::array();
    for (const auto& look : kSkinControllerLooks)
        skins.push_back("EnemySkin" + look);
    return {{"objects",
             {{{"name", "Body"},
               {"components",
                {{{"type", "SkinController"}, {"_skins", skins}},
                 {{"type", "Animator"}, {"controller", "animation/enemy/Enemy.json"}}}}}}}};
}
}  // namespace

TEST(SkinController, TheBodyWearsTheLastLookStoredAsAvailableAndInUseElseTheFirst) {
    // The flags of an ItemInfo are available, then in use, and a look needs both. In the case with
    // two in use, Scrooge is saved first and still wins, so "later" means later in the body's list
    // of looks, not saved later.
    const struct {
        const char* name;
        std::vector<ItemInfo> stored;
        ItemId worn;
    } cases[] = {
        {"nothing stored", {}, ItemId::Main},
        {"in use but not available", {ItemInfo(ItemId::Krampus, false, true)}, ItemId::Main},
        {"available but not in use", {ItemInfo(ItemId::Krampus, true, false)}, ItemId::Main},
        {"two in use: the later wins",
         {ItemInfo(ItemId::Scrooge, true, true), ItemInfo(ItemId::EvilClown, true, true)},
         ItemId::Scrooge},
        {"Main chosen back",
         {ItemInfo(ItemId::Main, true, true), ItemInfo(ItemId::Krampus, true, false)},
         ItemId::Main},
    };
    for (const auto& c : cases) {
        // Declared before the world, so the world is torn down while its data folder is still in
        // force.
        SkinControllerOwnDataFolder folder;
        mgtest::TestWorld world;
        for (const ItemInfo& info : c.stored)
            StorageSystem::Instance()->SaveToFile(std::string(mg::EnumName(info.Id())), info);
        world.Load("Skins", Body());
        auto* holder = world.Find("Body")->GetComponent<SkinController>();
        ASSERT_NE(holder->Skin(), nullptr) << c.name;
        EXPECT_EQ(holder->Skin()->GetItemId(), c.worn) << c.name;
        EXPECT_EQ(world.Find("Body")->GetComponentsInChildren<SkinObject>(true).size(), 1u) << c.name;
    }
}

TEST(SkinController, EveryClipOfTheEnemyFindsEveryBoneItMovesOnEveryLook) {
    std::vector<std::shared_ptr<const mg::AnimationClip>> clips;
    for (const auto& entry :
         fs::directory_iterator(fs::path(MAULGRIM_SOURCE_CONTENT) / "animation/enemy/clips")) {
        std::string error;
        clips.push_back(mg::AnimationClip::Load(entry.path().string(), &error));
        ASSERT_NE(clips.back(), nullptr) << error;
    }
    // Without this floor an empty folder would leave the loops below with nothing to check, and
    // the test would pass.
    ASSERT_GE(clips.size(), 10u);
    for (const auto& look : kSkinControllerLooks) {
        SkinControllerOwnDataFolder folder;
        mgtest::TestWorld world;
        // Capturing starts before the scene loads, so complaints made during loading count as well
        // as those from the thirty frames.
        mg::LogCapture log;
        ItemInfo chosen(*mg::EnumFromName<ItemId>(look), true, true);
        StorageSystem::Instance()->SaveToFile(look, chosen);
        world.Load("Skins", Body());
        mg::Transform& body = world.Find("Body")->transform();
        ASSERT_EQ(body.gameObject().GetComponent<SkinController>()->Skin()->GetItemId(), chosen.Id()) << look;
        for (const auto& clip : clips)
            for (const auto& curve : clip->curves())
                EXPECT_NE(body.Find(curve.path), nullptr)
                    << look << ": " << clip->name() << " moves " << curve.path;
        world.Frames(30);  // the animator plays its clips on the look without a complaint
        EXPECT_EQ(log.CountLevel(mg::LogLevel::Error) + log.CountLevel(mg::LogLevel::Warning), 0) << look;
    }
}
