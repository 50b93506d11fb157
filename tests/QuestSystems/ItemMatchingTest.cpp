/*
 * Checks which picked-up items satisfy a quest part or open a locked door. The first test offers a
 * sequence of pick-ups to one of three part types and counts completions after each offer,
 * separating a shared item from a copy with equal contents. The second locks a door to a key that
 * is still inactive and checks that the door knows the key's item once it has woken. Each case
 * loads a fresh world, so no identifier or completion carries over.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "QuestSystems/DoorKey.h"
#include "QuestSystems/Involve.h"
#include "QuestSystems/MainDoor.h"
#include "QuestSystems/PickUp.h"
#include "Support/TestWorld.h"
#include "World/InvolveDoor.h"
#include "World/PickUpComponent.h"

namespace {

// Two places for one key ("Twin" carries the key's own item), a different thing, and a
// look-alike whose separate item was given the key's identifier.
const char* kPickUps = R"({"objects":[
  {"name":"Key","components":[{"type":"PickUpComponent","_item":{"_name":"Key","_itemType":"Key"}}]},
  {"name":"Twin","components":[{"type":"PickUpComponent","_itemOf":"Key"}]},
  {"name":"Other","components":[{"type":"PickUpComponent","_item":{"_name":"Other"}}]},
  {"name":"Copy","components":[{"type":"PickUpComponent"}]}]})";

}  // namespace

TEST(QuestParts, PickUpsSharingOneItemCompleteThePartOnceAndOnlyTheMainDoorTakesALookAlike) {
    struct Case {
        const char* part;   // "PickUp", "DoorKey" or "MainDoor"
        const char* names;  // the object the part waits for
        std::vector<std::string> picked;
        // Read with the same index as picked, so both lists need the same length. The counts are
        // running totals: {0, 1, 1} means the second pick-up completed the part and the third
        // added nothing.
        std::vector<int> doneAfterEach;  // completions counted after each pick-up
    };
    const Case cases[] = {
        {"PickUp", "Key", {"Twin", "Key"}, {1, 1}},
        {"PickUp", "Twin", {"Key", "Twin"}, {1, 1}},
        {"PickUp", "Key", {"Other", "Copy", "Key"}, {0, 0, 1}},
        {"DoorKey", "Key", {"Twin", "Key"}, {1, 1}},
        {"DoorKey", "Twin", {"Key", "Twin"}, {1, 1}},
        {"DoorKey", "Key", {"Other", "Copy", "Key"}, {0, 0, 1}},
        {"MainDoor", "Key", {"Twin", "Key"}, {1, 1}},
        {"MainDoor", "Key", {"Other", "Copy", "Key"}, {0, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.part) + " waiting for " + c.names);
        mgtest::TestWorld w;
        w.Load("S", mg::Json::parse(kPickUps));
        w.Frames(1);
        auto of = [&](const std::string& name) { return w.Find(name)->GetComponent<PickUpComponent>(); };
        // GetItem gives a reference, so this overwrites the contents of Copy's own item,
        // identifier included, and leaves the two as separate objects. The assertion below
        // confirms that, since otherwise Copy would be just another Twin.
        of("Copy")->GetItem() = of("Key")->GetItem();
        ASSERT_NE(of("Copy")->SharedItem(), of("Key")->SharedItem());

        ::PickUp pickUp;
        DoorKey doorKey;
        MainDoor mainDoor;
        // Gives the three part types one call shape, so the loop below need not know which is
        // under test. The lambdas refer to the locals above and must not outlive this pass.
        std::function<void(PickUpComponent*, const QuestPart::Callback&)> offer;
        if (std::string(c.part) == "PickUp") {
            pickUp.SceneObject.Reset(w.Find(c.names));
            offer = [&](PickUpComponent* p, const QuestPart::Callback& cb) { pickUp.OnPickUp(p, cb); };
        } else if (std::string(c.part) == "DoorKey") {
            doorKey.KeyObject.Reset(w.Find(c.names));
            offer = [&](PickUpComponent* p, const QuestPart::Callback& cb) { doorKey.OnPickUp(p, cb); };
        } else {
            mainDoor.PickUp.SceneObject.Reset(w.Find(c.names));
            offer = [&](PickUpComponent* p, const QuestPart::Callback& cb) { mainDoor.OnPickUp(p, cb); };
        }
        int done = 0;
        for (std::size_t i = 0; i < c.picked.size(); ++i) {
            // The count is checked straight after the offer with no frame in between, so a part
            // has to call back before OnPickUp returns.
            offer(of(c.picked[i]), [&] { ++done; });
            EXPECT_EQ(done, c.doneAfterEach[i]) << "after " << c.picked[i];
        }
    }
}

TEST(QuestParts, ADoorLockedToAPickUpThatHasNotWokenOpensWithItsItemOnceItHas) {
    // The key is hidden in the scene data, so its identifier is drawn only when the chapter
    // shows it, after the part has locked the door to its item.
    for (const char* part : {"DoorKey", "Involve"}) {
        SCOPED_TRACE(part);
        mgtest::TestWorld w;
        w.Load("S", mg::Json::parse(R"({"objects":[
          {"name":"Door","components":[{"type":"InvolveDoor"}]},
          {"name":"Key","active":false,"components":[{"type":"PickUpComponent","_item":{"_name":"Key"}}]}]})"));
        w.Frames(1);
        auto* door = w.Find("Door")->GetComponent<InvolveDoor>();
        auto* key = w.Find("Key")->GetComponent<PickUpComponent>();
        DoorKey doorKey;
        ::Involve involve;
        if (std::string(part) == "DoorKey") {
            doorKey.SceneInvolve.Reset(door);
            doorKey.KeyObject.Reset(w.Find("Key"));
            doorKey.Init();
            doorKey.Activate();
        } else {
            involve.SceneInvolve.Reset(door);
            involve.RequiredObject.Reset(w.Find("Key"));
            involve.Init();
            involve.Activate();
        }
        // Lets the key, shown by now, wake and draw its identifier, which the next line expects to
        // be eight characters long.
        w.Frames(1);
        ASSERT_EQ(key->GetItem().Identificator().size(), 8u);
        EXPECT_FALSE(door->HaveInvolvePermission());
        // Compares pointers: the door must hold the key's own item and not a copy taken at locking
        // time, which would lack the identifier drawn later.
        EXPECT_EQ(door->RequiredItem(), key->SharedItem());
        EXPECT_TRUE(door->GetInvolvePermission(key->GetItem()));
    }
}
