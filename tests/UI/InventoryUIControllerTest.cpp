/*
 * Checks the inventory strip, the item description and the note, book and task windows, by calling
 * the hub and pressing widgets as a player would. Items come from the scene's pick-ups; the hub
 * turns each accepted one into an icon, and tapping the icon opens the description and stops game
 * time until it is cancelled. The fragment test loads an extended scene in which two pick-ups
 * share one item, so a change made through either must show on the single icon.
 */
#include <gtest/gtest.h>

#include <functional>

#include "Analytics/AnalyticSaver.h"
#include "Platform/Core/Engine.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Time.h"
#include "Platform/Core/Transform.h"
#include "Player/PlayerController.h"
#include "UI/Book.h"
#include "UI/GameUIFixture.h"
#include "UI/InventoryItem.h"
#include "UI/InventoryUIController.h"
#include "UI/ItemDescriptionUIController.h"
#include "World/NumbericCodeGenerator.h"
#include "World/PickUpComponent.h"

using mgtest::GameUI;

namespace {
const char* kDescription = "Canvas/Description";
}

class Inventory : public GameUI {
protected:
    // Valid only once SetUp has found the hub, since neither pointer is checked here.
    InventoryUIController& inv() { return *hub->inventory(); }
    std::shared_ptr<Item> ItemOf(const char* path) {
        return Obj(path)->GetComponent<PickUpComponent>()->SharedItem();
    }
    // Relies on new icons going to the end of the list, so the last one belongs to the item just
    // added. Gives null for an empty strip.
    InventoryItem* LastIcon() {
        auto items = inv().Items();
        return items.empty() ? nullptr : items.back();
    }
    // Goes through the UI system instead of calling Click directly, so an icon that cannot be
    // pressed makes the test fail. A null icon counts as a failed press.
    bool PressIcon(InventoryItem* icon) {
        return icon && mg::UISystem::Current()->PressWidget(icon->gameObject()) != nullptr;
    }
};

TEST_F(Inventory, ShowsEachFoundItemOnceAndRefusesWhatItCannotShow) {
    // A refused item changes nothing in the strip, so the log message is what tells one reason for
    // refusal from another.
    mg::LogCapture log;
    std::shared_ptr<Item> key = ItemOf("World/Key");
    hub->AddInventoryItem(key);
    ASSERT_EQ(inv().Items().size(), 1u);
    EXPECT_EQ(LastIcon()->gameObject().transform().parent(), &Obj("Canvas/Inventory")->transform());
    EXPECT_EQ(LastIcon()->GetComponent<mg::Image>()->sprite, "sprites/items/key.png");
    EXPECT_TRUE(LastIcon()->gameObject().activeInHierarchy());

    struct Row {
        const char* what;
        std::shared_ptr<const Item> item;
        const char* message;
    };
    // Has an identifier but no scene object, while the plain Item in the rows below was never
    // initialised. The two must be refused with different messages.
    auto noObject = std::make_shared<Item>();
    noObject->Init("NOOBJECT", nullptr);
    for (const Row& r :
         {Row{"twice", key, "Contains inventory item!"}, Row{"none", nullptr, "adding empty item"},
          Row{"unidentified", std::make_shared<Item>(), "adding empty item"},
          Row{"no scene object", noObject, "no scene object"}}) {
        // Two rows expect the same text, so a message left from the row before could pass for the
        // new one.
        log.Clear();
        hub->AddInventoryItem(r.item);
        EXPECT_EQ(inv().Items().size(), 1u) << r.what;
        EXPECT_TRUE(log.Contains(r.message)) << r.what;
    }

    log.Clear();
    // The note was never added, so deleting it must only log and leave the key alone.
    hub->DellInventoryItem(*ItemOf("World/Note"));
    EXPECT_TRUE(log.Contains("Not found inventory item to delete!"));
    hub->DellInventoryItem(*key);
    EXPECT_TRUE(inv().Items().empty());
    EXPECT_FALSE(inv().HasItemInInventory(*key));
    // The list is empty at once, but the icon components are counted a frame later, when their
    // objects have been destroyed.
    w.Frames(1);
    EXPECT_EQ(w.engine().Count<InventoryItem>(), 0);
}

TEST_F(Inventory, AFullCodeNoteWearsItsBadgeUntilTappedOnce) {
    hub->AddInventoryItem(ItemOf("World/Note"));
    // The key is the contrast: an item without a full code gets no badge at all, rather than a
    // hidden one.
    hub->AddInventoryItem(ItemOf("World/Key"));
    InventoryItem* note = inv().GetInventoryItem(*ItemOf("World/Note"));
    ASSERT_NE(note, nullptr);
    ASSERT_NE(note->Badge(), nullptr);
    EXPECT_TRUE(note->Badge()->activeInHierarchy());
    EXPECT_EQ(inv().GetInventoryItem(*ItemOf("World/Key"))->Badge(), nullptr);

    note->Click();
    EXPECT_FALSE(note->Badge()->activeSelf());
    // Closes the description the first tap opened, so the second tap starts from the same state
    // and shows that the badge does not come back.
    inv().Description()->Cancel();
    note->Click();
    EXPECT_FALSE(note->Badge()->activeSelf());
}

