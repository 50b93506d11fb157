#include <gtest/gtest.h>

#include <set>

#include "Core/Localization.h"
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

TEST(IdFactory, NextIdCountsUpFromTheStoredKey) {
    auto store = mg::PreferencesStore::OpenInMemory();
    mg::Preferences::SetCurrent(store.get());
    EXPECT_EQ(IdFactory::NextId(), 1);
    EXPECT_EQ(IdFactory::NextId(), 2);
    mg::Preferences::SetInt(IdFactory::PP_ID_KEY, 41);
    EXPECT_EQ(IdFactory::NextId(), 42);
    EXPECT_EQ(mg::Preferences::GetInt(IdFactory::PP_ID_KEY), 42);
    mg::Preferences::SetCurrent(nullptr);
}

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
    // A copy taken before the filler (the inventory's) does not change; the pick-up's does.
    Item copy = item;
    pickUp->AddItemDescriptionFiller(LocalizatedText("x", "x"));
    EXPECT_EQ(copy.DescriptionFillers().size(), 2u);
    EXPECT_EQ(item.DescriptionFillers().size(), 3u);
}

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
    EXPECT_FALSE(Item().SameAs(Item()));
}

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
    EXPECT_TRUE(collider->enabled());

    key->SetActive(true);
    pickUp->Up();
    w.Seconds(0.5f);
    EXPECT_EQ(raised, 2);
    EXPECT_FALSE(key->activeSelf());
}
