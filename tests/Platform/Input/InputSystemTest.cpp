/*
 * Feeds button, axis and touch events into InputSystem, runs frames, and reads the outcome through
 * the static Input calls. Fed events show up there once a frame has run, so several events fed
 * between two frames are folded into the next one. Where a touch begins decides who gets it: on a
 * widget it drives that widget, elsewhere it becomes a world touch, which also drives the mouse
 * calls.
 */
#include <gtest/gtest.h>

#include "Platform/Input/Input.h"
#include "Platform/Input/InputSystem.h"
#include "Platform/Input/TouchControlsScene.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/UISystem.h"
#include "Support/TestWorld.h"

using mg::Input;
using mg::TouchPhase;

namespace {

// The click handler captures `this`, so an instance must not be copied or moved. Members are
// destroyed in reverse order, which ends the subscription before the world that owns the button.
struct InputSystemControls {
    mgtest::TestWorld w;
    mg::InputSystem* input = nullptr;
    int lampClicks = 0;
    mg::Subscription lamp;

    InputSystemControls() {
        w.Load("Controls", mgtest::TouchControlsScene());
        input = mg::InputSystem::Current();
        lamp = w.Find("Canvas/Lamp")->GetComponent<mg::Button>()->onClick.Subscribe([this] { ++lampClicks; });
    }
    void Feed(int finger, TouchPhase phase, mg::Vector2 p) { input->FeedTouch(finger, phase, p); }
};

}  // namespace

TEST(InputSystem, TheStrongestHeldSourceWinsAndDragDeltasLastOneFrame) {
    InputSystemControls c;
    struct Row {
        float keyboard, pad, expected;
    };
    // The value with the larger magnitude wins and keeps its sign: -1 against 0.4 gives -1, not
    // the sum of -0.6. Sources hold their value between frames, so each row sets both.
    for (Row r : {Row{1.f, -0.4f, 1.f}, Row{-1.f, 0.4f, -1.f}, Row{0.f, 0.4f, 0.4f}, Row{0.f, 0.f, 0.f}}) {
        c.input->SetAxisSource("Horizontal", "keyboard", r.keyboard);
        c.input->SetAxisSource("Horizontal", "pad", r.pad);
        c.w.Frames(1);
        EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), r.expected) << r.keyboard << " " << r.pad;
    }

    c.input->SetAxisSource("H", "keyboard", 0.5f);
    c.input->AddAxisDelta("H", 3.f);
    c.input->AddAxisDelta("H", 1.f);
    c.w.Frames(1);
    // The held 0.5 plus the deltas 3 and 1 gives 4.5. The next frame drops the deltas and keeps
    // the held part.
    EXPECT_FLOAT_EQ(Input::GetAxis("H"), 4.5f);
    c.w.Frames(1);
    EXPECT_FLOAT_EQ(Input::GetAxis("H"), 0.5f);
    EXPECT_EQ(Input::GetAxis("NobodyFeedsThis"), 0.f);
}

TEST(InputSystem, ButtonEdgesLastOneFrameAndAQuickPressIsNotLost) {
    InputSystemControls c;
    c.input->SetButton("Jump", "keyboard", true);
    c.w.Frames(1);
    EXPECT_TRUE(Input::GetButtonDown("Jump"));
    EXPECT_TRUE(Input::GetButton("Jump"));
    // A second source joining a button that is already down makes no new press edge.
    c.input->SetButton("Jump", "pad", true);
    c.w.Frames(1);
    EXPECT_FALSE(Input::GetButtonDown("Jump"));
    c.input->SetButton("Jump", "keyboard", false);  // the pad still holds it
    c.w.Frames(1);
    EXPECT_TRUE(Input::GetButton("Jump"));
    EXPECT_FALSE(Input::GetButtonUp("Jump"));
    c.input->SetButton("Jump", "pad", false);
    c.w.Frames(1);
    EXPECT_TRUE(Input::GetButtonUp("Jump"));
    EXPECT_FALSE(Input::GetButton("Jump"));

    // Pressed and released between two frames: the frame still sees the press.
    c.input->SetButton("Jump", "keyboard", true);
    c.input->SetButton("Jump", "keyboard", false);
    c.w.Frames(1);
    // Both edges are reported in the same frame, while GetButton already shows the final, released
    // state.
    EXPECT_TRUE(Input::GetButtonDown("Jump"));
    EXPECT_TRUE(Input::GetButtonUp("Jump"));
    EXPECT_FALSE(Input::GetButton("Jump"));
    c.w.Frames(1);
    EXPECT_FALSE(Input::GetButtonDown("Jump"));
}

