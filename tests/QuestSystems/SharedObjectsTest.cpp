#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Core/ComplexityController.h"
#include "Platform/AnalyticsClient/AnalyticsClient.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Time.h"
#include "Player/PlayerController.h"
#include "Player/PlayerInteraction.h"
#include "QuestSystems/GameActions.h"
#include "QuestSystems/QuestSystem.h"
#include "Storage/SaveManagementHelper.h"
#include "Support/MemoryPreferences.h"
#include "Support/TestWorld.h"
#include "UI/Item.h"
#include "World/InvolveDoor.h"
#include "World/InvolveMainDoor.h"
#include "World/PickUpComponent.h"

namespace {

// The game scene as a run that starts at one chapter finds it: the sequencer has put every done
// chapter into its after-state and prepared every other one, in play order, and the current
// chapter has started.
class StartedRun {
public:
    explicit StartedRun(ChapterNumber start) {
        mg::AnalyticsClient::ClearSentEvents();
        _world = std::make_unique<mgtest::TestWorld>();
        SaveManagementHelper::ClearSave();
        SaveManagementHelper::SetProgress(start);
        loaded = _world->LoadNamed("SC_Game") != nullptr;
        _world->Frames(2);
        mg::Time::SetTimeScale(1.f);
        while (GameActions::Instance() && GameActions::Instance()->PlayerDriven() && mg::Time::time() < 20.f)
            _world->Frames(1);
    }
    ~StartedRun() { mg::AnalyticsClient::ClearSentEvents(); }

    mg::GameObject* Find(const std::string& path) { return _world->Find(path); }
    InvolveDoor* Door(const std::string& path) {
        mg::GameObject* go = Find(path);
        return go ? go->GetComponent<InvolveDoor>() : nullptr;
    }
    /// The door opens to the item at `keyPath` and to nothing less.
    bool LockedTo(const std::string& doorPath, const std::string& keyPath) {
        InvolveDoor* door = Door(doorPath);
        mg::GameObject* key = Find(keyPath);
        if (!door || !key || door->HaveInvolvePermission() || !door->RequiredItem()) return false;
        return door->RequiredItem()->Identificator() ==
               key->GetComponent<PickUpComponent>()->GetItem().Identificator();
    }
    bool InHand(const std::string& path) {
        mg::GameObject* go = Find(path);
        if (!go) return false;
        const std::string& id = go->GetComponent<PickUpComponent>()->GetItem().Identificator();
        for (const auto& item : PlayerController::Instance()->Interaction()->FoundItems())
            if (item && item->Identificator() == id) return true;
        return false;
    }
    bool Lying(const std::string& path) {
        mg::GameObject* go = Find(path);
        return go && go->activeInHierarchy() && !InHand(path);
    }
    /// Open, and free to be shut and opened again by hand.
    bool OpenAndFree(const std::string& path) {
        InvolveDoor* door = Door(path);
        return door && door->IsOpened() && !door->Jamed();
    }
    /// Neither jammed nor locked: it turns to an empty hand.
    bool FreeToAnEmptyHand(const std::string& path) {
        InvolveDoor* door = Door(path);
        return door && door->HaveInvolvePermission() && !door->Jamed();
    }
    bool Shut(const std::string& path) {
        InvolveDoor* door = Door(path);
        return door && !door->IsOpened();
    }
    bool Gone(const std::string& path) { return Find(path) == nullptr; }
    bool Hidden(const std::string& path) {
        mg::GameObject* go = Find(path);
        return go && !go->activeSelf() && !InHand(path);
    }

