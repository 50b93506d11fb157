/*
 * Loads a keypad from JSON, presses keys on its CodeLock and reads back what the slot renderers
 * and the screen's emission show. Keys go to the lock alone; its failure and success events call
 * the screen, and the renderers are read after a frame has run. Each test builds its own world, so
 * no entry or colour carries over.
 */
#include <gtest/gtest.h>

#include <string>

#include "Platform/Rendering/MeshRenderer.h"
#include "Support/MemoryPreferences.h"
#include "Support/TestWorld.h"
#include "World/CodeLock.h"
#include "World/KeypadScreen.h"

namespace {

// A keypad with a three-slot screen wired as the building wires it: the lock's refusal and opening
// call the screen while the entry is still on the lock.
const char* kScene = R"({"objects":[
  {"name":"Keypad","components":[{"type":"CodeLock","maxCharacters":3,"password":{"_textEn":"123","_textRu":"123"},
     "OnFailure":{"_calls":[{"_target":"Keypad/Screen","_method":"Wrong"}]},
     "OnSuccess":{"_calls":[{"_target":"Keypad/Screen","_method":"Right"}]}}],
   "children":[{"name":"Screen","components":[{"type":"MeshRenderer"},
       {"type":"KeypadScreen","lock":"Keypad","screen":"Keypad/Screen","glyphs":"g/",
        "slots":["Keypad/Screen/S0","Keypad/Screen/S1","Keypad/Screen/S2"],
        "idleColor":[0,0,1,1],"wrongColor":[1,0,0,1],"rightColor":[0,1,0,1],"wrongSeconds":1.0}],
     "children":[{"name":"S0","components":[{"type":"MeshRenderer"}]},
                 {"name":"S1","components":[{"type":"MeshRenderer"}]},
                 {"name":"S2","components":[{"type":"MeshRenderer"}]}]}]}]})";

class KeypadScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        w.Load("S", mg::Json::parse(kScene));
        w.Frames(1);
        lock = w.Find("Keypad")->GetComponent<CodeLock>();
        screen = w.Find("Keypad/Screen")->GetComponent<KeypadScreen>();
    }
    // All the keys go in before the one frame runs, so the screen is checked on the final state.
    // Two calls in a row have a frame between them.
    void Type(const std::string& keys) {
        for (char c : keys)
            lock->OnButtonClick(std::string(1, c));
        w.Frames(1);
    }
    mg::MeshRenderer* Slot(int i) {
        return w.Find("Keypad/Screen/S" + std::to_string(i))->GetComponent<mg::MeshRenderer>();
    }
    // Each slot's figure as drawn, '.' for a dark slot.
    std::string Slots() {
        std::string out;
        // A texture reads like "g/1.png", so index 2, just past the two-character "glyphs" prefix,
        // is the figure; a longer prefix in kScene would need a new offset.
        for (int i = 0; i < 3; ++i)
            out += Slot(i)->enabled() ? Slot(i)->texture.substr(2, 1) : ".";
        return out;
    }
    // The idle, wrong and right colours in kScene each light a different single channel, so
    // checking one channel tells the states apart.
    mg::Color Tint() { return w.Find("Keypad/Screen")->GetComponent<mg::MeshRenderer>()->emission; }

    // Declared ahead of the world, so it is built first and destroyed last.
    mgtest::MemoryPreferences prefs;
    mgtest::TestWorld w;
    CodeLock* lock = nullptr;
    KeypadScreen* screen = nullptr;
};

}  // namespace

TEST_F(KeypadScreenTest, ShowsTheEntrySoFarOneFigureASlot) {
    EXPECT_EQ(Slots(), "...") << "a dark screen before any key";
    EXPECT_EQ(Tint().b, 1.f);
    Type("1");
    EXPECT_EQ(Slots(), "1..");
    EXPECT_EQ(Slot(0)->texture, "g/1.png");
    Type("2");
    EXPECT_EQ(Slots(), "12.");
    lock->Clear();
    w.Frames(1);
    EXPECT_EQ(Slots(), "...");
}

TEST_F(KeypadScreenTest, AWrongCodeStaysInRedForAMomentAndTypingAgainStartsAFreshEntry) {
    Type("129");
    EXPECT_EQ(lock->Display(), "") << "the lock itself has let the entry go";
    EXPECT_EQ(Slots(), "129");
    EXPECT_EQ(Tint().r, 1.f);
    w.Seconds(0.5f);
    EXPECT_EQ(Slots(), "129") << "still there half a second on";
    // 0.5 + 0.6 = 1.1 s, just past the wrongSeconds of 1.0.
    w.Seconds(0.6f);
    EXPECT_EQ(Slots(), "...");
    EXPECT_EQ(Tint().b, 1.f) << "back to the idle screen";

    Type("129");
    Type("4");
    EXPECT_EQ(Slots(), "4..") << "a key pressed while the red shows begins anew";
    EXPECT_EQ(Tint().b, 1.f);
}

TEST_F(KeypadScreenTest, TheRightCodeStaysInGreen) {
    Type("123");
    EXPECT_TRUE(lock->IsOpen());
    // Five times wrongSeconds, to show that green does not time out as red does.
    w.Seconds(5.f);
    EXPECT_EQ(Slots(), "123");
    EXPECT_EQ(Tint().g, 1.f);
}
