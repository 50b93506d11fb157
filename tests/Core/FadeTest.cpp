/*
 * Drives the three fading components over a small shared scene and checks where the alpha ends,
 * how often callbacks run and what is restored. FadeCanvas works on a CanvasGroup and can switch
 * its object off; FadeImage works on an Image or, failing that, a Text; FadeAnimation pulses until
 * told to stop. Fades move in whole frame steps, so the end values are checked as ranges about one
 * step wide.
 */
#include <gtest/gtest.h>

#include "Core/FadeAnimation.h"
#include "Core/FadeCanvas.h"
#include "Core/FadeImage.h"
#include "Platform/Core/Time.h"
#include "Platform/UI/CanvasGroup.h"
#include "Support/TestWorld.h"

namespace {

// Label has a Text but no Image and starts at alpha 0.8, so a restore to plain 1 would be noticed.
// Picture has both, to show which of them FadeImage picks.
mg::Json CanvasScene() {
    return mg::Json::parse(R"({"objects":[
        {"name":"Canvas","components":[{"type":"Canvas"},{"type":"CanvasGroup"},{"type":"FadeCanvas","Speed":2}]},
        {"name":"Label","components":[{"type":"Text","text":"boo","color":[1,1,1,0.8]},{"type":"FadeImage"}]},
        {"name":"Picture","components":[{"type":"Image","color":[1,0,0,1]},{"type":"Text"},{"type":"FadeImage"}]}]})");
}

}  // namespace

TEST(FadeCanvas, OutWithDisableEndsInactiveWithOneCallbackAndRunsWhilePaused) {
    mgtest::TestWorld w;
    w.Load("S", CanvasScene());
    mg::Time::SetTimeScale(0.f);
    auto* fade = w.Find("Canvas")->GetComponent<FadeCanvas>();
    int calls = 0;
    fade->Out(true, [&] { ++calls; });
    // At Speed 2 a full fade takes half a second, so one second covers it even though game time
    // stands still.
    w.Seconds(1.f);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(w.Find("Canvas")->activeSelf());

    fade->In([&] { ++calls; });  // activates the object again
    EXPECT_TRUE(w.Find("Canvas")->activeSelf());
    w.Seconds(1.f);
    EXPECT_EQ(calls, 2);
    float a = w.Find("Canvas")->GetComponent<mg::CanvasGroup>()->alpha;
    EXPECT_LE(a, 1.f);
    // One step at speed 2 is 2/60, about 0.033, so the fade may finish that far short of 1 but not
    // above it.
    EXPECT_GT(a, 1.f - 2.f / 60.f - 1e-4f);
}

TEST(FadeCanvas, OutWithoutDisableStaysActiveJustAboveZero) {
    mgtest::TestWorld w;
    w.Load("S", CanvasScene());
    auto* fade = w.Find("Canvas")->GetComponent<FadeCanvas>();
    int calls = 0;
    fade->Out(false, [&] { ++calls; });
    w.Seconds(1.f);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(w.Find("Canvas")->activeSelf());
    float a = w.Find("Canvas")->GetComponent<mg::CanvasGroup>()->alpha;
    EXPECT_GE(a, 0.f);
    EXPECT_LT(a, 2.f / 60.f + 1e-4f);
}

TEST(FadeImage, FadesTheTextWhenThereIsNoImageAndResetRestoresTheStartColour) {
    mgtest::TestWorld w;
    w.Load("S", CanvasScene());
    auto* label = w.Find("Label")->GetComponent<mg::Text>();
    auto* fade = w.Find("Label")->GetComponent<FadeImage>();
    int calls = 0;
    fade->Out(1.f, [&] { ++calls; });
    w.Seconds(1.f);
    EXPECT_EQ(calls, 1);
    EXPECT_LE(label->color.a, 0.f);
    // Unlike the canvas alpha, the text alpha may end below zero, by up to one step of 1/60 at
    // speed 1.
    EXPECT_GT(label->color.a, -1.f / 60.f - 1e-4f);
    fade->In(1.f, [&] { ++calls; });
    w.Seconds(1.f);
    EXPECT_EQ(calls, 2);
    EXPECT_GE(label->color.a, 0.8f - 1e-3f);  // may overshoot the start alpha by one step
    fade->Reset();
    // 204/255 is the 0.8 from the scene, so Reset removes any overshoot left by the fade-in.
    EXPECT_NEAR(label->color.a, 204.f / 255.f, 1e-6f);

    // With an image present, the image fades and the text is left alone.
    auto* picture = w.Find("Picture");
    // An empty callback is accepted. At speed 2 the picture is gone after half a second.
    picture->GetComponent<FadeImage>()->Out(2.f, nullptr);
    w.Seconds(1.f);
    EXPECT_LE(picture->GetComponent<mg::Image>()->color.a, 0.f);
    EXPECT_EQ(picture->GetComponent<mg::Text>()->color.a, 1.f);
}

TEST(FadeAnimation, PulsesUntilStoppedThenRestoresTheColour) {
    mgtest::TestWorld w;
    w.Load("S", CanvasScene());
    auto* label = w.Find("Label");
    auto* pulse = label->AddComponent<FadeAnimation>();
    // Keeps the lowest alpha seen over 120 frames, since the moment at which the pulse reaches its
    // bottom is not fixed here.
    float lowest = 1.f;
    for (int i = 0; i < 120; ++i) {
        w.Frames(1);
        lowest = std::min(lowest, label->GetComponent<mg::Text>()->color.a);
    }
    EXPECT_LT(lowest, 0.05f);
    pulse->Stop();
    // No frame runs after Stop, so both the routine's end and the colour must take effect within
    // the call itself.
    EXPECT_EQ(pulse->RunningRoutineCount(), 0u);
    EXPECT_NEAR(label->GetComponent<mg::Text>()->color.a, 204.f / 255.f, 1e-6f);
}
