/*
 * Starts the game scene once for each start chapter and checks that the objects several chapters
 * touch are in the state that chapter needs. StartedRun writes the progress, loads the scene and
 * answers questions about doors and items by scene path. A table maps an object and a start
 * chapter to a Need, which pairs wording for the failure message with a predicate over the run.
 * One test holds the table against the building's JSON list in both directions; the other
 * evaluates the predicates. The predicates only read the world, so one run serves all the objects
 * of a chapter.
 */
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
    // The order of steps matters: the old save is cleared, the start chapter is written as
    // progress, and only then is the scene loaded, so that the scene wakes to this progress and to
    // nothing left by an earlier run.
    explicit StartedRun(ChapterNumber start) {
        mg::AnalyticsClient::ClearSentEvents();
        _world = std::make_unique<mgtest::TestWorld>();
        SaveManagementHelper::ClearSave();
        SaveManagementHelper::SetProgress(start);
        // The result is kept in a flag because a fatal gtest assertion cannot be used in a
        // constructor. The test asserts on it before it asks for any object.
        loaded = _world->LoadNamed("SC_Game") != nullptr;
        _world->Frames(2);
        mg::Time::SetTimeScale(1.f);
        // Runs frames until the chapter's opening no longer drives the player, so the predicates
        // see a settled scene. Without a GameActions instance it ends at once. The 20 is compared
        // with the clock's own reading, not with the time since the loop began, and reaching it
        // ends the wait without a failure.
        while (GameActions::Instance() && GameActions::Instance()->PlayerDriven() && mg::Time::time() < 20.f)
            _world->Frames(1);
    }
    ~StartedRun() { mg::AnalyticsClient::ClearSentEvents(); }

    mg::GameObject* Find(const std::string& path) { return _world->Find(path); }
    // Null both when the path names nothing and when the object has no InvolveDoor. LockedTo and
    // OpenAndFree turn that into false; a predicate that uses the result directly needs the door
    // to exist.
    InvolveDoor* Door(const std::string& path) {
        mg::GameObject* go = Find(path);
        return go ? go->GetComponent<InvolveDoor>() : nullptr;
    }
    /// The door opens to the item at `keyPath` and to nothing less.
    bool LockedTo(const std::string& doorPath, const std::string& keyPath) {
        InvolveDoor* door = Door(doorPath);
        mg::GameObject* key = Find(keyPath);
        // A door that grants permission now is not locked, whatever item it names. One that
        // refuses but names no item is held by something other than a key, so it does not count
        // either.
        if (!door || !key || door->HaveInvolvePermission() || !door->RequiredItem()) return false;
        // Items are compared by identifier, so the door's required item and the key's own item
        // need not be the same object. The key object must carry a PickUpComponent.
        return door->RequiredItem()->Identificator() ==
               key->GetComponent<PickUpComponent>()->GetItem().Identificator();
    }
    // The identifier is read from the scene object, so that object must still exist, even
    // inactive, while the item is carried. Once it is destroyed the answer is false, whatever the
    // player holds.
    bool InHand(const std::string& path) {
        mg::GameObject* go = Find(path);
        if (!go) return false;
        const std::string& id = go->GetComponent<PickUpComponent>()->GetItem().Identificator();
        for (const auto& item : PlayerController::Instance()->Interaction()->FoundItems())
            if (item && item->Identificator() == id) return true;
        return false;
    }
    // Asks for the object and all its parents to be active, so an item inside a switched-off
    // parent is not lying anywhere.
    bool Lying(const std::string& path) {
        mg::GameObject* go = Find(path);
        return go && go->activeInHierarchy() && !InHand(path);
    }
    /// Open, and free to be shut and opened again by hand.
    bool OpenAndFree(const std::string& path) {
        InvolveDoor* door = Door(path);
        return door && door->IsOpened() && !door->Jamed();
    }
    // Needs no object at the path at all, where Hidden needs an inactive one. A path that never
    // named anything also gives true, so it has to be spelled exactly as in the Hidden checks of
    // the earlier chapters.
    bool Gone(const std::string& path) { return Find(path) == nullptr; }
    // Reads the object's own flag, not its parents'. An item switched off only through a parent is
    // therefore neither Hidden nor Lying.
    bool Hidden(const std::string& path) {
        mg::GameObject* go = Find(path);
        return go && !go->activeSelf() && !InHand(path);
    }

    bool loaded = false;

private:
    std::unique_ptr<mgtest::TestWorld> _world;
};

// The text in `what` finishes the message "... should be ...", so it is worded as a state, such as
// "open and free". The predicate gets the run as an argument and keeps nothing between runs.
struct Need {
    const char* what;
    std::function<bool(StartedRun&)> holds;
};

// The chapters a run can start at today; a new chapter adds its column here and its needs below.
const std::vector<ChapterNumber> kStarts = {ChapterNumber::One, ChapterNumber::Two, ChapterNumber::Three};

