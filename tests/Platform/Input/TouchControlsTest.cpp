/*
 * Drives the on-screen stick and the look area with fed touches and reads back the axes they
 * publish: "Horizontal" and "Vertical" for the stick, "H" and "Y" for the look. The stick keeps
 * its deflection for as long as its finger is down, while the look area reports only the movement
 * of the frame just run. A control follows the finger that began on it, which lets two fingers
 * work side by side. The tests load the scene first, then feed touches, run a frame and read.
 */
#include <gtest/gtest.h>

#include "Platform/Input/Input.h"
#include "Platform/Input/InputSystem.h"
#include "Platform/Input/OnScreenJoystick.h"
#include "Platform/Input/TouchControlsScene.h"
#include "Platform/Input/TouchDragArea.h"
#include "Platform/UI/RectTransform.h"
#include "Platform/UI/UISystem.h"
#include "Support/TestWorld.h"

using mg::Input;
using mg::TouchPhase;

namespace {

// The stick is 200 units wide, so an offset of 100 from this centre is full deflection.
const mg::Vector2 kStickCentre{200.f, 200.f};
const mg::Vector2 kLook{900.f, 400.f};

mg::Vector2 TouchControlsStick() {
    return {Input::GetAxis("Horizontal"), Input::GetAxis("Vertical")};
}
mg::Vector2 Look() {
    return {Input::GetAxis("H"), Input::GetAxis("Y")};
}

}  // namespace

TEST(OnScreenJoystick, PublishesTheDeflectionClampedToItsRadiusWithADeadZone) {
    mgtest::TestWorld w;
    w.Load("Controls", mgtest::TouchControlsScene());
    auto* input = mg::InputSystem::Current();
    auto* knob = w.Find("Canvas/Stick/Knob")->GetComponent<mg::RectTransform>();
    struct Row {
        mg::Vector2 offset, expected;
    };
    // This is 1 / sqrt(2). The offset (300, 300) is cut back to length 1 along its direction,
    // giving (d, d) and not (1, 1).
    const float d = 0.70710678f;
    // Past the dead zone the value is not rescaled: -77 of 100 gives exactly -0.77. The offset (5,
    // 5) is about 7.07 long, a deflection of 0.07, which falls under the dead zone of 0.1 and
    // reads as zero.
    for (Row r :
         {Row{{100.f, 0.f}, {1.f, 0.f}}, Row{{0.f, -50.f}, {0.f, -0.5f}}, Row{{-77.f, 0.f}, {-0.77f, 0.f}},
          Row{{300.f, 300.f}, {d, d}}, Row{{5.f, 5.f}, {0.f, 0.f}}}) {
        input->FeedTouch(1, TouchPhase::Began, kStickCentre);
        input->FeedTouch(1, TouchPhase::Moved, kStickCentre + r.offset);
        w.Frames(1);
        EXPECT_NEAR(TouchControlsStick().x, r.expected.x, 1e-5f) << r.offset.x << "," << r.offset.y;
        EXPECT_NEAR(TouchControlsStick().y, r.expected.y, 1e-5f) << r.offset.x << "," << r.offset.y;
        // The knob shows the published value, not the raw finger: it stops at the radius of 100
        // and stays centred inside the dead zone.
        EXPECT_NEAR(knob->anchoredPosition.x, r.expected.x * 100.f, 1e-3f);
        w.Frames(1);  // held while the finger rests
        EXPECT_NEAR(TouchControlsStick().x, r.expected.x, 1e-5f);
        input->FeedTouch(1, TouchPhase::Ended, kStickCentre + r.offset);
        w.Frames(1);
        // The finger lifts while still off centre, so the zero comes from the release and not from
        // its position.
        EXPECT_EQ(TouchControlsStick(), mg::Vector2(0.f));
        EXPECT_EQ(knob->anchoredPosition, mg::Vector2(0.f));
    }
}

TEST(OnScreenJoystick, FollowsOnlyItsOwnFingerAndLetsGoWhenHidden) {
    mgtest::TestWorld w;
    w.Load("Controls", mgtest::TouchControlsScene());
    auto* input = mg::InputSystem::Current();
    auto* stick = w.Find("Canvas/Stick")->GetComponent<mg::OnScreenJoystick>();
    int drags = 0;
    auto sub = stick->onDragged.Subscribe([&] { ++drags; });

    input->FeedTouch(1, TouchPhase::Began, kStickCentre);
    input->FeedTouch(1, TouchPhase::Moved, kStickCentre + mg::Vector2(0.f, 100.f));
    // This finger also lands on the stick, at x = 150. If it were followed, the axis would go to
    // -1.
    input->FeedTouch(2, TouchPhase::Began, kStickCentre + mg::Vector2(-50.f, 0.f));  // a second finger
    input->FeedTouch(2, TouchPhase::Moved, kStickCentre + mg::Vector2(-100.f, 0.f));
    w.Frames(1);
    EXPECT_EQ(TouchControlsStick(), mg::Vector2(0.f, 1.f));
    // Only the first finger's move raises the event.
    EXPECT_EQ(drags, 1);
    input->FeedTouch(2, TouchPhase::Ended, kStickCentre);
    w.Frames(1);
    EXPECT_TRUE(stick->held());
    EXPECT_EQ(TouchControlsStick(), mg::Vector2(0.f, 1.f));

    // Hiding the stick (the player hides) releases it although the finger stays down.
    w.Find("Canvas/Stick")->SetActive(false);
    w.Frames(1);
    EXPECT_EQ(TouchControlsStick(), mg::Vector2(0.f));
    input->FeedTouch(1, TouchPhase::Moved, kStickCentre + mg::Vector2(100.f, 0.f));
    w.Frames(1);
    // A finger that was let go does not take hold again by moving.
    EXPECT_EQ(TouchControlsStick(), mg::Vector2(0.f));
}

