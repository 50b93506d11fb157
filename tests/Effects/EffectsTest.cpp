/*
 * Drives shader, sprite and reflection probe effects frame by frame and reads the result back from
 * the material, image or transform they act on. The shader tests load a small scene, swap in one
 * shared material and only then run the first frame, in which the effect collects its renderers.
 * Frame lengths are passed in where timing matters, so expected values follow from simple sums.
 * The sprite tests follow the hand-over from one animation to the next, and the probe test moves a
 * camera and looks where the probe ends up.
 */
#include <gtest/gtest.h>

#include "Effects/ProbeRef.h"
#include "Effects/ShaderAlphaFadeing.h"
#include "Effects/ShaderAnimationAlpha.h"
#include "Effects/ShaderAnimationValue.h"
#include "Effects/SpriteAnimationController.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Transform.h"
#include "Platform/Rendering/Material.h"
#include "Platform/Rendering/MeshRenderer.h"
#include "Platform/Rendering/ReflectionProbe.h"
#include "Platform/UI/Image.h"
#include "Support/TestWorld.h"

namespace {

// Two ghosts sharing one material, under a parent that carries the effect.
mg::Json Ghosts(const std::string& effect) {
    // The effect is spliced in as raw text, so it must be one complete JSON object.
    return mg::Json::parse(R"({"objects":[{"name":"Ghosts","components":[)" + effect + R"(],"children":[
      {"name":"A","components":[{"type":"MeshRenderer"}]},{"name":"B","components":[{"type":"MeshRenderer"}]}]}]})");
}

// Call this after Load and before the first frame, so that the effect starts with this material in
// place. Both renderers hold the same pointer, and one look at the returned material therefore
// tells what either of them shows.
std::shared_ptr<mg::Material> ShareMaterial(mgtest::TestWorld& w) {
    auto m = std::make_shared<mg::Material>();
    m->SetColor("_OutlineColor", mg::Color{1.f, 0.5f, 0.25f, 1.f});
    w.Find("Ghosts/A")->GetComponent<mg::MeshRenderer>()->material = m;
    w.Find("Ghosts/B")->GetComponent<mg::MeshRenderer>()->material = m;
    return m;
}

}  // namespace

TEST(ShaderAnimationAlpha, RunsFromTheFirstKeyToTheSecondAndJumpsBackOnlyAfterTheInterval) {
    mgtest::TestWorld w;
    w.Load("S", Ghosts(R"({"type":"ShaderAnimationAlpha"})"));
    auto m = ShareMaterial(w);
    auto* anim = w.Find("Ghosts")->GetComponent<ShaderAnimationAlpha>();
    w.Frames(1, 0.f);  // starts: collects both renderers
    ASSERT_EQ(anim->renderers.size(), 2u);
    // Halfway through the 0.8 s interval the alpha is halfway from 0 to 0.85, which is 0.425.
    w.Frames(1, 0.4f);
    EXPECT_NEAR(m->GetColor("_OutlineColor").a, 0.425f, 1e-4f);
    EXPECT_FLOAT_EQ(m->GetColor("_OutlineColor").r, 1.f) << "red, green and blue are kept";
    w.Frames(1, 0.4f);  // timer == time exactly: no key change yet
    EXPECT_EQ(anim->currentIndex, 0);
    EXPECT_NEAR(m->GetColor("_OutlineColor").a, 0.85f, 1e-4f);
    // At 0.81 s the timer has passed the interval, so the key index moves on. The alpha must stay
    // at the second key in this frame and not drop to the first.
    w.Frames(1, 0.01f);
    EXPECT_EQ(anim->currentIndex, 1);
    EXPECT_NEAR(m->GetColor("_OutlineColor").a, 0.85f, 1e-4f) << "now running back from the second key";
    anim->Disable();
    w.Frames(1, 0.4f);
    EXPECT_NEAR(m->GetColor("_OutlineColor").a, 0.85f, 1e-4f) << "disabled: stands still";
}

