/*
 * Puts the player among a few targets and checks which tutorial help panels are up after each
 * action and each stretch of time. TutorialRoom builds the scene with its own preferences, turns
 * the player to a target by yaw and lists the visible panels. The tests raise the events of the
 * controls directly and compare the whole list, so an extra panel fails as surely as an absent
 * one. Timed helps are checked shortly before and shortly after their limit. The steps and the
 * lamp hint also leave marks in the preferences, which decide whether they appear again.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "Core/Localization.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Math.h"
#include "Platform/Core/Time.h"
#include "Platform/Core/Transform.h"
#include "Platform/Device/Device.h"
#include "Platform/Input/OnScreenJoystick.h"
#include "Platform/Input/TouchDragArea.h"
#include "Platform/Preferences/Preferences.h"
#include "Platform/UI/Text.h"
#include "Platform/UI/UISystem.h"
#include "Player/PlayerController.h"
#include "Player/PlayerFixture.h"
#include "Player/PlayerInteraction.h"
#include "QuestSystems/TutorialController.h"
#include "UI/InventoryUIController.h"
#include "UI/UIController.h"

namespace {

// Up() lists the visible helps in this order, so an expected list must follow it: Move before
// Hide, Rotate before Task. A panel that is not named here goes unnoticed by the tests.
const std::vector<std::string> kHelps = {"Move", "Rotate", "Task",  "Interact", "PickUp",  "Hide",
                                         "Item", "OnHide", "Noize", "Lamp",     "CodePart"};

mg::Json TutorialControllerBox(const std::string& name, mg::Vector3 at, mg::Vector3 size,
                               mg::Json more = mg::Json::array()) {
    // The outer array is spelled out because the JSON library reads a braced list of pairs that
    // begin with a string as an object. The collider comes first and the components in `more`
    // follow it.
    mg::Json components = mg::Json::array({{{"type", "BoxCollider"}, {"size", {size.x, size.y, size.z}}}});
    for (auto& c : more)
        components.push_back(c);
    return {{"name", name}, {"position", {at.x, at.y, at.z}}, {"components", components}};
}

mg::Json TutorialControllerPickUp(const std::string& item) {
    return {{"type", "PickUpComponent"}, {"_item", {{"_name", item}, {"_itemType", "Tool"}}}};
}

// Around the player, by the yaw that faces it: a key (0), a coin (45), a cabinet (-90), a locker
// (90) and the door that ends the steps (180); then the play screen and the help panels.
mg::Json TutorialControllerRoom() {
    // The small targets all stand about 1.5 from the centre. The coin lies on the diagonal, so
    // each of its coordinates is 1.06: the root of 1.06 * 1.06 * 2 is about 1.5.
    const mg::Vector3 small{0.3f, 0.3f, 0.3f};
    // Centred at height 1 and 2 high, so it reaches from the floor past the height of 1.6 at which
    // the small targets hang.
    mg::Json locker = TutorialControllerBox("Locker", {1.5f, 1.f, 0.f}, {0.6f, 2.f, 1.f},
                                            {{{"type", "HideComponent"},
                                              {"_hideInPoint", "Locker/In"},
                                              {"_HideOutPoint", "Locker/Out"},
                                              {"_hidenName", "Shelf"}}});
    // These are the two points the HideComponent names by path. Relative to the locker they come
    // down to the floor, 1 - 1 = 0, and the way out lies at x 1.5 - 1.2 = 0.3, in front of it.
    locker["children"] = {{{"name", "In"}, {"position", {0, -1, 0}}},
                          {{"name", "Out"}, {"position", {-1.2, -1, 0}}}};
    return mg::Json::array({
        TutorialControllerBox("Key", {0, 1.6f, 1.5f}, small, {TutorialControllerPickUp("Key")}),
        TutorialControllerBox("Coin", {1.06f, 1.6f, 1.06f}, small, {TutorialControllerPickUp("Coin")}),
        TutorialControllerBox("Cabinet", {-1.5f, 1.6f, 0}, small, {{{"type", "InvolveComponent"}}}),
        locker,
        TutorialControllerBox("Door", {0, 1.6f, -1.5f}, small, {{{"type", "InvolveComponent"}}}),
        {{"name", "Table"}, {"position", {-3, 0, 3}}},
        {{"template", "PlayScreen"}},
        {{"template", "Tutorial"},
         {"components", {{{"type", "TutorialController"}, {"_involveDoor", "Door"}, {"_table", "Table"}}}}},
    });
}

/// The game scene's player with the tutorial over the play screen, in a fresh profile that holds
/// `profile` before the scene wakes.
struct TutorialRoom {
    explicit TutorialRoom(const std::map<std::string, std::string>& profile = {}) {
        for (const auto& [key, value] : profile)
            mg::Preferences::SetString(key, value);
        // Device state is shared by the whole process, so whatever an earlier test set is dropped
        // before the scene reads it.
        mg::Device::ResetForTests();
        mg::Json scene = mgtest::PlayerScene(TutorialControllerRoom());
        // The play screen's item view hangs under the player's camera.
        for (auto& o : scene["objects"])
            if (o.value("name", "") == "Player")
                o["children"][0]["children"].push_back(mg::Json::object({{"name", "ItemView"}}));
        w.Load("Game", scene);
        w.Frames(1);
        mg::Time::SetTimeScale(1.f);
        tutorial = w.Find("Tutorial")->GetComponent<TutorialController>();
        Face(135.f);  // nothing in view
    }

    // The frame lets the player find its new target and the tutorial react to it. It also moves
    // time on, so a timed check that follows a turn needs some room before its limit.
    void Face(float yaw) {
        w.Find("Player")->transform().SetRotation(mg::Math::Euler(0.f, yaw, 0.f));
        w.Frames(1);
    }
    // The path must exist: a misspelled help is a null dereference, not a false.
    bool Shown(const std::string& help) { return w.Find("Tutorial/" + help)->activeInHierarchy(); }
    /// The helps up now.
    std::vector<std::string> Up() {
        std::vector<std::string> up;
        for (auto& h : kHelps)
            if (Shown(h)) up.push_back(h);
        return up;
    }
    std::string TextOf(const std::string& help) {
        return w.Find("Tutorial/" + help + "/Text")->GetComponent<mg::Text>()->text;
    }
    PlayerController& player() { return *w.Find("Player")->GetComponent<PlayerController>(); }
    mg::OnScreenJoystick& stick() {
        return *w.Find("PlayScreen/Screen/Play/Stick")->GetComponent<mg::OnScreenJoystick>();
    }
    mg::TouchDragArea& look() {
        return *w.Find("PlayScreen/Screen/Play/Look")->GetComponent<mg::TouchDragArea>();
    }

    // Declared before the world: the constructor writes the profile into it before the scene
    // loads, and it is destroyed after the scene.
    mgtest::MemoryPreferences prefs;
    mgtest::TestWorld w;
    TutorialController* tutorial = nullptr;
};

using Helps = std::vector<std::string>;

// One turn of the player and what should then be up, with the panel's text in both languages.
struct TargetCase {
    float yaw;
    const char* help;  // nullptr: nothing is shown
    const char* en;
    const char* ru;
};

TEST(Tutorial, ShowsTheHelpForWhatThePlayerTargetsInBothLanguages) {
    const TargetCase cases[] = {
        {0.f, "PickUp", "Tap the button to take it", "Нажми, чтобы взять"},
        {-90.f, "Interact", "Tap the button to use it", "Нажми, чтобы использовать"},
        {90.f, "Hide", "Tap the button to hide", "Нажми, чтобы спрятаться"},
        {135.f, nullptr, nullptr, nullptr},  // nothing in view: the last help goes
        {45.f, "PickUp", "Tap the button to take it", "Нажми, чтобы взять"},
    };
    for (bool english : {true, false}) {
        SCOPED_TRACE(english ? "English" : "Russian");
        TutorialRoom room;
        Localization::Instance()->ChangeLanguage(english);
        room.tutorial->StartTutorial();
        ASSERT_EQ(room.Up(), Helps{"Move"});
        // The events are raised by hand in place of real touches; the amount of movement does not
        // matter to the steps.
        room.stick().onDragged.Invoke();
        room.look().onDragged.Invoke();
        // Long enough for the look help to run out, so that the task help stands alone.
        room.w.Seconds(2.f);
        ASSERT_EQ(room.Up(), Helps{"Task"});
        // Takes the task help away, so that from here on each list holds the target's help alone
        // or nothing.
        room.tutorial->OnTaskClicked();
        for (const auto& c : cases) {
            SCOPED_TRACE(c.yaw);
            room.Face(c.yaw);
            // The null case is split off because a string cannot be built from a null pointer.
            EXPECT_EQ(room.Up(), c.help ? Helps{c.help} : Helps{});
            if (c.help) {
                EXPECT_EQ(room.TextOf(c.help), english ? c.en : c.ru);
            }
        }
    }
}

TEST(Tutorial, TheEndOfACutSceneStartsTheStepsOncePerProfile) {
    TutorialRoom room;
    // The steps are started through the play screen's cut scene ending; the test itself never
    // calls StartTutorial.
    UIController::Instance()->OnCatSceneEnd();
    EXPECT_EQ(room.Up(), Helps{"Move"});
    EXPECT_TRUE(mg::Preferences::HasKey(TutorialController::kWatchTutorialKey));
}

TEST(Tutorial, TheMoveAndLookHelpsFollowTheOrderThePlayerTakes) {
    {
        SCOPED_TRACE("move, then look");
        TutorialRoom room;
        room.tutorial->StartTutorial();
        room.stick().onDragged.Invoke();
        EXPECT_EQ(room.Up(), Helps{"Rotate"});
        room.stick().onDragged.Invoke();  // the stick reports every move; nothing changes
        EXPECT_EQ(room.Up(), Helps{"Rotate"});
        // The first look starts two delays: the task help comes after half a second and the look
        // help goes after one. The checks fall at about 0.4, 0.6 and 1.1 seconds, which gives
        // Rotate, then both, then Task.
        room.look().onDragged.Invoke();
        room.w.Seconds(0.4f);
        EXPECT_EQ(room.Up(), Helps{"Rotate"});
        room.w.Seconds(0.2f);
        EXPECT_EQ(room.Up(), (Helps{"Rotate", "Task"}));
        room.w.Seconds(0.5f);
        EXPECT_EQ(room.Up(), Helps{"Task"}) << "the look help is up for one second";
        // Goes through the real button of the play screen, where the other tests call
        // OnTaskClicked directly.
        ASSERT_NE(mg::UISystem::Current()->PressWidget(*room.w.Find("PlayScreen/Screen/Play/Task")), nullptr);
        EXPECT_EQ(room.Up(), Helps{});
    }
    {
        SCOPED_TRACE("look, then move");
        TutorialRoom room;
        room.tutorial->StartTutorial();
        room.look().onDragged.Invoke();
        room.w.Seconds(2.f);
        // Two seconds would be enough for both the look and the task help to show, had looking
        // first started them.
        EXPECT_EQ(room.Up(), Helps{"Move"}) << "no look help, no task help";
        room.stick().onDragged.Invoke();
        room.w.Seconds(2.f);
        EXPECT_EQ(room.Up(), Helps{}) << "moving only takes the move help away";
    }
}

TEST(Tutorial, EachInteractionHelpEndsAfterItsFirstUse) {
    TutorialRoom room;
    room.tutorial->StartTutorial();
    room.stick().onDragged.Invoke();
    room.look().onDragged.Invoke();
    room.w.Seconds(2.f);
    // Clears the last step's help, so that the lists below show the interaction helps alone.
    room.tutorial->OnTaskClicked();

    // The first pick-up: its help goes, the inventory help is up for 4 s or until an item is looked at.
    room.Face(0.f);
    ASSERT_EQ(room.Up(), Helps{"PickUp"});
    room.player().Interact();
    EXPECT_EQ(room.Up(), Helps{"Item"});
    room.Face(45.f);
    EXPECT_EQ(room.Up(), Helps{"Item"}) << "no pick-up help after the first pick-up";
    // Together with the frame of the turn this stays just under four seconds; the next 0.3 goes
    // past them.
    room.w.Seconds(3.8f);
    EXPECT_EQ(room.Up(), Helps{"Item"});
    room.w.Seconds(0.3f);
    EXPECT_EQ(room.Up(), Helps{});
    // The player still faces the coin, so this is the second pick-up.
    room.player().Interact();
    EXPECT_EQ(room.Up(), Helps{}) << "the second pick-up";

    // The use help stays until the first use; the noise help follows it for 2.5 s.
    room.Face(-90.f);
    ASSERT_EQ(room.Up(), Helps{"Interact"});
    room.player().Interact();
    EXPECT_EQ(room.Up(), Helps{"Noize"});
    // Short of the limit of 2.5 seconds, with room for the frame of the next turn. The 0.2 after
    // it brings the total to about 2.6.
    room.w.Seconds(2.4f);
    // Turned again although the yaw is the same, to give the tutorial a frame with the used
    // cabinet in view.
    room.Face(-90.f);
    EXPECT_EQ(room.Up(), Helps{"Noize"}) << "no use help after the first use";
    room.w.Seconds(0.2f);
    EXPECT_EQ(room.Up(), Helps{});

    // The first hide: the while-hidden help for 3.5 s.
    room.Face(90.f);
    ASSERT_EQ(room.Up(), Helps{"Hide"});
    room.player().Interact();
    EXPECT_EQ(room.Up(), Helps{"OnHide"});
    room.w.Seconds(3.4f);
    EXPECT_EQ(room.Up(), Helps{"OnHide"});
    room.w.Seconds(0.2f);
    EXPECT_EQ(room.Up(), Helps{});
    room.player().Interact();  // out again
    room.Face(90.f);
    EXPECT_EQ(room.Up(), Helps{}) << "no hide help after the first hide";
}

TEST(Tutorial, LeavingAHidingPlaceIsNotTheFirstHide) {
    TutorialRoom room;
    room.Face(90.f);
    // The same call hides the player and, when hidden, lets the player out again, so the next
    // Interact is a leaving.
    room.player().Interact();  // hidden before the steps start
    room.tutorial->StartTutorial();
    room.player().Interact();
    EXPECT_EQ(room.Up(), Helps{"Move"});
    room.Face(90.f);
    // The hide help still comes, which proves that the leaving did not use it up. Move stays
    // beside it because the stick was never dragged.
    ASSERT_EQ(room.Up(), (Helps{"Move", "Hide"}));
    room.player().Interact();
    EXPECT_EQ(room.Up(), (Helps{"Move", "OnHide"}));
}

TEST(Tutorial, TheInventoryHelpGoesWhenAnItemIsLookedAt) {
    TutorialRoom room;
    room.tutorial->StartTutorial();
    room.Face(0.f);
    room.player().Interact();
    ASSERT_EQ(room.Up(), (Helps{"Move", "Item"}));
    // Raised directly in place of opening an item. No time passes before the check, so the help
    // cannot have run out by itself.
    room.w.Find("PlayScreen/Inventory")->GetComponent<InventoryUIController>()->OnShownDiscription.Invoke();
    EXPECT_EQ(room.Up(), Helps{"Move"});
}

TEST(Tutorial, UsingTheDoorFirstEndsTheStepsAndCountsAsTheFirstUse) {
    TutorialRoom room;
    room.tutorial->StartTutorial();
    room.Face(180.f);
    // The door that ends the steps raises the same use help as any other target until it is used.
    ASSERT_EQ(room.Up(), (Helps{"Move", "Interact"}));
    room.player().Interact();
    EXPECT_EQ(room.Up(), (Helps{"Move", "Noize"}));
    // Past the 2.5 seconds of the noise help, which runs out even though the steps have ended.
    room.w.Seconds(2.6f);
    EXPECT_EQ(room.Up(), Helps{"Move"});
    // The steps are over: targets and controls raise no help any more.
    for (float yaw : {0.f, -90.f, 90.f}) {
        room.Face(yaw);
        EXPECT_EQ(room.Up(), Helps{"Move"}) << yaw;
    }
    // While the steps run, this drag would take the move help away. Now nothing listens, so Move
    // stays up.
    room.stick().onDragged.Invoke();
    EXPECT_EQ(room.Up(), Helps{"Move"});
}

TEST(Tutorial, TheStepsStartOncePerProfile) {
    TutorialRoom room;
    EXPECT_FALSE(mg::Preferences::HasKey("WatchTutorial"));
    room.tutorial->StartTutorial();
    // The key is spelled out, so the test also fixes the name and the value that are stored.
    EXPECT_EQ(mg::Preferences::GetFloat("WatchTutorial"), 1.f);
    EXPECT_EQ(room.Up(), Helps{"Move"});
}

TEST(Tutorial, TheStepsDoNotStartAgainOnceStarted) {
    TutorialRoom again;
    // Set after the scene is up: the key is looked at when the steps are about to start, not when
    // the scene loads.
    mg::Preferences::SetFloat("WatchTutorial", 1.f);
    again.tutorial->StartTutorial();
    again.Face(0.f);
    EXPECT_EQ(again.Up(), Helps{});
}

TEST(Tutorial, TheLampHintShowsOncePerProfileAndTheCodePartHintOncePerScene) {
    TutorialRoom room;
    EXPECT_FALSE(room.tutorial->lampHelpDone());
    // The steps were never started in this room: the lamp and code part hints do not depend on
    // them.
    room.player().OnLampFound.Invoke();
    EXPECT_EQ(mg::Preferences::GetString("LampHelpDone"), "True");
    EXPECT_TRUE(room.tutorial->lampHelpDone());
    EXPECT_EQ(room.Up(), Helps{"Lamp"});
    // With the 0.2 below, the checks fall on either side of four seconds.
    room.w.Seconds(3.9f);
    EXPECT_EQ(room.Up(), Helps{"Lamp"});
    room.w.Seconds(0.2f);
    EXPECT_EQ(room.Up(), Helps{});
    room.player().OnLampFound.Invoke();
    EXPECT_EQ(room.Up(), Helps{});

    room.player().OnCodePartFound.Invoke();
    EXPECT_EQ(room.Up(), Helps{"CodePart"});
    room.w.Seconds(4.1f);
    EXPECT_EQ(room.Up(), Helps{});
    // Nothing is stored in the profile for this hint as far as the tests go; the same scene simply
    // does not show it twice.
    room.player().OnCodePartFound.Invoke();
    EXPECT_EQ(room.Up(), Helps{}) << "a second code part shows nothing";

    // Writes "False" but leaves the key in place, and the key's presence alone makes the hint
    // count as shown.
    room.tutorial->SetLampHelpDone(false);
    EXPECT_EQ(mg::Preferences::GetString("LampHelpDone"), "False");
    EXPECT_TRUE(room.tutorial->lampHelpDone()) << "presence is what counts";
}

TEST(Tutorial, ALaterSceneShowsNoLampHintOnceShownButTheCodePartHintAgain) {
    // Both stored texts must give the same result, as the value is not what decides.
    for (const char* stored : {"True", "False"}) {
        SCOPED_TRACE(stored);
        TutorialRoom later(std::map<std::string, std::string>{{"LampHelpDone", stored}});
        later.player().OnLampFound.Invoke();
        EXPECT_EQ(later.Up(), Helps{});
        later.player().OnCodePartFound.Invoke();
        EXPECT_EQ(later.Up(), Helps{"CodePart"});
    }
}

TEST(Tutorial, ShowItemTimedRefusesANullObject) {
    TutorialRoom room;
    mg::LogCapture log;
    room.tutorial->ShowItemTimed(1.f, nullptr);
    EXPECT_EQ(log.Count("ERROR: Object is null."), 1);
    // A refused call leaves nothing behind: the next one, with a real object, shows it for its
    // time and takes it down.
    room.tutorial->ShowItemTimed(0.5f, room.w.Find("Tutorial/Item"));
    EXPECT_EQ(room.Up(), Helps{"Item"});
    room.w.Seconds(0.6f);
    EXPECT_EQ(room.Up(), Helps{});
}

TEST(Tutorial, TurningToTheTableHoldsTheControlsUntilTheTurnEnds) {
    TutorialRoom room;
    room.tutorial->RotateToTable();
    EXPECT_FALSE(room.stick().enabled());
    EXPECT_FALSE(room.look().enabled());
    // An upper bound for the turn, not its exact length.
    room.w.Seconds(5.f);
    EXPECT_TRUE(room.stick().enabled());
    EXPECT_TRUE(room.look().enabled());
    const mg::Vector3 forward = room.w.Find("Player")->transform().forward();
    const mg::Vector3 toTable = mg::Math::Normalized(mg::Vector3{-3.f, 0.f, 3.f});
    // The dot product of two directions on the floor; height is left out. The table's direction is
    // about (-0.71, 0, 0.71), and a value above 0.95 means the player faces it to within about 18
    // degrees.
    EXPECT_GT(forward.x * toTable.x + forward.z * toTable.z, 0.95f);
}

}  // namespace
