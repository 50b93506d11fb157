/*
 * Checks that the hub passes display requests on to the right windows and buttons, and that taps
 * come back through it to the player and the game. It also covers the help box timing, a restart
 * without a question, the two-faced StateButton and the pointers that follow world objects. Tests
 * on the UIControllerHub fixture share a ready-made interface, while the others build their own
 * profile and world. Most checks read the active state, picture or text of an object found by its
 * path.
 */
#include <gtest/gtest.h>

#include <functional>

#include "Platform/Core/Engine.h"
#include "Platform/Core/Time.h"
#include "Platform/Core/Transform.h"
#include "Platform/Preferences/Preferences.h"
#include "Platform/UI/Canvas.h"
#include "Platform/UI/RectTransform.h"
#include "UI/GameUIFixture.h"
#include "UI/Pointer.h"
#include "UI/PointersController.h"
#include "UI/StateButton.h"
#include "UI/TaskHelpBadge.h"

using mgtest::GameUI;

namespace {
const char* kUIControllerPlay = "Canvas/Screen/Play";
const char* kTaskPanel = "Canvas/TaskWindow/Panel";
const char* kHelp = "Canvas/Screen/Play/Help";
}  // namespace

using UIControllerHub = GameUI;

TEST_F(UIControllerHub, StartsPausedAndThePlayScreenButtonsComeBackThroughTheHub) {
    EXPECT_EQ(scaleAfterStart, 0.f);

    ASSERT_TRUE(Press("Canvas/Screen/Play/Task"));
    EXPECT_TRUE(Active(kTaskPanel));
    EXPECT_EQ(mg::Time::timeScale(), 0.f);
    ASSERT_TRUE(Press("Canvas/TaskWindow/Panel/Back"));
    EXPECT_FALSE(Active(kTaskPanel));
    EXPECT_EQ(mg::Time::timeScale(), 1.f);

    // The lamp button reaches the player, whose empty lamp asks the hub for the missing-item hint.
    ASSERT_TRUE(Press("Canvas/Screen/Play/Lamp"));
    EXPECT_TRUE(Active("Canvas/Screen/Play/Necessary"));
    EXPECT_EQ(SpriteOf("Canvas/Screen/Play/Necessary"), "sprites/ui/lamp_empty_0.png");
    // The hint goes away by itself; 1.6 seconds of game time must be enough for that.
    w.Seconds(1.6f);
    EXPECT_FALSE(Active("Canvas/Screen/Play/Necessary"));

    // No options window yet: the button is answered by nothing, and nothing breaks.
    EXPECT_TRUE(Press("Canvas/Screen/Play/Options"));
    EXPECT_EQ(mg::Time::timeScale(), 1.f);
}