TEST(ShaderAnimationValue, DisableZeroesThePropertyAndTooFewKeysAreReported) {
    mgtest::TestWorld w;
    mg::LogCapture log;
    w.Load(
        "S",
        Ghosts(
            R"({"type":"ShaderAnimationValue","propertyName":"_Glow","floatValues":[2.0,4.0],"time":1.0})"));
    auto m = ShareMaterial(w);
    auto* anim = w.Find("Ghosts")->GetComponent<ShaderAnimationValue>();
    w.Frames(1, 0.f);
    w.Frames(1, 0.5f);
    // Half of the 1 s interval between the keys 2 and 4 gives 3.
    EXPECT_NEAR(m->GetFloat("_Glow"), 3.f, 1e-4f);
    anim->Disable();
    EXPECT_FLOAT_EQ(m->GetFloat("_Glow"), 0.f);
    // Checked before the second world exists, because the same capture listens to both and the
    // message is expected from the second one.
    EXPECT_FALSE(log.Contains("Need to setup floatValues array in inspector"));

    mgtest::TestWorld w2;
    w2.Load("S", Ghosts(R"({"type":"ShaderAnimationValue","propertyName":"_Glow","floatValues":[1.0]})"));
    w2.Frames(1);
    EXPECT_TRUE(log.Contains("Need to setup floatValues array in inspector"));
}

TEST(ShaderAlphaFadeing, FadesAtItsRateAndAppliesTheTargetExactly) {
    struct Case {
        bool in;
        float rate, from, to;
        int framesAtLeast;  // frames of 0.1 s before the target holds
    };
    // The frame counts are distance over rate over 0.1 s: from 0 to 0.6 at rate 1 takes 6 frames,
    // and from 1 to 0.2 at rate 2 takes 4.
    const Case cases[] = {
        {true, 1.f, 0.f, 0.6f, 6},
        {false, 2.f, 1.f, 0.2f, 4},
        {true, 1.f, 0.7f, 0.6f, 0},  // already past: target at once
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.from);
        mgtest::TestWorld w;
        w.Load("S", Ghosts(R"({"type":"ShaderAlphaFadeing","propertyName":"_OutlineColor"})"));
        auto m = ShareMaterial(w);
        auto* fade = w.Find("Ghosts")->GetComponent<ShaderAlphaFadeing>();
        // ShareMaterial gave the colour an alpha of 1, so the 0 seen after this frame was written
        // by the component when it started.
        w.Frames(1, 0.f);
        EXPECT_FLOAT_EQ(m->GetColor("_OutlineColor").a, 0.f) << "starts invisible";
        // The routine runs at once up to its first wait. The last case relies on this, as it
        // expects the target without any frame in between.
        fade->StartRoutine(c.in ? fade->FadeIn(c.rate, c.from, c.to) : fade->FadeOut(c.rate, c.from, c.to));
        if (c.framesAtLeast == 0) {
            EXPECT_FLOAT_EQ(m->GetColor("_OutlineColor").a, c.to);
            continue;
        }
        // Leaves a margin on both sides of the computed count. With 6 frames the target must not
        // be reached after 4 and must hold after 7, so rounding and the moment of the first step
        // do not matter.
        w.Frames(c.framesAtLeast - 2, 0.1f);
        EXPECT_NE(m->GetColor("_OutlineColor").a, c.to);
        w.Frames(3, 0.1f);
        EXPECT_FLOAT_EQ(m->GetColor("_OutlineColor").a, c.to);
        EXPECT_EQ(fade->RunningRoutineCount(), 0u);
    }
}

namespace {

// The first animation carries no name on purpose, and at 10 FPS each sprite lasts 0.1 s.
mg::Json Sprites(bool firstLoops) {
    return mg::Json::parse(std::string(R"({"objects":[{"name":"Hint","components":[{"type":"Image"},
      {"type":"SpriteAnimationController","Animations":[
        {"Frames":["a1","a2","a3"],"FPS":10,"Loop":)") +
                           (firstLoops ? "true" : "false") + R"(},
        {"Name":"tail","Frames":["b1","b2"],"FPS":10,"Loop":false}]}]}]})");
}

}  // namespace

TEST(SpriteAnimationController, AOneShotHandsOverToTheNextAndTheLastStopsOnItsLastFrame) {
    mgtest::TestWorld w;
    w.Load("S", Sprites(false));
    auto* image = w.Find("Hint")->GetComponent<mg::Image>();
    auto* anims = w.Find("Hint")->GetComponent<SpriteAnimationController>();
    // Names are filled in by the time Load returns, before any frame has been asked for.
    EXPECT_EQ(anims->Animations[0].Name, "0") << "unnamed animations are named by index";
    EXPECT_EQ(anims->Animations[1].Name, "tail");
    w.Frames(1, 0.05f);
    EXPECT_EQ(image->sprite, "a1") << "enabling plays the animation at nextIndex";
    // Three sprites take 0.3 s, so four steps of 0.1 s get past the first animation and into the
    // second.
    w.Frames(4, 0.1f);
    EXPECT_EQ(image->sprite, "b1");
    EXPECT_EQ(anims->NextIndex(), 1);
    // A full second is far longer than the 0.2 s of the two last sprites, so b2 must be held and
    // not wrap round to b1.
    w.Frames(10, 0.1f);
    EXPECT_EQ(image->sprite, "b2");
    EXPECT_EQ(anims->State(), AnimationState::Wait);
}

