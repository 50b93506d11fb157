/*
 * Loads a scene in which one randomly drawn code feeds a keypad lock, a note and a note fragment,
 * then checks that they agree and how the lock reacts to typing. The fixture loads the scene, runs
 * a frame, reads the drawn code and counts the lock's events. The tests press keys through the
 * lock's click handler and compare the counters and the display. Since the digits differ from run
 * to run, expectations about the code are cut from the one read at set-up.
 */
#include <gtest/gtest.h>

#include <string>

#include "Core/Localization.h"
#include "Platform/UI/Text.h"
#include "Support/MemoryPreferences.h"
#include "Support/TestWorld.h"
#include "World/CodeLock.h"
#include "World/InvolveCodeLockButton.h"
#include "World/Note.h"
#include "World/NumbericCodeGenerator.h"
#include "World/PickUpComponent.h"

namespace {

// A keypad door's whole set-up: the generator, the keypad wired through the setter, a note
// with the middle digits and a note fragment with the last two.
const char* kKeypadScene = R"({"objects":[
  {"name":"Code","components":[{"type":"NumbericCodeGenerator","numbersCount":6}]},
  {"name":"Keypad","components":[{"type":"CodeLock","codeText":"Keypad/Display"}],
   "children":[{"name":"Display","components":[{"type":"Text","text":"stale"}]},
     {"name":"Key7","components":[{"type":"InvolveCodeLockButton","buttonText":{"_textEn":"7","_textRu":"7"},
       "OnClick":{"_calls":[{"_target":"Keypad","_method":"OnButtonClick"}]}}]}]},
  {"name":"Setup","components":[{"type":"CodeSetuper","lockToSetTo":"Keypad","generator":"Code"}]},
  {"name":"Note","components":[{"type":"Note"},{"type":"NoteCodeFetcher","note":"Note","generator":"Code",
     "startCharacter":2,"length":2,"textToPasteTo":{"_textEn":"digits {0} here","_textRu":"цифры {0} здесь"}}]},
  {"name":"Fragment","components":[{"type":"PickUpComponent","_item":{"_descriptionEn":"ends {0}","_descriptionRu":"конец {0}"}},
     {"type":"PickupCodeFetcher","generator":"Code","startCharacter":4,"length":2}],
   "children":[{"name":"Label","components":[{"type":"Text"}]}]}]})";

// Member order matters here: the subscriptions are declared after the world and so are destroyed
// before it, while the preferences are declared before it and outlive it. The lock pointer belongs
// to the world and is valid only as long as the scene is.
class Keypad : public ::testing::Test {
protected:
    void SetUp() override {
        w.Load("S", mg::Json::parse(kKeypadScene));
        // The scene has to start before the code is read, because the tests compare the texts
        // filled in at start with this copy.
        w.Frames(1);
        lock = w.Find("Keypad")->GetComponent<CodeLock>();
        code = w.Find("Code")->GetComponent<NumbericCodeGenerator>()->GeneratedCode();
        subs.push_back(lock->OnSuccess.Subscribe([this](const std::string&) { ++success; }));
        subs.push_back(lock->OnFailure.Subscribe([this](const std::string&) { ++failure; }));
        subs.push_back(lock->OnUsingWhileOpened.Subscribe([this](const std::string&) { ++whileOpen; }));
        subs.push_back(lock->OnInput.Subscribe([this](const std::string&) { ++inputs; }));
        subs.push_back(lock->OnDoorOpened.Subscribe([this] { ++opened; }));
    }
    void Type(const std::string& digits) {
        // One click per character, as a player would press. The handler takes a whole string, so a
        // single click may also bring several characters.
        for (char c : digits)
            lock->OnButtonClick(std::string(1, c));
    }
    std::string Display() { return w.Find("Keypad/Display")->GetComponent<mg::Text>()->text; }
    // Changes only the first digit, so the result has the right length and is sure to differ:
    // "352104" gives "052104", and "052104" gives "152104". Needs a non-empty code.
    static std::string Wrong(const std::string& right) {
        std::string wrong = right;
        wrong[0] = wrong[0] == '0' ? '1' : '0';
        return wrong;
    }

    // The keys read the language from the preferences.
    mgtest::MemoryPreferences prefs;
    mgtest::TestWorld w;
    CodeLock* lock = nullptr;
    std::string code;
    int success = 0, failure = 0, whileOpen = 0, inputs = 0, opened = 0;
    std::vector<mg::Subscription> subs;
};

}  // namespace

