/*
 * Steps one smoke emitter through simulated time and follows its life: start, steady emission,
 * stop, pause, the end of a single cycle, and deactivation. The emitter's rate, lifetime and speed
 * are fixed, so the expected counts and positions follow by arithmetic. The time scale is global,
 * so the test that sets it to 0 puts it back to 1 before going on.
 */
#include <gtest/gtest.h>

#include "Platform/Core/Time.h"
#include "Platform/Rendering/ParticleSystem.h"
#include "Support/TestWorld.h"

namespace {

// Smoke turned to face +X, shooting straight along it at 2 m/s, 30 a second, half a second each.
mg::Json Smoke(bool playOnAwake, bool looping = true) {
    // A yaw of 90 degrees turns forward from +Z to +X, and the zero cone angle removes any spread,
    // which is what lets the tests predict velocity and position.
    mg::Json scene = mg::Json::parse(R"({"objects":[{"name":"Smoke","position":[1,2,3],"rotation":[0,90,0],
        "components":[{"type":"ParticleSystem","emissionRate":30,"startLifetime":0.5,"startSpeed":2,
                       "coneAngle":0,"duration":1}]}]})");
    auto& ps = scene["objects"][0]["components"][0];
    ps["playOnAwake"] = playOnAwake;
    ps["looping"] = looping;
    return scene;
}

mg::ParticleSystem* Find(mgtest::TestWorld& w) {
    return w.Find("Smoke")->GetComponent<mg::ParticleSystem>();
}

}  // namespace

TEST(ParticleSystem, PlaysOnAwakeEmitsAtItsRateAndStopLetsTheLastOnesDie) {
    mgtest::TestWorld w;
    w.Load("S", Smoke(true));
    auto* ps = Find(w);
    EXPECT_TRUE(ps->isPlaying());
    w.Seconds(0.25f);
    // 30 a second for 0.25 s is 7.5 particles, hence 7 give or take one.
    EXPECT_NEAR(ps->particleCount(), 7, 1);
    const auto& p = ps->particles().front();
    EXPECT_NEAR(p.velocity.x, 2.f, 1e-4f);
    // Emission starts at x 1, so a particle aged 0.2 s should be at 1.4.
    EXPECT_NEAR(p.position.x, 1.f + 2.f * p.age, 1e-3f);
    EXPECT_NEAR(p.position.y, 2.f, 1e-4f);

    w.Seconds(1.f);  // steady: rate x lifetime alive
    // 30 a second times 0.5 s of life gives 15.
    EXPECT_NEAR(ps->particleCount(), 15, 1);

    ps->Stop();
    EXPECT_FALSE(ps->isPlaying());
    int before = ps->particleCount();
    w.Frames(1);
    EXPECT_LE(ps->particleCount(), before);
    // Longer than the 0.5 s lifetime, so even a particle born just before Stop is gone.
    w.Seconds(0.6f);
    EXPECT_EQ(ps->particleCount(), 0);

    ps->Play();
    w.Seconds(0.1f);
    EXPECT_GT(ps->particleCount(), 0);
    // With true, Stop removes living particles at once instead of letting them age out.
    ps->Stop(true);
    EXPECT_EQ(ps->particleCount(), 0);
}

TEST(ParticleSystem, WaitsForPlayHoldsStillWhilePausedAndAOneShotEndsByItself) {
    mgtest::TestWorld w;
    w.Load("S", Smoke(false, false));
    auto* ps = Find(w);
    w.Seconds(0.5f);
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_EQ(ps->particleCount(), 0);

    ps->Play();
    w.Seconds(0.2f);
    int n = ps->particleCount();
    ASSERT_GT(n, 0);
    mg::Vector3 first = ps->particles().front().position;
    // Frames keep running at scale 0, but particles neither age, move nor appear.
    mg::Time::SetTimeScale(0.f);
    w.Seconds(1.f);
    EXPECT_EQ(ps->particleCount(), n);
    EXPECT_EQ(ps->particles().front().position, first);
    mg::Time::SetTimeScale(1.f);

    // One cycle of a second, then the last particles live out their half second.
    w.Seconds(1.f);
    // The emitter has now run 0.2 + 1.0 = 1.2 s, past its 1 s cycle, yet particles born near the
    // end live until about 1.5 s. Playing therefore outlasts emitting; at 1.6 s both are over.
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_FALSE(ps->isEmitting());
    w.Seconds(0.4f);
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_EQ(ps->particleCount(), 0);

    // Deactivating clears it; activating plays again only with play on awake.
    ps->Play();
    w.Seconds(0.1f);
    w.Find("Smoke")->SetActive(false);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isPlaying());
    w.Find("Smoke")->SetActive(true);
    EXPECT_FALSE(ps->isPlaying());
}