TEST(SpriteAnimationController, ALoopRepeatsUntilStoppedAndStoppingHandsOver) {
    mgtest::TestWorld w;
    w.Load("S", Sprites(true));
    auto* image = w.Find("Hint")->GetComponent<mg::Image>();
    auto* anims = w.Find("Hint")->GetComponent<SpriteAnimationController>();
    w.Frames(1, 0.05f);
    EXPECT_EQ(anims->State(), AnimationState::InLoop);
    // Three seconds are ten rounds of the 0.3 s loop, enough to show that it does not hand over by
    // itself.
    w.Frames(30, 0.1f);
    EXPECT_EQ(anims->State(), AnimationState::InLoop);
    EXPECT_EQ(image->sprite.front(), 'a');
    anims->StopAnimating();
    w.Frames(10, 0.1f);
    EXPECT_EQ(image->sprite, "b2");
    EXPECT_EQ(anims->State(), AnimationState::Wait);
}

TEST(SpriteAnimationController, StoppingALoopThatIsLastLeavesItsLastShownFrame) {
    mgtest::TestWorld w;
    w.Load("S", mg::Json::parse(R"({"objects":[{"name":"Blood","components":[{"type":"Image"},
      {"type":"SpriteAnimationController","Animations":[{"Frames":["d1","d2","d3"],"FPS":10}]}]}]})"));
    auto* image = w.Find("Blood")->GetComponent<mg::Image>();
    auto* anims = w.Find("Blood")->GetComponent<SpriteAnimationController>();
    w.Frames(1, 0.05f);
    w.Frames(1, 0.1f);
    // A copy, since the image's own string may change while the later frames run.
    std::string shown = image->sprite;
    anims->StopAnimating();
    w.Frames(10, 0.1f);
    EXPECT_EQ(image->sprite, shown);
    EXPECT_EQ(anims->State(), AnimationState::Wait);
}

TEST(ProbeRef, KeepsTheProbeUnderTheCameraMirroredAcrossTheFloorAndAsksForARenderEveryFrame) {
    mgtest::TestWorld w;
    w.Load("S", mg::Json::parse(R"({"objects":[
      {"name":"Eye","tag":"MainCamera","position":[1,1.6,2],"components":[{"type":"Camera"}]},
      {"name":"Probe","position":[5,5,5],"components":[{"type":"ReflectionProbe"},{"type":"ProbeRef"}]}]})"));
    auto* eye = w.Find("Eye");
    auto* probe = w.Find("Probe");
    auto* reflection = probe->GetComponent<mg::ReflectionProbe>();
    // The floor is the plane y = 0, so only the height changes sign: 0.4 becomes -0.4. The last
    // camera is below the floor at -0.5, which puts the probe above it at 0.5.
    const mg::Vector3 cameraAt[] = {
        {1.f, 1.6f, 2.f}, {-3.5f, 0.4f, 7.25f}, {0.f, 4.9f, -2.f}, {2.f, -0.5f, 1.f}};
    std::uint64_t frames = 0;
    for (const mg::Vector3& at : cameraAt) {
        eye->transform().SetPosition(at);
        w.Frames(1);
        ++frames;
        mg::Vector3 p = probe->transform().position();
        EXPECT_FLOAT_EQ(p.x, at.x);
        EXPECT_FLOAT_EQ(p.y, -at.y);
        EXPECT_FLOAT_EQ(p.z, at.z);
        // The count adds up over the whole loop, so equality with the frame count rules out both a
        // missed and a doubled request.
        EXPECT_EQ(reflection->renderRequests(), frames) << "one render asked for each frame";
        EXPECT_TRUE(reflection->renderPending()) << "headless nothing takes it, and nothing breaks";
    }
    // Without a main camera the probe stays where it is and asks for nothing.
    eye->SetActive(false);
    // The height of 0.5 and the request count are those left by the last camera position.
    w.Frames(3);
    EXPECT_FLOAT_EQ(probe->transform().position().y, 0.5f);
    EXPECT_EQ(reflection->renderRequests(), frames);
}