TEST_F(Inventory, TappingAnIconPausesOnTheDescriptionWithACopyOfTheModel) {
    struct Row {
        const char* pickUp;
        const char* model;  // the copy's name
        const char* text;
    };
    // The key's model is a copy of its own scene object, while the note brings a separate model,
    // hence the different names.
    for (Row r : {Row{"World/Key", "Key", "A rusty key."}, Row{"World/Note", "NoteModel", "Code: 4711"}}) {
        hub->AddInventoryItem(ItemOf(r.pickUp));
        int shown = 0;
        // Each round has its own counter and subscription, so one tap must give exactly 1. The
        // counter is declared first because the callback holds a reference to it.
        auto sub = inv().OnShownDiscription.Subscribe([&] { ++shown; });
        ASSERT_TRUE(PressIcon(LastIcon())) << r.pickUp;
        EXPECT_EQ(shown, 1);
        EXPECT_TRUE(Active(kDescription));
        EXPECT_EQ(mg::Time::timeScale(), 0.f);
        EXPECT_EQ(TextOf("Canvas/Description/Text"), r.text);
        mg::GameObject* model = inv().Description()->Model();
        ASSERT_NE(model, nullptr);
        EXPECT_EQ(model->name(), r.model);
        EXPECT_EQ(model->transform().parent(), &Obj("Canvas/Description/ModelPlace")->transform());
        EXPECT_TRUE(model->activeInHierarchy());
        // The description must show a copy; using the pick-up's own object would take it out of
        // the world.
        EXPECT_NE(model, ItemOf(r.pickUp)->GO());

        ASSERT_TRUE(Press("Canvas/Description/Cancel"));
        EXPECT_FALSE(Active(kDescription));
        EXPECT_EQ(mg::Time::timeScale(), 1.f);
        // Closing hides the window at once, but the model is checked only after a frame, which
        // gives the copy time to be destroyed.
        w.Frames(1);
        EXPECT_EQ(inv().Description()->Model(), nullptr);
        EXPECT_TRUE(ItemOf(r.pickUp)->GO() != nullptr);  // the world's own object stays
    }
}

// The interface fixture with a code note fragment that the scene start fills with the first
// two digits, and a second place for the same fragment.
class FragmentInventory : public Inventory {
protected:
    // Repeats the steps of the base SetUp instead of calling it, because the additions must be in
    // the scene before it loads. scaleAfterStart is not set here and keeps its -1.
    void SetUp() override {
        mg::Json scene = mgtest::GameUIScene();
        // A reference into the scene, so the objects pushed below become children of its first
        // object and are found under World/.
        mg::Json& world = scene["objects"][0]["children"];
        world.push_back(
            {{"name", "Code"}, {"components", {{{"type", "NumbericCodeGenerator"}, {"numbersCount", 4}}}}});
        // The description has three places to fill, and both languages read alike, so the expected
        // text does not depend on the language in use.
        mg::Json item = {{"_name", "Fragment"},
                         {"_icon", "sprites/items/note.png"},
                         {"_itemType", "PartKeyNote"},
                         {"_descriptionEn", "Part {0}{1}{2}"},
                         {"_descriptionRu", "Part {0}{1}{2}"}};
        // The fetcher takes 2 of the generator's 4 digits, and they fill place {0} when the scene
        // starts.
        world.push_back({{"name", "Fragment"},
                         {"components",
                          {{{"type", "PickUpComponent"}, {"_item", item}},
                           {{"type", "PickupCodeFetcher"}, {"generator", "World/Code"}, {"length", 2}}}},
                         {"children", {{{"name", "Label"}, {"components", {{{"type", "Text"}}}}}}}});
        // Has no item of its own: _itemOf makes it share the one at World/Fragment.
        world.push_back({{"name", "FragmentTwin"},
                         {"components", {{{"type", "PickUpComponent"}, {"_itemOf", "World/Fragment"}}}}});
        w.Load("GameUI", scene);
        w.Frames(1);
        hub = UIController::Instance();
        ASSERT_NE(hub, nullptr);
        mg::Time::SetTimeScale(1.f);
    }
    PickUpComponent* PickUpOf(const char* path) { return Obj(path)->GetComponent<PickUpComponent>(); }
};