    bool loaded = false;

private:
    std::unique_ptr<mgtest::TestWorld> _world;
};

struct Need {
    const char* what;
    std::function<bool(StartedRun&)> holds;
};

// The chapters a run can start at today; a new chapter adds its column here and its needs below.
const std::vector<ChapterNumber> kStarts = {ChapterNumber::One, ChapterNumber::Two, ChapterNumber::Three,
                                            ChapterNumber::Fourth, ChapterNumber::Five};

using Needed = std::pair<const std::string, std::map<ChapterNumber, Need>>;

// A door chapter Four locks to one of its keys, takes the lock off at its end, and chapter Five
// shuts as it starts.
Needed KeyedDoorOfChapterFour(const std::string& door, const std::string& key) {
    Need locked{"shut and locked to its key",
                [door, key](StartedRun& r) { return r.Shut(door) && r.LockedTo(door, key); }};
    return {door,
            {{ChapterNumber::One, locked},
             {ChapterNumber::Two, locked},
             {ChapterNumber::Three, locked},
             {ChapterNumber::Fourth, locked},
             {ChapterNumber::Five, {"shut and free to an empty hand", [door](StartedRun& r) {
                                        return r.Shut(door) && r.FreeToAnEmptyHand(door);
                                    }}}}};
}

// For each object several chapters touch, what each start chapter needs of it.
const std::map<std::string, std::map<ChapterNumber, Need>>& Needs() {
    static const std::map<std::string, std::map<ChapterNumber, Need>> needs = {
        {"Doors/OfficeDoor",
         {{ChapterNumber::One,
           {"shut and locked to the office key",
            [](StartedRun& r) {
                return !r.Door("Doors/OfficeDoor")->IsOpened() &&
                       r.LockedTo("Doors/OfficeDoor", "Items/OfficeKey");
            }}},
          {ChapterNumber::Two,
           {"open", [](StartedRun& r) { return r.Door("Doors/OfficeDoor")->IsOpened(); }}},
          {ChapterNumber::Three,
           {"open and free", [](StartedRun& r) { return r.OpenAndFree("Doors/OfficeDoor"); }}},
          {ChapterNumber::Fourth,
           {"open and free", [](StartedRun& r) { return r.OpenAndFree("Doors/OfficeDoor"); }}},
          {ChapterNumber::Five,
           {"open and free", [](StartedRun& r) { return r.OpenAndFree("Doors/OfficeDoor"); }}}}},
        {"Doors/CodeDoor",
         {{ChapterNumber::One,
           {"shut and jammed until the code is typed",
            [](StartedRun& r) {
                return !r.Door("Doors/CodeDoor")->IsOpened() && r.Door("Doors/CodeDoor")->Jamed();
            }}},
          {ChapterNumber::Two, {"open", [](StartedRun& r) { return r.Door("Doors/CodeDoor")->IsOpened(); }}},
          // The way to the library, where chapter Five's statue waits.
          {ChapterNumber::Three,
           {"open and free", [](StartedRun& r) { return r.OpenAndFree("Doors/CodeDoor"); }}},
          {ChapterNumber::Fourth,
           {"open and free", [](StartedRun& r) { return r.OpenAndFree("Doors/CodeDoor"); }}},
          {ChapterNumber::Five,
           {"open and free", [](StartedRun& r) { return r.OpenAndFree("Doors/CodeDoor"); }}}}},
        {"Doors/AtticDoor",
         {{ChapterNumber::One,
           {"shut and jammed until its code is typed",
            [](StartedRun& r) {
                return !r.Door("Doors/AtticDoor")->IsOpened() && r.Door("Doors/AtticDoor")->Jamed();
            }}},
          {ChapterNumber::Two,
           {"shut and jammed until its code is typed",
            [](StartedRun& r) {
                return !r.Door("Doors/AtticDoor")->IsOpened() && r.Door("Doors/AtticDoor")->Jamed();
            }}},
          // Chapter Four's sledgehammer key lies in the attic.
          {ChapterNumber::Three,
           {"open and free", [](StartedRun& r) { return r.OpenAndFree("Doors/AtticDoor"); }}},
          {ChapterNumber::Fourth,
           {"open and free", [](StartedRun& r) { return r.OpenAndFree("Doors/AtticDoor"); }}},
          {ChapterNumber::Five,
           {"open and free", [](StartedRun& r) { return r.OpenAndFree("Doors/AtticDoor"); }}}}},
        {"Doors/StoreroomDoor",
         {{ChapterNumber::One,
           {"shut and locked to the bronze key",
            [](StartedRun& r) {
                return !r.Door("Doors/StoreroomDoor")->IsOpened() &&
                       r.LockedTo("Doors/StoreroomDoor", "Items/KeyBronze");
            }}},
          {ChapterNumber::Two,
           {"free to an empty hand",
            [](StartedRun& r) {
                auto* d = r.Door("Doors/StoreroomDoor");
                return d->HaveInvolvePermission() && !d->Jamed();
            }}},
          {ChapterNumber::Three,
           {"free to an empty hand",
            [](StartedRun& r) {
                auto* d = r.Door("Doors/StoreroomDoor");
                return d->HaveInvolvePermission() && !d->Jamed();
            }}},
          {ChapterNumber::Fourth,
           {"free to an empty hand",
            [](StartedRun& r) { return r.FreeToAnEmptyHand("Doors/StoreroomDoor"); }}},
          {ChapterNumber::Five,
           {"free to an empty hand",
            [](StartedRun& r) { return r.FreeToAnEmptyHand("Doors/StoreroomDoor"); }}}}},
        {"Items/GreenKey",
         {{ChapterNumber::One,
           {"hidden and not in hand", [](StartedRun& r) { return r.Hidden("Items/GreenKey"); }}},
          {ChapterNumber::Two,
           {"lying in the dining room to be found", [](StartedRun& r) { return r.Lying("Items/GreenKey"); }}},
          {ChapterNumber::Three,
           {"in hand, not in the world",
            [](StartedRun& r) {
                return r.InHand("Items/GreenKey") && !r.Find("Items/GreenKey")->activeSelf();
            }}},
          // Chapter Three's end took it from the hand for good.
          {ChapterNumber::Fourth, {"gone", [](StartedRun& r) { return r.Gone("Items/GreenKey"); }}},
          {ChapterNumber::Five, {"gone", [](StartedRun& r) { return r.Gone("Items/GreenKey"); }}}}},
        {"Doors/GreenDoor",
         {{ChapterNumber::One,
           {"shut and locked to the green key",
            [](StartedRun& r) {
                return !r.Door("Doors/GreenDoor")->IsOpened() &&
                       r.LockedTo("Doors/GreenDoor", "Items/GreenKey");
            }}},
          {ChapterNumber::Two,
           {"shut and locked to the green key",
            [](StartedRun& r) {
                return !r.Door("Doors/GreenDoor")->IsOpened() &&
                       r.LockedTo("Doors/GreenDoor", "Items/GreenKey");
            }}},
          {ChapterNumber::Three,
           // Nobody arms it again once chapter Two is done: it opens to the hand with the key.
           {"shut, and the hand with the green key opens it",
            [](StartedRun& r) {
                auto* d = r.Door("Doors/GreenDoor");
                return !d->IsOpened() && r.InHand("Items/GreenKey") &&
                       (d->HaveInvolvePermission() || r.LockedTo("Doors/GreenDoor", "Items/GreenKey"));
            }}},
          // The key is gone, so the way between the hall and the east corridor must stay free.
          {ChapterNumber::Fourth,
           {"free to an empty hand", [](StartedRun& r) { return r.FreeToAnEmptyHand("Doors/GreenDoor"); }}},
          {ChapterNumber::Five,
           {"free to an empty hand", [](StartedRun& r) { return r.FreeToAnEmptyHand("Doors/GreenDoor"); }}}}},
        {"Doors/MainDoor",
         {{ChapterNumber::One,
           {"shut, chapter Two's lock part not in the world",
            [](StartedRun& r) {
                return !r.Door("Doors/MainDoor/Door")->IsOpened() && r.Hidden("Items/MainDoorLockTwo");
            }}},
          {ChapterNumber::Two,
           {"shut, chapter Two's lock part not in the world",
            [](StartedRun& r) {
                return !r.Door("Doors/MainDoor/Door")->IsOpened() && r.Hidden("Items/MainDoorLockTwo");
            }}},
          {ChapterNumber::Three,
           {"shut, chapter Two's lock part gone for good",
            [](StartedRun& r) {
                return !r.Door("Doors/MainDoor/Door")->IsOpened() && r.Gone("Items/MainDoorLockTwo");
            }}},
          {ChapterNumber::Fourth,
           {"shut, chapter Two's lock part gone for good",
            [](StartedRun& r) {
                return !r.Door("Doors/MainDoor/Door")->IsOpened() && r.Gone("Items/MainDoorLockTwo");
            }}},
          {ChapterNumber::Five,
           {"shut, chapter Two's lock part gone, its two symbol locks waiting",
            [](StartedRun& r) {
                mg::GameObject* locks = r.Find("Doors/MainDoor/LockPoints");
                return !r.Door("Doors/MainDoor/Door")->IsOpened() && r.Gone("Items/MainDoorLockTwo") &&
                       locks && locks->activeInHierarchy();
            }}}}},
        KeyedDoorOfChapterFour("Doors/WorkshopDoor", "Items/SledgehammerKey"),
        KeyedDoorOfChapterFour("Doors/PantryDoor", "Items/SilverKey"),
        KeyedDoorOfChapterFour("Doors/StudioDoor", "Items/CodeKey2"),
        // Chapter Three hides the crowbar until it starts; chapter Four takes it over from the hand.
        {"Items/Crowbar",
         {{ChapterNumber::One,
           {"hidden and not in hand", [](StartedRun& r) { return r.Hidden("Items/Crowbar"); }}},
          {ChapterNumber::Two,
           {"hidden and not in hand", [](StartedRun& r) { return r.Hidden("Items/Crowbar"); }}},
          {ChapterNumber::Three,
           {"lying in the world to be found", [](StartedRun& r) { return r.Lying("Items/Crowbar"); }}},
          {ChapterNumber::Fourth,
           {"in hand, not in the world",
            [](StartedRun& r) {
                return r.InHand("Items/Crowbar") && !r.Find("Items/Crowbar")->activeSelf();
            }}},
          // Used up on chapter Four's crates.
          {ChapterNumber::Five,
           {"neither in the world nor in hand",
            [](StartedRun& r) {
                mg::GameObject* go = r.Find("Items/Crowbar");
                return (!go || !go->activeInHierarchy()) && !r.InHand("Items/Crowbar");
            }}}}},
        // Chapter Four keeps it out of the world until it starts; its end puts it in the hand.
        {"Items/SilverSymbol",
         {{ChapterNumber::One,
           {"hidden and not in hand", [](StartedRun& r) { return r.Hidden("Items/SilverSymbol"); }}},
          {ChapterNumber::Two,
           {"hidden and not in hand", [](StartedRun& r) { return r.Hidden("Items/SilverSymbol"); }}},
          {ChapterNumber::Three,
           {"hidden and not in hand", [](StartedRun& r) { return r.Hidden("Items/SilverSymbol"); }}},
          {ChapterNumber::Fourth,
           {"lying in the studio to be found", [](StartedRun& r) { return r.Lying("Items/SilverSymbol"); }}},
          // Kept for the main door's silver lock.
          {ChapterNumber::Five,
           {"in hand, not in the world",
            [](StartedRun& r) {
                return r.InHand("Items/SilverSymbol") && !r.Find("Items/SilverSymbol")->activeInHierarchy();
            }}}}},
    };
    return needs;
}

TEST(SharedObjects, EveryObjectTheBuildingListsAsSharedHasANeedForEveryStartChapter) {
    std::ifstream in(std::string(MAULGRIM_SOURCE_CONTENT) + "/levels/building.json");
    ASSERT_TRUE(in);
    const auto building = nlohmann::json::parse(in);
    std::set<std::string> listed;
    for (const auto& s : building.at("shared")) {
        const std::string object = s.at("object");
        listed.insert(object);
        ASSERT_TRUE(Needs().count(object)) << object << " is shared but has no needs here";
        for (ChapterNumber start : kStarts)
            EXPECT_TRUE(Needs().at(object).count(start))
                << object << " says nothing of a run started at chapter " << int(start) + 1;
    }
    for (const auto& [object, needs] : Needs())
        EXPECT_TRUE(listed.count(object)) << object << " is not listed as shared in the building";
}

TEST(SharedObjects, ARunStartedAtEachChapterFindsEverySharedObjectAsThatChapterNeedsIt) {
    for (ChapterNumber start : kStarts) {
        mgtest::MemoryPreferences prefs;
        ComplexityController::SetComplexity(GameQuality::Normal);
        StartedRun run(start);
        ASSERT_TRUE(run.loaded);
        for (const auto& [object, needs] : Needs()) {
            auto need = needs.find(start);
            if (need == needs.end()) continue;  // reported by the test above
            EXPECT_TRUE(need->second.holds(run)) << "a run started at chapter " << int(start) + 1 << ": "
                                                 << object << " should be " << need->second.what;
        }
    }
}

}  // namespace