TEST(InputSystem, AWorldTouchGoesThroughItsPhasesFrameByFrame) {
    InputSystemControls c;
    const mg::Vector2 p{400.f, 400.f};
    c.Feed(1, TouchPhase::Began, p);
    c.w.Frames(1);
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::mousePosition(), p);

    c.w.Frames(1);
    // A finger that sent nothing since the last frame is reported as Stationary.
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));

    c.Feed(1, TouchPhase::Moved, {410.f, 395.f});
    c.Feed(1, TouchPhase::Moved, {420.f, 390.f});
    c.w.Frames(1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    // The delta spans the whole frame, not the last event: from (400, 400) to (420, 390) is (20,
    // -10).
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, mg::Vector2(20.f, -10.f));
    EXPECT_EQ(Input::mousePosition(), mg::Vector2(420.f, 390.f));

    c.Feed(1, TouchPhase::Ended, {420.f, 390.f});
    c.w.Frames(1);
    ASSERT_EQ(Input::touchCount(), 1);  // listed in the frame it ends in
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
    c.w.Frames(1);
    EXPECT_EQ(Input::touchCount(), 0);

    // A tap that begins and ends between two frames is still a press in the next frame.
    c.Feed(2, TouchPhase::Began, {300.f, 500.f});
    c.Feed(2, TouchPhase::Ended, {300.f, 500.f});
    c.w.Frames(1);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_EQ(Input::mousePosition(), mg::Vector2(300.f, 500.f));
}

TEST(InputSystem, TouchesOnWidgetsGoToTheWidgetsAndNotToTheWorld) {
    InputSystemControls c;
    // The first point is inside the button's square; the second is right of the stick and left of
    // the look area, which starts at x = 640.
    const mg::Vector2 onLamp{100.f, 650.f}, world{400.f, 400.f};
    EXPECT_TRUE(Input::IsPointerOverWidget(onLamp));
    EXPECT_FALSE(Input::IsPointerOverWidget(world));

    c.Feed(1, TouchPhase::Began, onLamp);
    c.Feed(1, TouchPhase::Ended, onLamp);
    c.w.Frames(1);
    EXPECT_EQ(c.lampClicks, 1);
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    // The full list still holds the touch that the world calls leave out.
    ASSERT_EQ(c.input->allTouches().size(), 1u);
    EXPECT_TRUE(c.input->allTouches()[0].overWidget);

    c.Feed(2, TouchPhase::Began, world);
    c.Feed(2, TouchPhase::Ended, world);
    c.w.Frames(1);
    EXPECT_EQ(c.lampClicks, 1);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));

    // A finger that lands in the world stays the world's when it slides onto a widget.
    c.Feed(3, TouchPhase::Began, world);
    c.Feed(3, TouchPhase::Moved, onLamp);
    c.Feed(3, TouchPhase::Ended, onLamp);
    c.w.Frames(1);
    // The finger lifts over the button, yet the count stays at 1 because the press did not begin
    // there.
    EXPECT_EQ(c.lampClicks, 1);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));

    // A cancelled press on the button is no click.
    c.Feed(4, TouchPhase::Began, onLamp);
    c.Feed(4, TouchPhase::Canceled, onLamp);
    c.w.Frames(1);
    EXPECT_EQ(c.lampClicks, 1);
}
