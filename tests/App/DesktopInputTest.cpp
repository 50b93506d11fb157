/*
 * Feeds hand-built SDL events to mg::DesktopInput and checks what the game then reads through
 * mg::Input, the button's click signal and the host hooks. Small builders make one event each; the
 * fixture's Send hands it to DesktopInput along with the world's InputSystem, and Frame runs
 * BeforeFrame and one world frame, after which axes, touches and button edges can be read. Key,
 * mouse, finger and stick state lives on in DesktopInput between frames, so a test has to release
 * what it pressed before it expects rest.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>
#include <vector>

#include "Platform/Input/Input.h"
#include "Platform/Input/InputSystem.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/UISystem.h"
#include "Platform/Window/DesktopInput.h"
#include "Support/TestWorld.h"

namespace {

using mg::Input;
using mg::Json;

// The event starts zeroed, so a handler that read the scancode or the modifiers would find 0 here;
// only the symbol, the direction and the repeat flag carry meaning.
SDL_Event Key(SDL_Keycode key, bool down, bool repeat = false) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = key;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

SDL_Event MouseButton(Uint8 button, bool down, int x, int y) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    return e;
}

// Position and movement are separate fields that nothing here ties together, so callers keep them
// in step. Both count y downwards: dy = -10 is a move up.
SDL_Event MouseMove(int x, int y, int dx, int dy) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    e.motion.xrel = dx;
    e.motion.yrel = dy;
    return e;
}

SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// SDL stick values run from -32768 to 32767, and a negative vertical value means pushed up.
SDL_Event PadAxis(SDL_GameControllerAxis axis, Sint16 value) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.axis = static_cast<Uint8>(axis);
    e.caxis.value = value;
    return e;
}

// A button in the middle of a 1280x720 screen, the rest empty.
Json ButtonScene() {
    // The reference resolution equals the viewport, so a canvas unit is a pixel and the centred
    // button covers x 540 to 740 and y 310 to 410. Touches meant for the world have to land
    // outside that.
    return {{"objects",
             {{{"name", "Canvas"},
               {"components", {{{"type", "Canvas"}, {"referenceResolution", {1280, 720}}}}},
               {"children",
                {{{"name", "Start"},
                  {"components",
                   {{{"type", "RectTransform"}, {"sizeDelta", {200, 100}}},
                    {{"type", "Image"}},
                    {{"type", "Button"}}}}}}}}}}};
}

class DesktopInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The scene has to be loaded first, because the button subscribed to below is looked up in
        // it.
        world.Load("Buttons", ButtonScene());
        input = mg::InputSystem::Current();
        // Window size first, then pixel size. They are equal here, so mouse positions pass
        // unscaled unless a test sets another viewport.
        desktop.SetViewport(1280, 720, 1280, 720);
        auto* button = world.Find("Canvas/Start")->GetComponent<mg::Button>();
        _click = button->onClick.Subscribe([this] { ++clicks; });
    }
    void Send(const SDL_Event& e) { desktop.Handle(e, *input); }
    void Frame() {
        // BeforeFrame has to come before the world's frame, so that the frame runs on the input
        // just sent.
        desktop.BeforeFrame(*input, 1.f / 60.f);
        world.Frames(1);
    }
    mg::Vector2 Move() const { return {Input::GetAxis("Horizontal"), Input::GetAxis("Vertical")}; }
    mg::Vector2 Look() const { return {Input::GetAxis("H"), Input::GetAxis("Y")}; }

    mgtest::TestWorld world;
    mg::InputSystem* input = nullptr;
    mg::DesktopInput desktop;
    int clicks = 0;

private:
    // Declared last and so destroyed first, while the counter its callback writes to and the world
    // holding the button still exist.
    mg::Subscription _click;
};

// Shift doubles the push from 0.5 to 1. Axes are set independently, so A with W gives (-0.5, 0.5),
// not a vector shortened to length 0.5.
TEST_F(DesktopInputTest, KeysWalkAtHalfAPushAndRunAtAFullOneWithShift) {
    struct Row {
        std::vector<SDL_Keycode> keys;
        mg::Vector2 expected;
    };
    for (const Row& r : std::vector<Row>{
             {{SDLK_w}, {0.f, 0.5f}},
             {{SDLK_UP}, {0.f, 0.5f}},
             {{SDLK_s, SDLK_LSHIFT}, {0.f, -1.f}},
             {{SDLK_a, SDLK_w}, {-0.5f, 0.5f}},
             {{SDLK_RIGHT, SDLK_RSHIFT}, {1.f, 0.f}},
             {{SDLK_a, SDLK_d}, {0.f, 0.f}},  // both ways at once: stand still
         }) {
        for (auto k : r.keys)
            Send(Key(k, true));
        Frame();
        EXPECT_EQ(Move(), r.expected) << "keys " << r.keys.size() << " first " << r.keys[0];
        // The same DesktopInput serves all rows, so each key, Shift included, is let go before the
        // next one. The zero check shows that no key stays stuck.
        for (auto k : r.keys)
            Send(Key(k, false));
        Frame();
        EXPECT_EQ(Move(), mg::Vector2(0.f));
    }
}

TEST_F(DesktopInputTest, SpaceIsJumpAndEEscapeLAndTabReachTheHostOncePerPress) {
    int context = 0, back = 0, lamp = 0, tasks = 0;
    mg::DesktopInput::Hooks hooks;
    // The hooks refer to this test's local counters while the fixture's DesktopInput outlives
    // them, so no hook key may be sent once the body has ended.
    hooks.context = [&] { ++context; };
    hooks.back = [&] { ++back; };
    hooks.lamp = [&] { ++lamp; };
    hooks.tasks = [&] { ++tasks; };
    desktop.SetHooks(hooks);

    Send(Key(SDLK_SPACE, true));
    Frame();
    EXPECT_TRUE(Input::GetButtonDown("Jump"));
    Send(Key(SDLK_SPACE, true, true));  // auto-repeat is not a new press
    Frame();
    EXPECT_TRUE(Input::GetButton("Jump"));
    EXPECT_FALSE(Input::GetButtonDown("Jump"));
    Send(Key(SDLK_SPACE, false));
    Frame();
    EXPECT_TRUE(Input::GetButtonUp("Jump"));

    Send(Key(SDLK_e, true));
    Send(Key(SDLK_e, true, true));
    Send(Key(SDLK_e, false));
    Send(Key(SDLK_ESCAPE, true));
    Send(Key(SDLK_ESCAPE, false));
    for (SDL_Keycode k : {SDLK_l, SDLK_TAB}) {
        Send(Key(k, true));
        Send(Key(k, true, true));
        Send(Key(k, false));
    }
    // No frame has run since these keys were sent, so the hooks must fire from Handle itself. The
    // repeated key-downs add nothing, which keeps each count at 1.
    EXPECT_EQ(context, 1);
    EXPECT_EQ(back, 1);
    EXPECT_EQ(lamp, 1);
    EXPECT_EQ(tasks, 1);
}

TEST_F(DesktopInputTest, TheLeftMouseButtonIsAFingerThatPressesWidgetsAndTouchesTheWorld) {
    // Window points are twice as small as pixels here (a high-DPI screen), y runs down.
    desktop.SetViewport(640, 360, 1280, 720);
    // Press and release arrive before a single frame and must still make one click. Point (320,
    // 180) doubles to pixel (640, 360), the button's centre.
    Send(MouseButton(SDL_BUTTON_LEFT, true, 320, 180));
    Send(MouseButton(SDL_BUTTON_LEFT, false, 320, 180));
    Frame();
    EXPECT_EQ(clicks, 1);

    Send(MouseButton(SDL_BUTTON_LEFT, true, 40, 300));  // off the button: the world's touch
    Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    // x is 40 * 2 = 80; y is 300 * 2 = 600 from the top, which is 720 - 600 = 120 from the bottom.
    EXPECT_EQ(Input::GetTouch(0).position, mg::Vector2(80.f, 120.f));
    Send(MouseMove(50, 290, 10, -10));
    Frame();
    // Movement is scaled and flipped like the position: (10, -10) in points becomes (20, 20) in
    // pixels.
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, mg::Vector2(20.f, 20.f));
    Send(MouseButton(SDL_BUTTON_LEFT, false, 50, 290));
    Frame();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_EQ(clicks, 1);
}

TEST_F(DesktopInputTest, RightButtonDragsLookOnlyWhileHeld) {
    desktop.SetLookScale(2.f);  // two pixels a canvas unit
    Send(MouseMove(100, 100, 30, 0));
    Frame();
    EXPECT_EQ(Look(), mg::Vector2(0.f));
    Send(MouseButton(SDL_BUTTON_RIGHT, true, 100, 100));
    Send(MouseMove(130, 90, 30, -10));
    Frame();
    // The 30 pixels moved, divided by the look scale of 2, give 15; the 10 pixels upwards give +5
    // in the same way. The earlier move without the button must not add to this.
    EXPECT_NEAR(Look().x, 15.f, 1e-4f);
    EXPECT_NEAR(Look().y, 5.f, 1e-4f);  // up on the screen is up for the look
    Frame();
    EXPECT_EQ(Look(), mg::Vector2(0.f));  // a drag lasts the frame it happened in
    EXPECT_EQ(Input::touchCount(), 0);    // looking is not a touch
    Send(MouseButton(SDL_BUTTON_RIGHT, false, 130, 90));
    Send(MouseMove(150, 90, 20, 0));
    Frame();
    EXPECT_EQ(Look(), mg::Vector2(0.f));
}

TEST_F(DesktopInputTest, SeveralFingersAreSeparateTouchesAtOnce) {
    Send(Finger(SDL_FINGERDOWN, 7001, 0.1f, 0.9f));
    Send(Finger(SDL_FINGERDOWN, 9002, 0.8f, 0.5f));
    Frame();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_NE(Input::GetTouch(0).fingerId, Input::GetTouch(1).fingerId);
    EXPECT_NEAR(Input::GetTouch(0).position.x, 128.f, 1e-3f);
    // 0.9 down from the top is 0.1 up from the bottom, and 0.1 * 720 = 72.
    EXPECT_NEAR(Input::GetTouch(0).position.y, 72.f, 1e-3f);
    Send(Finger(SDL_FINGERMOTION, 9002, 0.85f, 0.5f));
    Send(Finger(SDL_FINGERUP, 7001, 0.1f, 0.9f));
    Frame();
    ASSERT_EQ(Input::touchCount(), 2);  // the lifted one is reported in the frame it ends
    Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    // With the first finger gone the second one moves to index 0, so an index does not identify a
    // finger across frames; fingerId is there for that. Its x is 0.85 * 1280 = 1088.
    EXPECT_NEAR(Input::GetTouch(0).position.x, 1088.f, 1e-3f);
    EXPECT_NEAR(Input::GetTouch(0).position.y, 360.f, 1e-3f);

    // A finger on the button presses it like the mouse does.
    Send(Finger(SDL_FINGERDOWN, 5, 0.5f, 0.5f));
    Send(Finger(SDL_FINGERUP, 5, 0.5f, 0.5f));
    Frame();
    EXPECT_EQ(clicks, 1);
}

TEST_F(DesktopInputTest, GamepadSticksFeedTheSameAxesPastADeadZone) {
    Send(PadAxis(SDL_CONTROLLER_AXIS_LEFTX, 32767));
    Send(PadAxis(SDL_CONTROLLER_AXIS_LEFTY, -32767));  // pushed up
    Frame();
    EXPECT_NEAR(Move().x, 1.f, 1e-4f);
    EXPECT_NEAR(Move().y, 1.f, 1e-4f);
    // 3000 of 32767 is about 0.09 of the full push, which has to read as exactly zero, while the
    // full push above still reaches 1.
    Send(PadAxis(SDL_CONTROLLER_AXIS_LEFTX, 3000));  // resting thumb
    Send(PadAxis(SDL_CONTROLLER_AXIS_LEFTY, 0));
    Frame();
    EXPECT_EQ(Move(), mg::Vector2(0.f));

    Send(PadAxis(SDL_CONTROLLER_AXIS_RIGHTX, 32767));
    Frame();
    float turn = Look().x;
    // Only the sign and steadiness of the turn are fixed here, not its speed. Unlike a mouse drag,
    // which counts once, the stick adds its turn in frames that bring no new event.
    EXPECT_GT(turn, 0.f);
    Frame();
    EXPECT_FLOAT_EQ(Look().x, turn);  // a held stick keeps turning, frame after frame
    Send(PadAxis(SDL_CONTROLLER_AXIS_RIGHTX, 0));
    Frame();
    EXPECT_EQ(Look().x, 0.f);
}

}  // namespace
