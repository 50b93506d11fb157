/*
 * Exercises a helper that plays audio sources and delays callbacks, and a component that passes
 * opening and closing triggers to an animator. The tests build small scenes from inline JSON in a
 * TestWorld of their own and move time forward by hand with Frames or Seconds. Delays and state
 * changes therefore show up only after the world has been stepped, which is why checks are placed
 * before and after those calls.
 */
#include <gtest/gtest.h>

#include "Core/InOutAnimatedObject.h"
#include "Core/MonoHelper.h"
#include "Platform/Core/Time.h"
#include "Support/TestWorld.h"

namespace {

// Has no behaviour of its own; it gives the delay test a component on which StartRoutine can be
// called.
class DelayUser : public mg::Component {
    MG_COMPONENT(DelayUser)
};

std::string MonoHelperFixture(const std::string& name) {
    return MAULGRIM_TEST_FIXTURES "/" + name;
}

}  // namespace

TEST(MonoHelper, FindsAudioInChildrenWhenTheObjectHasNoneAndPlaysThemAll) {
    mgtest::TestWorld w;
    std::string clip = MonoHelperFixture("audio/tone_1s.wav");
    // playOnAwake is off for both sources, so a source found playing later was started by
    // PlayAudios and not by the scene load.
    w.Load("S", mg::Json::parse(R"({"objects":[{"name":"Door","children":[
        {"name":"Creak","components":[{"type":"AudioSource","playOnAwake":false,"clip":")" +
                                clip + R"("}]},
        {"name":"Latch","components":[{"type":"AudioSource","playOnAwake":false,"clip":")" +
                                clip + R"("}]}]}]})"));
    MonoHelper helper;
    helper.Init(*w.Find("Door"));
    EXPECT_EQ(helper.audioSourceCount(), 2u);
    helper.PlayAudios();
    EXPECT_TRUE(w.Find("Door/Creak")->GetComponent<mg::AudioSource>()->isPlaying());
    EXPECT_TRUE(w.Find("Door/Latch")->GetComponent<mg::AudioSource>()->isPlaying());
    helper.StopAudios();
    EXPECT_FALSE(w.Find("Door/Latch")->GetComponent<mg::AudioSource>()->isPlaying());
    // Without an animator or animation the animation calls do nothing.
    helper.PlayAnimation("Open");
    helper.PlayAnimation("Open", true);
    helper.PlayAnimation(mg::AnimationClipHandle{});
}

TEST(MonoHelper, DelayWaitsGameTimeSoItHoldsWhilePaused) {
    mgtest::TestWorld w;
    w.Load("S", mg::Json::parse(R"({"objects":[{"name":"X"}]})"));
    auto* user = w.Find("X")->AddComponent<DelayUser>();
    int calls = 0;
    mg::Time::SetTimeScale(0.f);
    user->StartRoutine(MonoHelper::Delay([&] { ++calls; }, 2.f));
    // At scale 0 these five seconds add nothing to the 2 second delay. If they counted, the
    // callback would already have run here.
    w.Seconds(5.f);
    EXPECT_EQ(calls, 0);
    mg::Time::SetTimeScale(1.f);
    // Slightly more than the 2 second delay, so rounding in the frame steps cannot leave the wait
    // just short of its end.
    w.Seconds(2.1f);
    EXPECT_EQ(calls, 1);
    // Longer than the delay again, so a callback that repeated would raise the count to 2.
    w.Seconds(3.f);
    EXPECT_EQ(calls, 1);
}

TEST(InOutAnimatedObject, EachDirectionFiresOnceUntilTheOtherIsSent) {
    mgtest::TestWorld w;
    // Opened before the scene is loaded, so that the message from Bare, which has no Animator, is
    // caught whenever it is logged.
    mg::LogCapture log;
    w.Load("S", mg::Json::parse(R"({"objects":[{"name":"Bare","components":[{"type":"InOutAnimatedObject"}]},
        {"name":"Lid","components":[{"type":"Animator"},{"type":"InOutAnimatedObject"}]}]})"));
    std::string error;
    auto controller = mg::AnimatorController::FromJson(mg::Json::parse(R"({
        "parameters":[{"name":"Open","type":"trigger"},{"name":"Close","type":"trigger"}],
        "defaultState":"Closed",
        "states":[{"name":"Closed","clip":{"length":1}},{"name":"Opened","clip":{"length":1}}],
        "transitions":[{"from":"Closed","to":"Opened","conditions":[{"parameter":"Open","mode":"If"}]},
                       {"from":"Opened","to":"Closed","conditions":[{"parameter":"Close","mode":"If"}]}]})"),
                                                       ".", "lid", error);
    ASSERT_TRUE(controller) << error;
    auto* animator = w.Find("Lid")->GetComponent<mg::Animator>();
    animator->SetController(controller);
    w.Frames(1);
    EXPECT_TRUE(log.Contains("InOutAnimatedObject could not find animator"));
    auto* lid = w.Find("Lid")->GetComponent<InOutAnimatedObject>();

    lid->SendOpeningTrigger("Open");
    w.Frames(2);
    EXPECT_TRUE(animator->IsInState("Opened"));
    for (int i = 0; i < 2; ++i)
        lid->SendOpeningTrigger("Open");
    // Opened has no transition on Open, so a trigger set again here would stay set. Finding it
    // clear shows that the two extra sends were dropped.
    EXPECT_FALSE(animator->IsTriggerSet("Open"));  // not fired again
    lid->SendFinishingTrigger("Close");
    lid->SendFinishingTrigger("Close");
    w.Frames(2);
    EXPECT_TRUE(animator->IsInState("Closed"));
    EXPECT_FALSE(animator->IsTriggerSet("Close"));
    lid->SendOpeningTrigger("Open");
    // Sending Close has armed the opening direction again. This is checked before a frame runs,
    // because the transition from Closed would use the trigger up.
    EXPECT_TRUE(animator->IsTriggerSet("Open"));
    w.Find("Bare")->GetComponent<InOutAnimatedObject>()->SendOpeningTrigger("Open");  // no animator: harmless
}
