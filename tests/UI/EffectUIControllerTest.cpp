/*
 * Drives the full-screen effects overlay: the film grain that swings while the player is afraid,
 * and the eyelids that close and open. The fixture wires a camera, an overlay and a UIController
 * together in a small scene, and tests reach the effects either directly or through the
 * UIController singleton. Grain and eyelids are sampled after counted frames, so the expected
 * values follow from the frame rate. A last test loads the shared overlay template without any
 * wiring.
 */
#include <gtest/gtest.h>

#include "Platform/Animation/Animator.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Time.h"
#include "Platform/Core/Transform.h"
#include "Platform/Rendering/FilmGrain.h"
#include "Support/TestWorld.h"
#include "UI/EffectUIController.h"
#include "UI/UIController.h"

namespace {

// Screen starts inactive and the grain starts enabled at 0.6, the reverse of what the controller
// should leave after its first frame, so the first test sees its work and not the scene's
// defaults.
mg::Json EffectsScene() {
    return {{"objects",
             {{{"name", "Camera"}, {"components", {{{"type", "FilmGrain"}, {"intensity", 0.6}}}}},
              {{"name", "Effects"},
               {"components",
                {{{"type", "EffectUIController"},
                  {"_noiseAndGrain", "Camera"},
                  {"_screen", "Effects/Screen"},
                  {"_eyeAnimation", "Effects/Screen/Eyes"}}}},
               {"children",
                {{{"name", "Screen"},
                  {"active", false},
                  {"children",
                   {{{"name", "Eyes"},
                     {"components", {{{"type", "Animator"}, {"controller", "animation/ui/eyelids.json"}}}},
                     {"children", {{{"name", "Top"}}, {{"name", "Bottom"}}}}}}}}}}},
              {{"name", "UI"},
               {"components", {{{"type", "UIController"}, {"_effectUIController", "Effects"}}}}}}}};
}

class EffectOverlay : public ::testing::Test {
protected:
    EffectOverlay() {
        w.Load("Effects", EffectsScene());
        w.Frames(1);
        // The time scale is global, so it is set here for timed effects and put back in the
        // destructor for whichever test runs next.
        mg::Time::SetTimeScale(1.f);
    }
    ~EffectOverlay() override { mg::Time::SetTimeScale(1.f); }

    EffectUIController& effects() { return *w.Find("Effects")->GetComponent<EffectUIController>(); }
    mg::FilmGrain& grain() { return *w.Find("Camera")->GetComponent<mg::FilmGrain>(); }
    mg::Animator& eyes() { return *w.Find("Effects/Screen/Eyes")->GetComponent<mg::Animator>(); }

    mgtest::TestWorld w;
};

TEST_F(EffectOverlay, StartsShownWithTheGrainOff) {
    EXPECT_TRUE(w.Find("Effects/Screen")->activeSelf());
    EXPECT_FALSE(grain().enabled());
    effects().Hide();
    EXPECT_FALSE(w.Find("Effects/Screen")->activeSelf());
    effects().Show();
    EXPECT_TRUE(w.Find("Effects/Screen")->activeSelf());
}

TEST_F(EffectOverlay, FearGrainSwingsBetweenSixAndMinusSixUntilStopped) {
    UIController::Instance()->StartFearEffect();
    EXPECT_TRUE(grain().enabled());
    // Starting the effect sets the intensity to zero at once, before a frame has run, overriding
    // the 0.6 from the scene.
    EXPECT_FLOAT_EQ(grain().intensity, 0.f);
    // Two seconds at 60 frames a second: up to +6 by half a second, down to -6 by one and a half.
    int top = 0, bottom = 0;
    float high = 0.f, low = 0.f;
    // Remembers the frame of the highest and lowest values. The strict comparisons keep the first
    // frame that reaches an extreme.
    for (int frame = 1; frame <= 120; ++frame) {
        w.Frames(1);
        if (grain().intensity > high) high = grain().intensity, top = frame;
        if (grain().intensity < low) low = grain().intensity, bottom = frame;
    }
    // Climbing to 6 in half a second is 12 a second, or 0.2 a frame, so a tolerance of 0.25 allows
    // an overshoot of one frame.
    EXPECT_NEAR(high, 6.f, 0.25f);
    EXPECT_NEAR(low, -6.f, 0.25f);
    EXPECT_NEAR(top, 30, 1);
    EXPECT_NEAR(bottom, 90, 3);  // a frame past each turn, as the swing overshoots

    // Frightened again: the swing starts over from zero rather than stacking a second one.
    effects().StartFearEffect();
    EXPECT_FLOAT_EQ(grain().intensity, 0.f);
    // Fifteen frames at 0.2 each give 3; two swings running together would give 6.
    w.Frames(15);
    EXPECT_NEAR(grain().intensity, 3.f, 0.05f);

    // Stopping goes through the hub as starting did, and must leave the grain disabled and back at
    // zero, not frozen at its last value.
    UIController::Instance()->StopFearEffect();
    w.Frames(10);
    EXPECT_FALSE(grain().enabled());
    EXPECT_FLOAT_EQ(grain().intensity, 0.f);
    EXPECT_FALSE(effects().FearEffectRunning());
}

TEST_F(EffectOverlay, EyelidsCloseAndOpenOnTimeAtTheAskedSpeed) {
    struct Case {
        bool sleep;
        float speed;
        float delay;
        const char* state;
    };
    const Case cases[] = {
        {true, 1.f, 1.25f, "Closing"}, {true, 1.f, 0.25f, "Closing"}, {false, 2.f, 0.f, "Opening"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.delay);
        // Returns the eyelids to Open, since the case before left them in another state.
        eyes().Play("Open");
        w.Frames(1);
        UIController::Instance()->EyeAnimation(c.sleep, c.speed, c.delay);
        EXPECT_FLOAT_EQ(eyes().speed, c.speed) << "the speed changes at once";
        if (c.delay > 0.f) {
            // Checks both sides of the delay: for 1.25 s the lids are still open after 1.15 s and
            // closing after 1.3 s. Without a delay, a single frame is enough.
            w.Seconds(c.delay - 0.1f);
            EXPECT_TRUE(eyes().IsInState("Open"));
            w.Seconds(0.15f);
        } else {
            w.Frames(1);
        }
        EXPECT_TRUE(eyes().IsInState(c.state));
    }
}

TEST(EffectOverlayTemplate, FindsItsPartsAndTheCameraGrainByItself) {
    mgtest::TestWorld w;
    // No references are given to the overlay here, so the controller has to find the camera's
    // grain and its own eyelids.
    w.Load("Overlay",
           {{"objects",
             {{{"name", "Camera"}, {"components", {{{"type", "Camera"}}, {{"type", "FilmGrain"}}}}},
              {{"template", "EffectsOverlay"}}}}});
    w.Frames(1);
    auto* effects = w.Find("Effects")->GetComponent<EffectUIController>();
    ASSERT_NE(effects, nullptr);
    EXPECT_EQ(effects->Grain(), w.Find("Camera")->GetComponent<mg::FilmGrain>());
    EXPECT_FALSE(effects->Grain()->enabled());
    effects->EyeAnim(true, 1.f, 0.f);
    // Both lids at full vertical scale mean the eyes are shut; 1.2 s leaves time for closing at
    // normal speed.
    w.Seconds(1.2f);
    EXPECT_FLOAT_EQ(w.Find("Effects/Screen/Eyes/Top")->transform().localScale().y, 1.f) << "eyes shut";
    EXPECT_FLOAT_EQ(w.Find("Effects/Screen/Eyes/Bottom")->transform().localScale().y, 1.f);
}

}  // namespace