// All rows run on one hub, so each starts from what the earlier ones left behind.
TEST_F(UIControllerHub, ForwardsDisplayRequestsToTheWindows) {
    struct Row {
        const char* what;
        std::function<void(UIController&)> call;
        const char* path;
        bool active;
    };
    // The order matters. A hide row comes before its show row, so the show has something to
    // change. The task list is opened just before the cut scene that has to close it. The cut
    // scene calls are repeated because each row reads a single path. Moving a row can make its
    // check pass without any effect of the call.
    const Row rows[] = {
        {"HideGamePlay", [](UIController& h) { h.HideGamePlay(); }, kUIControllerPlay, false},
        {"ShownGamePlay", [](UIController& h) { h.ShownGamePlay(); }, kUIControllerPlay, true},
        {"ShownPickUpButton", [](UIController& h) { h.ShownPickUpButton(); }, "Canvas/Screen/Play/Interact",
         true},
        {"HideInteractButton", [](UIController& h) { h.HideInteractButton(); }, "Canvas/Screen/Play/Interact",
         false},
        {"HideLampButton", [](UIController& h) { h.HideLampButton(); }, "Canvas/Screen/Play/Lamp", false},
        {"ShownLampButton", [](UIController& h) { h.ShownLampButton(); }, "Canvas/Screen/Play/Lamp", true},
        {"HideInventory", [](UIController& h) { h.HideInventory(); }, "Canvas/Inventory", false},
        {"ShownInventory", [](UIController& h) { h.ShownInventory(); }, "Canvas/Inventory", true},
        {"ShownTaskManager", [](UIController& h) { h.ShownTaskManager(); }, kTaskPanel, true},
        {"OnCatSceneStart hides the task list", [](UIController& h) { h.OnCatSceneStart(); }, kTaskPanel,
         false},
        {"OnCatSceneStart hides the play screen", [](UIController& h) { h.OnCatSceneStart(); },
         kUIControllerPlay, false},
        {"OnCatSceneStart hides the inventory", [](UIController& h) { h.OnCatSceneStart(); },
         "Canvas/Inventory", false},
        {"OnCatSceneEnd shows the play screen", [](UIController& h) { h.OnCatSceneEnd(); }, kUIControllerPlay,
         true},
        {"OnCatSceneEnd shows the inventory", [](UIController& h) { h.OnCatSceneEnd(); }, "Canvas/Inventory",
         true},
        {"OnPlayerHide", [](UIController& h) { h.OnPlayerHide(); }, "Canvas/Screen/Play/Stick", false},
        {"OnPlayerUnHide", [](UIController& h) { h.OnPlayerUnHide(); }, "Canvas/Screen/Play/Stick", true},
        {"ShownSaveIndecator", [](UIController& h) { h.ShownSaveIndecator(false, 0.f); },
         "Canvas/Screen/Play/Saved", true},
        {"HideSaveIndecator", [](UIController& h) { h.HideSaveIndecator(); }, "Canvas/Screen/Play/Saved",
         false},
        {"ShowNote", [](UIController& h) { h.ShowNote("The cellar"); }, "Canvas/NoteWindow/Panel", true},
    };
    for (const Row& r : rows) {
        r.call(*hub);
        EXPECT_EQ(Active(r.path), r.active) << r.what;
    }
    // The note window was opened by the last row above, so that row has to stay in the table.
    EXPECT_EQ(TextOf("Canvas/NoteWindow/Panel/Text"), "The cellar");

    struct SpriteRow {
        std::function<void(UIController&)> call;
        const char* path;
        const char* sprite;
    };
    // Several rows reuse the same button, so each must replace the picture set by the one before.
    // For the lamp, the flag and the picture run opposite ways: true shows lamp_off and false
    // shows lamp_on.
    const SpriteRow sprites[] = {
        {[](UIController& h) { h.ShownPickUpButton(); }, "Canvas/Screen/Play/Interact",
         "sprites/ui/pick_up.png"},
        {[](UIController& h) { h.ShownActionButton(); }, "Canvas/Screen/Play/Interact", "sprites/ui/use.png"},
        {[](UIController& h) { h.ShownHideButton(); }, "Canvas/Screen/Play/Interact", "sprites/ui/hide.png"},
        {[](UIController& h) { h.ShownUnHideButton(); }, "Canvas/Screen/Play/Interact",
         "sprites/ui/unhide.png"},
        {[](UIController& h) { h.ShownInteractButton("sprites/ui/other.png"); },
         "Canvas/Screen/Play/Interact", "sprites/ui/other.png"},
        {[](UIController& h) { h.ChangeLightButton(true); }, "Canvas/Screen/Play/Lamp",
         "sprites/ui/lamp_off.png"},
        {[](UIController& h) { h.ChangeLightButton(false); }, "Canvas/Screen/Play/Lamp",
         "sprites/ui/lamp_on.png"},
    };
    for (const SpriteRow& r : sprites) {
        r.call(*hub);
        EXPECT_EQ(SpriteOf(r.path), r.sprite);
    }
}

// The same press is made twice, hidden and then not hidden. The second half shows that the press
// would have had a visible effect, so the silence in the first half comes from hiding.
TEST_F(UIControllerHub, TheLampButtonDoesNothingWhileThePlayerHides) {
    hub->OnPlayerHide();
    ASSERT_TRUE(Press("Canvas/Screen/Play/Lamp"));  // still there and pressable
    EXPECT_FALSE(Active("Canvas/Screen/Play/Necessary"));
    EXPECT_FALSE(Active("Canvas/Screen/Play/Noize"));
    hub->OnPlayerUnHide();
    ASSERT_TRUE(Press("Canvas/Screen/Play/Lamp"));
    EXPECT_TRUE(Active("Canvas/Screen/Play/Necessary"));
    EXPECT_TRUE(Active("Canvas/Screen/Play/Noize"));
}

