/*
 * Runs a fade-in and a fade-out as routines on an AudioSource and checks the volume part way,
 * while game time stands still, and after the end. Both cases build a fresh world with one silent,
 * looping source, start the fade, then move time on in stages so the completion callback can be
 * counted at each one. The time scale is shared by the whole process, so the fixture sets it back
 * to 1 when it goes.
 */
#include <gtest/gtest.h>

#include "Core/AudioFade.h"
#include "Platform/Audio/AudioClip.h"
#include "Platform/Audio/AudioSource.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Time.h"
#include "Support/TestWorld.h"

namespace {

struct FadeWorld {
    FadeWorld() {
        w.Load("Fade", mg::Json::parse(R"({"objects":[{"name":"Music","components":[
            {"type":"AudioSource","playOnAwake":false,"loop":true}]}]})"));
        source = w.Find("Music")->GetComponent<mg::AudioSource>();
        source->clip = mg::AudioClip::Load(MAULGRIM_TEST_FIXTURES "/audio/tone_1s.wav");
        w.Frames(1);
    }
    ~FadeWorld() { mg::Time::SetTimeScale(1.f); }
    mgtest::TestWorld w;
    mg::AudioSource* source = nullptr;
};

}  // namespace

TEST(AudioFade, FadesGoByGameTimeHoldAtTimeScaleZeroAndCallBackOnceAtTheEnd) {
    struct Case {
        bool in;
        float startVolume;
        float halfway;  // volume after a quarter second at speed 1
    };
    // At speed 1 the volume moves by 0.25 in a quarter second. The fade-in reaches 0.25 although
    // the source stood at 0.7, so it must begin from 0; the fade-out goes from 0.5 down to 0.25.
    for (const Case& c : {Case{true, 0.7f, 0.25f}, Case{false, 0.5f, 0.25f}}) {
        SCOPED_TRACE(c.in ? "in" : "out");
        FadeWorld f;
        f.source->volume = c.startVolume;
        if (!c.in) f.source->Play();
        int calls = 0;
        auto done = [&calls] { ++calls; };
        f.source->StartRoutine(c.in ? AudioFade::FadeIn(f.source, 1.f, 0.5f, done)
                                    : AudioFade::FadeOut(f.source, 1.f, done));
        EXPECT_TRUE(f.source->isPlaying());
        f.w.Seconds(0.25f);
        EXPECT_NEAR(f.source->volume, c.halfway, 0.04f);
        mg::Time::SetTimeScale(0.f);
        const float held = f.source->volume;
        // Two seconds would be more than enough to finish a fade that ran on real time.
        f.w.Seconds(2.f);
        EXPECT_EQ(f.source->volume, held) << "a paused game holds the fade";
        EXPECT_EQ(calls, 0);
        mg::Time::SetTimeScale(1.f);
        f.w.Seconds(0.5f);
        EXPECT_EQ(calls, 1);
        if (c.in) {
            EXPECT_GE(f.source->volume, 0.5f);
            // The last step may carry the volume a little past the 0.5 target, hence a range and
            // not an exact value.
            EXPECT_LT(f.source->volume, 0.55f);
            EXPECT_TRUE(f.source->isPlaying());
        } else {
            EXPECT_LE(f.source->volume, 0.f);
            EXPECT_FALSE(f.source->isPlaying()) << "a fade-out ends by stopping the source";
        }
        f.w.Seconds(0.5f);
        EXPECT_EQ(calls, 1);
    }
}
