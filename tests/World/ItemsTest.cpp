/*
 * Checks how items get their identity, how descriptions are filled in, and how pick-ups vanish or
 * share one item. Identity is a random eight-character string on the item; a separate counter in
 * the preferences hands out numbers. Items are handed around by shared pointer, so a change made
 * through one holder shows for the others, and several tests compare addresses to prove that no
 * copy was made.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Core/Localization.h"
#include "Platform/Core/Log.h"
#include "Platform/Physics/BoxCollider.h"
#include "Platform/Preferences/Preferences.h"
#include "Platform/Preferences/PreferencesStore.h"
#include "Support/MemoryPreferences.h"
#include "Support/TestWorld.h"
#include "World/IdFactory.h"
#include "World/PickUpComponent.h"

namespace {

const char* kKeyScene = R"({"objects":[
  {"name":"Key","components":[
    {"type":"BoxCollider","size":[0.2,0.2,0.2]},
    {"type":"PickUpComponent","_item":{"_name":"Green key","_itemType":"Key",
      "_descriptionEn":"Code: {0}-{1}","_descriptionRu":"Код: {0}-{1}"}}]}]})";

}  // namespace

// Each draw is compared only with the one before it. With 36 possible characters in eight places
// there are about 2.8 million million strings, so an equal pair in a row would point to a fault in
// the drawing and not to chance.
TEST(IdFactory, RandomStringIsEightCapitalsOrDigitsAndNeverRepeatsThePreviousDraw) {
    std::string previous;
    for (int i = 0; i < 200; ++i) {
        std::string id = IdFactory::RandomString();
        ASSERT_EQ(id.size(), 8u);
        for (char c : id)
            EXPECT_TRUE((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) << id;
        EXPECT_NE(id, previous);
        previous = id;
    }
}

// An empty store gives 1 first. Each call adds one to the stored number and writes it back, so a
// stored 41 gives 42 and leaves 42 behind.
TEST(IdFactory, NextIdCountsUpFromTheStoredKey) {
    auto store = mg::PreferencesStore::OpenInMemory();
    mg::Preferences::SetCurrent(store.get());
    EXPECT_EQ(IdFactory::NextId(), 1);
    EXPECT_EQ(IdFactory::NextId(), 2);
    mg::Preferences::SetInt(IdFactory::PP_ID_KEY, 41);
    EXPECT_EQ(IdFactory::NextId(), 42);
    EXPECT_EQ(mg::Preferences::GetInt(IdFactory::PP_ID_KEY), 42);
    // The current store is set as a plain pointer, so it has to be cleared before the local store
    // is destroyed. The checks above do not stop the test on failure, so this line is still
    // reached.
    mg::Preferences::SetCurrent(nullptr);
}

// Fillers take the placeholders in the order they are added: "12" replaces {0} and "34" replaces
// {1}. With no fillers the text comes back with its placeholders intact.
TEST(Item, DescriptionFillsPlaceholdersInTheCurrentLanguageAndKeepsThemWithoutFillers) {
    mgtest::MemoryPreferences prefs;
    mgtest::TestWorld w;
    w.Load("S", mg::Json::parse(kKeyScene));
    auto* pickUp = w.Find("Key")->GetComponent<PickUpComponent>();
    const Item& item = pickUp->GetItem();
    bool english = Localization::IsEnglish();
    EXPECT_EQ(item.Description(), english ? "Code: {0}-{1}" : "Код: {0}-{1}");
    pickUp->AddItemDescriptionFiller(LocalizatedText("12", "12"));
    pickUp->AddItemDescriptionFiller(LocalizatedText("34", "34"));
    EXPECT_EQ(item.Description(), english ? "Code: 12-34" : "Код: 12-34");
    // A holder that took the item before the filler (the inventory's) sees the filler too.
    std::shared_ptr<const Item> held = pickUp->SharedItem();
    pickUp->AddItemDescriptionFiller(LocalizatedText("x", "x"));
    EXPECT_EQ(held.get(), &item);
    EXPECT_EQ(held->DescriptionFillers().size(), 3u);
}

// The items already have their identity and their object right after loading, without a frame
// being run.
TEST(PickUpComponent, CarriesAnIdentifiedItemOfItsOwnObject) {
    mgtest::TestWorld w;
    w.Load("S", mg::Json::parse(R"({"objects":[
      {"name":"A","components":[{"type":"PickUpComponent","_item":{"_name":"A"}}]},
      {"name":"B","components":[{"type":"PickUpComponent","_item":{"_name":"B"}}]}]})"));
    const Item& a = w.Find("A")->GetComponent<PickUpComponent>()->GetItem();
    const Item& b = w.Find("B")->GetComponent<PickUpComponent>()->GetItem();
    EXPECT_EQ(a.Identificator().size(), 8u);
    EXPECT_NE(a.Identificator(), b.Identificator());
    EXPECT_EQ(a.GO(), w.Find("A"));
    EXPECT_EQ(a.Name(), "A");
    EXPECT_TRUE(a.SameAs(a));
    EXPECT_FALSE(a.SameAs(b));
    // Two blank items do not count as the same, so an item that was never identified cannot pass
    // for another.
    EXPECT_FALSE(Item().SameAs(Item()));
}

// Picking up happens in two stages. The event and the switching off of the collider come at once,
// while the object stays visible for a moment and is hidden between 0.3 and 0.5 seconds later.
TEST(PickUpComponent, UpRaisesAtOnceVanishesAfterAMomentAndStaysCollectableWhenShownAgain) {
    mgtest::TestWorld w;
    w.Load("S", mg::Json::parse(kKeyScene));
    mg::GameObject* key = w.Find("Key");
    auto* pickUp = key->GetComponent<PickUpComponent>();
    auto* collider = key->GetComponent<mg::BoxCollider>();
    int raised = 0;
    auto sub = pickUp->OnPickuped.Subscribe([&] { ++raised; });

    pickUp->Up();
    EXPECT_EQ(raised, 1);
    EXPECT_FALSE(collider->enabled());
    EXPECT_TRUE(key->activeSelf());
    w.Seconds(0.3f);
    EXPECT_TRUE(key->activeSelf());
    w.Seconds(0.2f);
    EXPECT_FALSE(key->activeSelf());
    // The collider comes back on as the object is hidden; otherwise an item shown again later
    // could not be touched.
    EXPECT_TRUE(collider->enabled());

    key->SetActive(true);
    pickUp->Up();
    w.Seconds(0.5f);
    EXPECT_EQ(raised, 2);
    EXPECT_FALSE(key->activeSelf());
}

TEST(PickUpComponent, OneNamingAnotherCarriesThatVeryItemInAnySceneOrderAndStateOfWaking) {
    // `objects` are the scene's pick-ups in file order, "Name" or "Name>Other" (carries
    // Other's item), "-" before a name for one hidden in the scene; `same` lists the ones that
    // must end up with one item object.
    struct Case {
        const char* what;
        std::vector<std::string> objects;
        std::vector<std::string> same;
        const char* error;  // a log line, or null
    };
    const Case cases[] = {
        {"named after the owner", {"A", "B>A"}, {"A", "B"}, nullptr},
        {"named before the owner", {"B>A", "A"}, {"A", "B"}, nullptr},
        {"hidden sharer", {"A", "-B>A"}, {"A", "B"}, nullptr},
        {"hidden owner", {"-A", "B>A"}, {"A", "B"}, nullptr},
        {"a chain read from its far end", {"C>B", "B>A", "A"}, {"A", "B", "C"}, nullptr},
        {"a loop keeps each its own", {"A>B", "B>A"}, {}, "loop"},
    };
    // Each case builds its own scene, loads it and runs a frame before checking, since a sharer
    // may stand before its owner in the file or either may be hidden.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        mg::Json objects = mg::Json::array();
        // Taken by value because the hidden mark is cut off below. "-B>A" becomes a hidden object
        // B whose item is named B and whose _itemOf is A.
        for (std::string place : c.objects) {
            bool hidden = place[0] == '-';
            if (hidden) place.erase(0, 1);
            std::string name = place.substr(0, place.find('>'));
            mg::Json pickUp = {{"type", "PickUpComponent"}, {"_item", {{"_name", name}}}};
            if (place.find('>') != std::string::npos) pickUp["_itemOf"] = place.substr(place.find('>') + 1);
            objects.push_back({{"name", name}, {"active", !hidden}, {"components", {pickUp}}});
        }
        // Created before the scene is loaded, so that messages logged while the pick-ups are being
        // linked are caught.
        mg::LogCapture log;
        mgtest::TestWorld w;
        w.Load("S", {{"objects", objects}});
        w.Frames(1);
        auto of = [&](const std::string& name) { return w.Find(name)->GetComponent<PickUpComponent>(); };
        for (const std::string& name : c.same) {
            EXPECT_EQ(of(name)->SharedItem(), of(c.same[0])->SharedItem()) << name;
            EXPECT_EQ(&of(name)->GetItem(), of(c.same[0])->SharedItem().get()) << name;
        }
        // The loop case lists no sharers and skips this block; what it expects is checked further
        // down.
        if (!c.same.empty()) {
            const Item& item = of(c.same[0])->GetItem();
            EXPECT_EQ(item.Name(), c.same[0]) << "the owner's own record";
            EXPECT_EQ(item.Identificator().size(), 8u) << "drawn by the first of them to wake";
            EXPECT_EQ(item.GO(), w.Find(c.same[0])) << "the owner's object, whoever drew";
            // Waking the hidden one later keeps the identity everyone already holds.
            std::string id = item.Identificator();
            // Activating those already shown changes nothing here; the hidden one wakes now and
            // must keep the existing identity and not draw a new one.
            for (const std::string& name : c.same)
                w.Find(name)->SetActive(true);
            w.Frames(1);
            EXPECT_EQ(item.Identificator(), id);
            // The last name listed is a sharer and the first is the owner, so the filler goes in
            // at one end and is read at the other, in the chain case across two links.
            of(c.same.back())->AddItemDescriptionFiller(LocalizatedText("7", "7"));
            EXPECT_EQ(of(c.same[0])->GetItem().DescriptionFillers().size(), 1u)
                << "a filler from either shows on both";
        }
        if (c.error) {
            EXPECT_TRUE(log.Contains(c.error));
            // In a loop nobody owns the item, so each pick-up falls back to its own record and the
            // problem is logged.
            EXPECT_NE(of("A")->SharedItem(), of("B")->SharedItem());
            EXPECT_EQ(of("A")->GetItem().Name(), "A");
        } else {
            EXPECT_FALSE(log.Contains("_itemOf"));
        }
    }
}