TEST_F(UIControllerHub, TheHelpBoxRunsOnRealTimeAndTheLatestRequestWins) {
    mg::Time::SetTimeScale(0.f);  // a window is open: the help still comes
    // The numbers are the delay and the time on show, in seconds. With 1 and 2 the box is up from
    // 1.0 to 3.0 after the request: still hidden at 0.9, shown at 1.1 and gone at 3.1.
    hub->EnableHelp(true, 1.f, 2.f, "Hide under the bed");
    w.Seconds(0.9f);
    EXPECT_FALSE(Active(kHelp));
    w.Seconds(0.2f);
    EXPECT_TRUE(Active(kHelp));
    EXPECT_EQ(TextOf("Canvas/Screen/Play/Help/Text"), "Hide under the bed");
    w.Seconds(2.f);
    EXPECT_FALSE(Active(kHelp));
    EXPECT_EQ(TextOf("Canvas/Screen/Play/Help/Text"), "");

    // A second request while the first still waits: only the second shows, and stays.
    hub->EnableHelp(true, 1.f, 0.f, "first");
    w.Seconds(0.5f);
    hub->EnableHelp(true, 0.2f, 0.f, "second");
    w.Seconds(0.3f);
    EXPECT_EQ(TextOf("Canvas/Screen/Play/Help/Text"), "second");
    w.Seconds(2.f);
    EXPECT_TRUE(Active(kHelp));
    EXPECT_EQ(TextOf("Canvas/Screen/Play/Help/Text"), "second");

    // Switching off takes effect within the call: no frame runs before the check.
    hub->EnableHelp(false, 0.f, 0.f, "");
    EXPECT_FALSE(Active(kHelp));
}

TEST(UIControllerRestart, RestartGameWithoutChapterProgressRestartsAtOnce) {
    struct Row {
        bool progress;
        bool restarts;
    };
    // The first row has no chapter stored and must restart at once. The second stores one, and the
    // restart must then not happen by itself.
    for (Row r : {Row{false, true}, Row{true, false}}) {
        mgtest::MemoryProfile profile;
        mgtest::TestWorld world;
        world.Load("GameUI", mgtest::GameUIScene());
        // Only the loading scene holds LoadingMark, so finding the object later proves that this
        // scene was really loaded. It has to be registered before RestartGame asks for it.
        world.source().Add("SC_Loading", mg::Json::parse(R"({"objects":[{"name":"LoadingMark"}]})"));
        world.Frames(1);
        if (r.progress) mg::Preferences::SetString("ChapterOne", "");
        UIController::Instance()->RestartGame();
        world.Frames(1);
        EXPECT_EQ(world.Find("LoadingMark") != nullptr, r.restarts) << r.progress;
    }
}

namespace {

// Builds two buttons side by side and a StateButton that refers to them by path. The faces lie 200
// units left and right of the middle, so neither covers the other when it is pressed.
mg::Json StateButtonScene(bool withUnactive) {
    mg::Json scene = mg::Json::parse(R"({"objects":[
        {"name":"Canvas","components":[{"type":"Canvas","referenceResolution":[1280,720]}],"children":[
            {"name":"On","components":[{"type":"RectTransform","anchoredPosition":[-200,0]},
                                       {"type":"Image"},{"type":"Button"}]},
            {"name":"Off","components":[{"type":"RectTransform","anchoredPosition":[200,0]},
                                        {"type":"Image"},{"type":"Button"}]},
            {"name":"State","components":[{"type":"StateButton","_activeBtn":"Canvas/On","_unactiveBtn":"Canvas/Off"}]}
        ]}]})");
    // The indexes lead to the StateButton: third child of the canvas, first component. They must
    // follow any change to the order in the text above. The Off button itself stays in the scene;
    // only the reference to it is cleared.
    if (!withUnactive) scene["objects"][0]["children"][2]["components"][0]["_unactiveBtn"] = nullptr;
    return scene;
}

}  // namespace