TEST(TouchDragArea, PublishesTheFramesDragInCanvasUnitsTimesTheSensitivity) {
    struct Row {
        mg::Vector2 screen;
        float sensitivity;
        mg::Vector2 drag;
        float frameTime;
        mg::Vector2 expected;
    };
    // The expected look is the drag divided by the canvas scale, times the sensitivity, times
    // (1/60) / frameTime. At 2560 x 1440 the scale is 2, so 40 pixels give 20; in the last row 20
    // * (1/60) / (1/30) gives 10.
    for (Row r : {Row{{1280.f, 720.f}, 1.f, {20.f, -10.f}, 1.f / 60.f, {20.f, -10.f}},
                  Row{{1280.f, 720.f}, 0.5f, {20.f, -10.f}, 1.f / 60.f, {10.f, -5.f}},
                  Row{{2560.f, 1440.f}, 1.f, {40.f, -20.f}, 1.f / 60.f, {20.f, -10.f}},
                  // A frame twice as long: the same drag counts half, so the look turns as far.
                  Row{{1280.f, 720.f}, 1.f, {20.f, -10.f}, 1.f / 30.f, {10.f, -5.f}}}) {
        mgtest::TestWorld w;
        w.engine().GetSystem<mg::UISystem>()->SetScreenSize(r.screen);
        w.Load("Controls", mgtest::TouchControlsScene(r.sensitivity));
        auto* input = mg::InputSystem::Current();
        auto* area = w.Find("Canvas/Look")->GetComponent<mg::TouchDragArea>();
        int drags = 0;
        auto sub = area->onDragged.Subscribe([&] { ++drags; });
        // Three quarters across lies in the right half at either screen size: (960, 540) or (1920,
        // 1080).
        mg::Vector2 start = r.screen * 0.75f;
        input->FeedTouch(5, TouchPhase::Began, start);
        w.Frames(1, r.frameTime);
        // Touching down is not a drag, however far the finger is from the area's centre.
        EXPECT_EQ(Look(), mg::Vector2(0.f));
        input->FeedTouch(5, TouchPhase::Moved, start + r.drag);
        w.Frames(1, r.frameTime);
        EXPECT_NEAR(Look().x, r.expected.x, 1e-4f)
            << r.screen.x << " " << r.sensitivity << " " << r.frameTime;
        EXPECT_NEAR(Look().y, r.expected.y, 1e-4f);
        EXPECT_EQ(drags, 1);
        w.Frames(1, r.frameTime);  // the finger rests: no look
        EXPECT_EQ(Look(), mg::Vector2(0.f));
    }
}

TEST(TouchControls, OneFingerWalksWhileAnotherLooks) {
    mgtest::TestWorld w;
    w.Load("Controls", mgtest::TouchControlsScene());
    auto* input = mg::InputSystem::Current();
    input->FeedTouch(1, TouchPhase::Began, kStickCentre);
    input->FeedTouch(2, TouchPhase::Began, kLook);
    input->FeedTouch(1, TouchPhase::Moved, kStickCentre + mg::Vector2(60.f, 0.f));
    input->FeedTouch(2, TouchPhase::Moved, kLook + mg::Vector2(15.f, 5.f));
    w.Frames(1);
    EXPECT_NEAR(TouchControlsStick().x, 0.6f, 1e-5f);
    EXPECT_EQ(Look(), mg::Vector2(15.f, 5.f));
    EXPECT_EQ(Input::touchCount(), 0);  // both belong to the controls

    input->FeedTouch(2, TouchPhase::Moved, kLook + mg::Vector2(15.f, -5.f));
    // The move fed just before the release still counts. It is measured from the last frame's
    // position, so going from (15, 5) to (15, -5) gives (0, -10).
    input->FeedTouch(2, TouchPhase::Ended, kLook + mg::Vector2(15.f, -5.f));
    w.Frames(1);
    EXPECT_EQ(Look(), mg::Vector2(0.f, -10.f));
    EXPECT_NEAR(TouchControlsStick().x, 0.6f, 1e-5f);

    input->FeedTouch(1, TouchPhase::Ended, kStickCentre);
    w.Frames(1);
    EXPECT_EQ(TouchControlsStick(), mg::Vector2(0.f));
    EXPECT_EQ(Look(), mg::Vector2(0.f));
}