TEST_F(FragmentInventory, AnIconAndItsDescriptionShowTheFillersItsItemGetsAfterThePickUp) {
    // Read from the generator, so the test holds for whatever code it produced.
    std::string digits =
        Obj("World/Code")->GetComponent<NumbericCodeGenerator>()->GeneratedCode().substr(0, 2);
    PlayerController::Instance()->PickUp(PickUpOf("World/FragmentTwin"));
    ASSERT_EQ(inv().Items().size(), 1u);
    InventoryItem* icon = LastIcon();
    // Compares pointers: the icon must hold the very item of the other pick-up, since a copy would
    // miss fillers added later.
    EXPECT_EQ(icon->SharedItem(), PickUpOf("World/Fragment")->SharedItem()) << "the pick-up's own item";

    struct Step {
        const char* filler;   // added before the tap, or null
        const char* through;  // the pick-up it is added through
        std::string shown;
    };
    // Fillers add up from step to step, and a place without one stays as written. With digits 47
    // the texts are "Part 47{1}{2}", "Part 47-a{2}" and "Part 47-a-b".
    const Step steps[] = {
        {nullptr, nullptr, "Part " + digits + "{1}{2}"},  // the scene start's filler only
        {"-a", "World/FragmentTwin", "Part " + digits + "-a{2}"},
        {"-b", "World/Fragment", "Part " + digits + "-a-b"},
    };
    for (const Step& s : steps) {
        // Added to the item while its icon is already in the strip, so the next tap has to build
        // the text anew.
        if (s.filler) PickUpOf(s.through)->AddItemDescriptionFiller(LocalizatedText(s.filler, s.filler));
        ASSERT_TRUE(PressIcon(icon)) << s.shown;
        EXPECT_EQ(TextOf("Canvas/Description/Text"), s.shown);
        ASSERT_TRUE(Press("Canvas/Description/Cancel"));
    }

    // The two places are one thing: taking the other one adds no second icon.
    mg::LogCapture log;
    PlayerController::Instance()->PickUp(PickUpOf("World/Fragment"));
    EXPECT_EQ(inv().Items().size(), 1u);
    EXPECT_TRUE(log.Contains("Contains inventory item!"));
    // Deletes through the original's item, although the icon came from picking up the twin.
    hub->DellInventoryItem(PickUpOf("World/Fragment")->GetItem());
    EXPECT_TRUE(inv().Items().empty());
}

// Every window that pauses sets time scale 0 when it opens and 1 when it closes by its button,
// also when something else had paused the game before.
TEST_F(GameUI, ReadingAndTaskWindowsPauseWhileOpen) {
    // Both languages are filled in, and the checks at the end expect the English pages.
    Book book;
    book._leftPageEn = "Day one";
    book._rightPageEn = "Day two";
    book._leftPageRu = "День один";
    book._rightPageRu = "День два";
    int bookClosed = 0;
    struct Row {
        const char* what;
        std::function<void()> open;
        const char* panel;
        const char* closeButton;
    };
    const Row rows[] = {
        {"note", [&] { hub->ShowNote("4711"); }, "Canvas/NoteWindow/Panel", "Canvas/NoteWindow/Panel/Exit"},
        {"book, first back", [&] { hub->ShownBook(book, [&] { ++bookClosed; }); }, "Canvas/BookWindow/Panel",
         "Canvas/BookWindow/Panel/Back1"},
        {"book, second back", [&] { hub->ShownBook(book, [&] { ++bookClosed; }); }, "Canvas/BookWindow/Panel",
         "Canvas/BookWindow/Panel/Back2"},
        {"task list", [&] { hub->ShownTaskManager(); }, "Canvas/TaskWindow/Panel",
         "Canvas/TaskWindow/Panel/Back"},
    };
    EXPECT_FALSE(Active("Canvas/BookWindow/Panel"));  // closed when created
    for (bool pausedBefore : {false, true}) {
        for (const Row& r : rows) {
            // Starting from 0 as well shows that closing sets the scale to 1 and does not restore
            // what was there before.
            mg::Time::SetTimeScale(pausedBefore ? 0.f : 1.f);
            r.open();
            EXPECT_TRUE(Active(r.panel)) << r.what;
            EXPECT_EQ(mg::Time::timeScale(), 0.f) << r.what;
            ASSERT_TRUE(Press(r.closeButton)) << r.what;
            EXPECT_FALSE(Active(r.panel)) << r.what;
            EXPECT_EQ(mg::Time::timeScale(), 1.f) << r.what;
        }
    }
    // Two of the rows open the book and each runs twice, so the callback must have come 4 times,
    // once for each close by either back button.
    EXPECT_EQ(bookClosed, 4);
    // The panel is closed by now, but its texts keep the last book's pages and can still be read
    // by path.
    EXPECT_EQ(TextOf("Canvas/BookWindow/Panel/Left"), "Day one");
    EXPECT_EQ(TextOf("Canvas/BookWindow/Panel/Right"), "Day two");
}

TEST_F(GameUI, TheBookShowsItsPictureOnlyWhenItHasOne) {
    auto* picture = Obj("Canvas/BookWindow/Panel/Picture")->GetComponent<mg::Image>();
    // The book with a picture comes first, so the second round also shows that the image left on
    // by it is switched off again.
    for (const char* sprite : {"sprites/books/map.png", ""}) {
        Book book;
        book._picture = sprite;
        // No close callback is given, and HideBook below closes the window without a button press.
        hub->ShownBook(book, nullptr);
        EXPECT_EQ(picture->enabled(), *sprite != '\0') << sprite;
        if (*sprite) {
            EXPECT_EQ(picture->sprite, sprite);
        }
        hub->HideBook();
    }
}
