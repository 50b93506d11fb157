/*
 * Checks components that act on the world around them: trigger volumes that open a door or play a
 * sound, a prop that removes itself after playing, and a rotator. The volume tests share a fixture
 * that puts one trigger at the origin and moves tagged objects in and out, running frames after
 * each move so that the overlap is noticed. The other two tests build a one-object scene and
 * compare its state across simulated time.
 */
#include <gtest/gtest.h>

#include "Platform/Audio/AudioSource.h"
#include "Platform/Core/Transform.h"
#include "Platform/Physics/BoxCollider.h"
#include "Support/TestWorld.h"
#include "World/AnimatedObject.h"
#include "World/AudioTrigger.h"
#include "World/InvolveDoor.h"
#include "World/ObjectRotator.h"
#include "World/TriggerOpenDoor.h"

namespace {

std::string SceneTriggersFixture(const std::string& name) {
    return MAULGRIM_TEST_FIXTURES "/" + name;
}

// Trigger volumes at x = 0 and a walker far away that steps in and out.
class Volumes : public ::testing::Test {
protected:
    // The text is spliced into the component list right after the AudioSource, so it must begin
    // with a comma to keep the JSON valid.
    void Load(const std::string& volumeComponents) {
        std::string sound = SceneTriggersFixture("audio/tone_1s.wav");
        w.Load("S", mg::Json::parse(R"({"objects":[
          {"name":"Volume","components":[{"type":"BoxCollider","isTrigger":true,"size":[2,2,2]},
             {"type":"AudioSource","playOnAwake":false})" +
                                    volumeComponents + R"(]},
          {"name":"Door","components":[{"type":"InvolveDoor"}]},
          {"name":"Walker","tag":"Player","position":[10,0,0],"components":[{"type":"BoxCollider","size":[0.5,1,0.5]}]},
          {"name":"Monster","tag":"Enemy","position":[-10,0,0],"components":[{"type":"BoxCollider","size":[0.5,1,0.5]}]}
        ]})"));
        w.Frames(2);
    }
    // The volume spans -1 to 1 on each axis, so the origin is inside it and x = 10 is well clear.
    // Whoever walks in stays there until walked out.
    void Walk(const char* who, bool in) {
        w.Find(who)->transform().SetPosition(in ? mg::Vector3(0.f) : mg::Vector3(10.f, 0.f, 0.f));
        w.Frames(3, 0.02f);
    }
    mgtest::TestWorld w;
};

}  // namespace

TEST_F(Volumes, TriggerOpenDoorFiresOnceForThePlayerOnlyAndIsUsedUpByAJammedDoor) {
    Load(R"(,{"type":"TriggerOpenDoor","_involveComponent":"Door"})");
    auto* door = w.Find("Door")->GetComponent<InvolveDoor>();
    auto* trigger = w.Find("Volume")->GetComponent<TriggerOpenDoor>();
    int opened = 0;
    auto sub = door->OnInvolved.Subscribe([&] { ++opened; });

    Walk("Monster", true);
    EXPECT_FALSE(trigger->used()) << "the enemy's tag does not count";
    // Jammed before the player arrives, so the one firing is spent on a door that does not open.
    door->Jam();
    Walk("Walker", true);
    EXPECT_TRUE(trigger->used());
    EXPECT_FALSE(door->IsOpened());
    door->Wedge();
    Walk("Walker", false);
    Walk("Walker", true);
    EXPECT_FALSE(door->IsOpened()) << "the trigger fires once";
    EXPECT_EQ(opened, 0);
}

TEST_F(Volumes, AnEnemyTrackingTriggerOpenDoorDoesNothing) {
    Load(R"(,{"type":"TriggerOpenDoor","_trackName":"Enemy","_involveComponent":"Door"})");
    Walk("Walker", true);
    Walk("Monster", true);
    EXPECT_FALSE(w.Find("Door")->GetComponent<InvolveDoor>()->IsOpened());
    // Shows that the "Enemy" setting was really read, so the closed door is not the result of a
    // default tag.
    EXPECT_EQ(w.Find("Volume")->GetComponent<TriggerOpenDoor>()->TrackName(), TrackName::Enemy);
}

TEST_F(Volumes, AudioTriggerPlaysForThePlayerAndAPlayOnceTriggerOnlyTheFirstTime) {
    for (bool once : {false, true}) {
        SCOPED_TRACE(once);
        Load(R"(,{"type":"AudioTrigger","_playOnce":)" + std::string(once ? "true" : "false") +
             R"(,"_audioClip":")" + SceneTriggersFixture("audio/tone_1s.wav") + R"("})");
        auto* source = w.Find("Volume")->GetComponent<mg::AudioSource>();
        Walk("Monster", true);
        EXPECT_FALSE(source->isPlaying());
        Walk("Walker", true);
        EXPECT_TRUE(source->isPlaying());
        // The walks out and back take only 0.12 s together, so a sound left running from the first
        // entry would pass for a second play.
        source->Stop();
        Walk("Walker", false);
        Walk("Walker", true);
        EXPECT_EQ(source->isPlaying(), !once);
    }
}

TEST(AnimatedObject, APlayOncePropIgnoresASecondPlayAndIsGoneTwoAndAHalfSecondsAfterTheFirst) {
    mgtest::TestWorld w;
    w.Load("S", mg::Json::parse(R"({"objects":[{"name":"Crow","components":[
      {"type":"AnimatedObject","_trigger":"Fly","_playOnce":true}]}]})"));
    auto* prop = w.Find("Crow")->GetComponent<AnimatedObject>();
    prop->Play();
    w.Seconds(1.5f);
    prop->Play();
    // 1.5 + 0.9 = 2.4 s after the first Play, just short of the 2.5 s limit; the next 0.2 s
    // crosses it. Had the second Play restarted the countdown, the prop would last until 4.0 s.
    w.Seconds(0.9f);
    ASSERT_NE(w.Find("Crow"), nullptr) << "a second Play must not restart the countdown either way";
    w.Seconds(0.2f);
    EXPECT_EQ(w.Find("Crow"), nullptr);
}

TEST(ObjectRotator, SpeedThreeOnOneAxisTurnsThirtyDegreesASecond) {
    mgtest::TestWorld w;
    w.Load("S", mg::Json::parse(R"({"objects":[{"name":"Fan","components":[
      {"type":"ObjectRotator","_rotationSpeed":3.0,"_randomizeStartRotation":false,"_y":true}]}]})"));
    w.Frames(1);
    // Taken after the first frame, so only the turn made during the following second is measured.
    // The tolerance of 0.6 degrees equals 0.02 s of turning at 30 degrees a second.
    mg::Quaternion before = w.Find("Fan")->transform().rotation();
    w.Seconds(1.f);
    float turned = mg::Math::Angle(before, w.Find("Fan")->transform().rotation());
    EXPECT_NEAR(turned, 30.f, 0.6f);
}