// For each object several chapters touch, what each start chapter needs of it.
const std::map<std::string, std::map<ChapterNumber, Need>>& Needs() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid for both tests. The outer key must equal the object's path in the building's list,
    // letter for letter.
    static const std::map<std::string, std::map<ChapterNumber, Need>> needs = {
        {"Doors/OfficeDoor",
         {{ChapterNumber::One,
           {"shut and locked to the office key",
            [](StartedRun& r) {
                // Shut is checked apart from locked, since LockedTo asks only about permission and
                // the required item and would accept a door standing open.
                return !r.Door("Doors/OfficeDoor")->IsOpened() &&
                       r.LockedTo("Doors/OfficeDoor", "Items/OfficeKey");
            }}},
          {ChapterNumber::Two,
           {"open", [](StartedRun& r) { return r.Door("Doors/OfficeDoor")->IsOpened(); }}},
          {ChapterNumber::Three,
           {"open and free", [](StartedRun& r) { return r.OpenAndFree("Doors/OfficeDoor"); }}}}},
        {"Doors/CodeDoor",
         {{ChapterNumber::One,
           {"shut and jammed until the code is typed",
            [](StartedRun& r) {
                // LockedTo does not fit here: this door waits for a code, not for an item, and the
                // jam is what holds it.
                return !r.Door("Doors/CodeDoor")->IsOpened() && r.Door("Doors/CodeDoor")->Jamed();
            }}},
          {ChapterNumber::Two, {"open", [](StartedRun& r) { return r.Door("Doors/CodeDoor")->IsOpened(); }}},
          // The way to the library, where chapter Five's statue waits.
          {ChapterNumber::Three,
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
                // Whether the door stands open is left out on purpose of this need: it asks only
                // that no item and no jam hold the door.
                auto* d = r.Door("Doors/StoreroomDoor");
                return d->HaveInvolvePermission() && !d->Jamed();
            }}},
          {ChapterNumber::Three,
           {"free to an empty hand",
            [](StartedRun& r) {
                auto* d = r.Door("Doors/StoreroomDoor");
                return d->HaveInvolvePermission() && !d->Jamed();
            }}}}},
        {"Items/GreenKey",
         {{ChapterNumber::One,
           {"hidden and not in hand", [](StartedRun& r) { return r.Hidden("Items/GreenKey"); }}},
          {ChapterNumber::Two,
           {"lying in the dining room to be found", [](StartedRun& r) { return r.Lying("Items/GreenKey"); }}},
          {ChapterNumber::Three,
           {"in hand, not in the world",
            [](StartedRun& r) {
                // Hidden cannot be used, as it demands that the item is not in hand. InHand comes
                // first because it is false for an object that is not found, so the second Find is
                // never null when it is dereferenced.
                return r.InHand("Items/GreenKey") && !r.Find("Items/GreenKey")->activeSelf();
            }}}}},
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
                // Two states are accepted: the door already grants permission, or it still refuses
                // but names the green key, which is in hand. They exclude each other, because
                // LockedTo is false as soon as permission is granted.
                return !d->IsOpened() && r.InHand("Items/GreenKey") &&
                       (d->HaveInvolvePermission() || r.LockedTo("Doors/GreenDoor", "Items/GreenKey"));
            }}}}},
        {"Doors/MainDoor",
         {{ChapterNumber::One,
           {"shut, chapter Two's lock part not in the world",
            [](StartedRun& r) {
                // The listed object is the parent; the InvolveDoor itself sits on its child, so
                // the path here is one step longer than the table's key.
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
                // Gone, not Hidden: after chapter Two the lock part must have left the scene
                // altogether, and an inactive leftover would fail here.
                return !r.Door("Doors/MainDoor/Door")->IsOpened() && r.Gone("Items/MainDoorLockTwo");
            }}}}},
        // Chapter Three hides the crowbar until it starts; chapter Four takes it over from the hand.
        {"Items/Crowbar",
         {{ChapterNumber::One,
           {"hidden and not in hand", [](StartedRun& r) { return r.Hidden("Items/Crowbar"); }}},
          {ChapterNumber::Two,
           {"hidden and not in hand", [](StartedRun& r) { return r.Hidden("Items/Crowbar"); }}},
          {ChapterNumber::Three,
           {"lying in the world to be found", [](StartedRun& r) { return r.Lying("Items/Crowbar"); }}}}},
        // Chapter Four is not in the building yet: nobody before it moves this.
        {"Items/SilverSymbol",
         {{ChapterNumber::One,
           {"where the building puts it", [](StartedRun& r) { return r.Lying("Items/SilverSymbol"); }}},
          {ChapterNumber::Two,
           {"where the building puts it", [](StartedRun& r) { return r.Lying("Items/SilverSymbol"); }}},
          {ChapterNumber::Three,
           {"where the building puts it", [](StartedRun& r) { return r.Lying("Items/SilverSymbol"); }}}}},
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
        // Fatal, because the lookup with at() below would throw for an object without an entry.
        ASSERT_TRUE(Needs().count(object)) << object << " is shared but has no needs here";
        for (ChapterNumber start : kStarts)
            EXPECT_TRUE(Needs().at(object).count(start))
                << object << " says nothing of a run started at chapter " << int(start) + 1;
    }
    // The other direction: an entry whose object was dropped from the building's list, or whose
    // key is misspelled, is reported here.
    for (const auto& [object, needs] : Needs())
        EXPECT_TRUE(listed.count(object)) << object << " is not listed as shared in the building";
}

TEST(SharedObjects, ARunStartedAtEachChapterFindsEverySharedObjectAsThatChapterNeedsIt) {
    for (ChapterNumber start : kStarts) {
        // Declared before the run, so each pass begins with its own preferences and they outlive
        // the world, which is destroyed first.
        mgtest::MemoryPreferences prefs;
        // Set after the new preferences and before the scene loads, so that each chapter starts at
        // the same difficulty.
        ComplexityController::SetComplexity(GameQuality::Normal);
        StartedRun run(start);
        ASSERT_TRUE(run.loaded);
        for (const auto& [object, needs] : Needs()) {
            auto need = needs.find(start);
            if (need == needs.end()) continue;  // reported by the test above
            // Not fatal, so one run reports all the objects that are in a wrong state for this
            // chapter.
            EXPECT_TRUE(need->second.holds(run)) << "a run started at chapter " << int(start) + 1 << ": "
                                                 << object << " should be " << need->second.what;
        }
    }
}

}  // namespace