// Runs once with both faces held and once with only the active one. In the second pass Off is an
// ordinary button that the StateButton must neither switch nor listen to.
TEST(StateButton, ShowsOneFaceAndEachFaceRaisesItsOwnEvent) {
    for (bool withUnactive : {true, false}) {
        mgtest::MemoryProfile profile;
        mgtest::TestWorld w;
        w.Load("State", StateButtonScene(withUnactive));
        w.Frames(1);
        auto* state = w.Find("Canvas/State")->GetComponent<StateButton>();
        int active = 0, unactive = 0;
        auto a = state->OnActiveButtonClick.Subscribe([&] { ++active; });
        auto u = state->OnUnactiveButtonClick.Subscribe([&] { ++unactive; });
        auto* ui = mg::UISystem::Current();

        state->ChangeStateToUnactive();
        EXPECT_FALSE(w.Find("Canvas/On")->activeSelf());
        EXPECT_EQ(w.Find("Canvas/Off")->activeSelf(), true);  // a face it does not hold is left alone
        ui->PressWidget(*w.Find("Canvas/Off"));
        // Off is active and pressed in both passes, but its press is raised as an event only when
        // the StateButton holds it.
        EXPECT_EQ(unactive, withUnactive ? 1 : 0);

        state->ChangeStateToActive();
        EXPECT_TRUE(w.Find("Canvas/On")->activeSelf());
        // Hidden when it is a held face; otherwise still active, as it was from the start.
        EXPECT_EQ(w.Find("Canvas/Off")->activeSelf(), !withUnactive);
        ui->PressWidget(*w.Find("Canvas/On"));
        EXPECT_EQ(active, 1);
    }
}

// Moves one target through several places and compares the pointer with the canvas edges after a
// frame each time.
TEST_F(UIControllerHub, PointersFollowTheirObjectClampedToTheCanvasAndHoldStillBehindTheCamera) {
    auto* pointers = PointersController::Instance();
    ASSERT_NE(pointers, nullptr);
    mg::GameObject* target = Obj("World/Target");
    Pointer* pointer = pointers->CreatePointer(target);
    ASSERT_NE(pointer, nullptr);
    auto* rect = pointer->GetComponent<mg::RectTransform>();
    auto* canvas = Obj("Canvas")->GetComponent<mg::Canvas>();
    // Positions are compared in canvas units, so the bounds come from the canvas for the current
    // screen size and not from the screen's pixels.
    mg::Rect root = canvas->RootRect(mg::UISystem::Current()->screenSize());

    struct Row {
        const char* what;
        mg::Vector3 position;
        bool moves;
        float x;  // expected, canvas units; negative: the centre
    };
    // At a depth of 10, a shift of 100 to the side is far out of view, so the pointer must stop at
    // x = root.width or x = 0. The row behind the camera comes last: the pointer then still stands
    // at the left edge, and a jump elsewhere would show.
    const Row rows[] = {
        {"ahead", {0.f, 0.f, 10.f}, true, -1.f},
        {"far right", {100.f, 0.f, 10.f}, true, root.width},
        {"far left", {-100.f, 0.f, 10.f}, true, 0.f},
        {"behind", {0.f, 0.f, -10.f}, false, 0.f},
    };
    for (const Row& r : rows) {
        // Taken before the target moves, since the row that must hold still is compared with it.
        mg::Vector2 before = rect->anchoredPosition;
        target->transform().SetPosition(r.position);
        w.Frames(1);
        if (!r.moves) {
            EXPECT_EQ(rect->anchoredPosition, before) << r.what;
            continue;
        }
        float expected = r.x < 0.f ? root.width * 0.5f : r.x;
        EXPECT_NEAR(rect->anchoredPosition.x, expected, 0.5f) << r.what;
        EXPECT_GT(rect->anchoredPosition.y, root.height * 0.5f) << r.what;  // a little above the object
        EXPECT_LE(rect->anchoredPosition.y, root.height) << r.what;
    }

    // The target already has a pointer, and a second request must add another instead of returning
    // the first.
    Pointer* second = pointers->CreatePointer(target);
    EXPECT_EQ(pointers->Pointers().size(), 2u);
    pointers->DeletePointer(pointer);
    // The list shrinks at once on deletion. The Pointer components themselves are counted only
    // after the frame that follows DeleteAllPointers.
    EXPECT_EQ(pointers->Pointers().size(), 1u);
    pointers->DeleteAllPointers();
    EXPECT_TRUE(pointers->Pointers().empty());
    w.Frames(1);
    EXPECT_EQ(w.engine().Count<Pointer>(), 0);
    (void)second;
}