TEST(NumbericCodeGenerator, DrawsTheAskedNumberOfDigitsAndNeverANine) {
    NumbericCodeGenerator generator;
    // The four lengths give 19 digits per round and 1900 in all, so a generator that could draw a
    // nine would hardly get through. Length 0 must give an empty code.
    for (int count : {0, 1, 6, 12}) {
        generator.numbersCount = count;
        for (int draw = 0; draw < 100; ++draw) {
            generator.Generate();
            ASSERT_EQ(generator.GeneratedCode().size(), std::size_t(count));
            EXPECT_EQ(generator.GeneratedCode().find_first_not_of("012345678"), std::string::npos);
        }
    }
}

// Start characters count from zero. With the code "352104" the note reads "digits 21 here" and the
// fragment's label reads "04".
TEST_F(Keypad, TheCodeIsSpreadToTheLockTheNoteAndTheFragmentWhenTheSceneStarts) {
    EXPECT_EQ(lock->Password().EngText(), code);
    EXPECT_EQ(lock->Password().RusText(), code);
    EXPECT_EQ(Display(), "") << "the display is cleared when the scene starts";
    EXPECT_EQ(w.Find("Note")->GetComponent<Note>()->Text().EngText(),
              "digits " + code.substr(2, 2) + " here");
    EXPECT_EQ(w.Find("Note")->GetComponent<Note>()->Text().RusText(),
              "цифры " + code.substr(2, 2) + " здесь");
    EXPECT_EQ(w.Find("Fragment/Label")->GetComponent<mg::Text>()->text, code.substr(4, 2));
    std::string expected = (Localization::IsEnglish() ? "ends " : "конец ") + code.substr(4, 2);
    EXPECT_EQ(w.Find("Fragment")->GetComponent<PickUpComponent>()->GetItem().Description(), expected);
}

// The steps share one lock and the counters run on, so each row holds running totals and depends
// on the rows before it. Entering the right code again on an open lock counts neither as success
// nor as failure.
TEST_F(Keypad, TheRightCodeOpensAWrongOneFailsAndAnOpenLockShowsError) {
    struct Step {
        std::string entry;
        int success, failure, whileOpen;
        bool open;
        std::string display;
    };
    const Step steps[] = {
        {Wrong(code), 0, 1, 0, false, ""},
        {code, 1, 1, 0, true, ""},
        {code, 1, 1, 1, true, "Error"},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.entry);
        // Starts each step from an empty entry, so that exactly six characters decide it.
        lock->Clear();
        Type(s.entry);
        EXPECT_EQ(success, s.success);
        EXPECT_EQ(failure, s.failure);
        EXPECT_EQ(whileOpen, s.whileOpen);
        EXPECT_EQ(lock->IsOpen(), s.open);
        EXPECT_EQ(Display(), s.display);
    }
    EXPECT_EQ(opened, 1);
    // Three entries of six keys each: keys pressed on the open lock count as input too, while
    // Clear does not.
    EXPECT_EQ(inputs, 18);
}

// With "352104", five keys leave "35210" waiting; the click "47" would make seven characters, and
// cutting to six leaves the right code, which is submitted in that same click.
TEST_F(Keypad, ATwoCharacterKeyNearTheEndIsCutToTheLimitAndSubmitted) {
    Type(code.substr(0, 5));
    EXPECT_EQ(Display(), code.substr(0, 5));
    lock->OnButtonClick(code.substr(5, 1) + "7");
    EXPECT_EQ(success, 1);
    EXPECT_TRUE(lock->IsOpen());
}

TEST_F(Keypad, EraseAndClearEditTheEntryAndTheKeysReachTheLockThroughTheSceneWiring) {
    Type("12");
    lock->Erase();
    EXPECT_EQ(Display(), "1");
    lock->Clear();
    EXPECT_EQ(Display(), "");
    // Erasing an empty entry must do nothing.
    lock->Erase();
    EXPECT_EQ(Display(), "");
    w.Find("Keypad/Key7")->GetComponent<InvolveCodeLockButton>()->Involve(true, nullptr);
    EXPECT_EQ(Display(), "7");
    // Two typed digits and one press of the scene's key; Erase and Clear raise no input event.
    EXPECT_EQ(inputs, 3);
}
