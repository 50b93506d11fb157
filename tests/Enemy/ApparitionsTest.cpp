#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "Enemy/GhostSceneController.h"
#include "Enemy/Random2DMovement.h"
#include "Enemy/SecondSight.h"
#include "Enemy/SecondSightHelper.h"
#include "Enemy/Tarakan.h"
#include "Platform/Animation/Animator.h"
#include "Platform/Audio/AudioSource.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Random.h"
#include "Platform/Core/Time.h"
#include "Platform/Core/Transform.h"
#include "Platform/Physics/CharacterController.h"
#include "Platform/Preferences/Preferences.h"
#include "Platform/Rendering/Material.h"
#include "Platform/Rendering/MeshRenderer.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/RectTransform.h"
#include "Platform/UI/UISystem.h"
#include "Player/PlayerFixture.h"
#include "Support/ServiceStandIns.h"
#include "UI/Pointer.h"
#include "UI/PointersController.h"
#include "UI/UIController.h"
#include "World/InvolveComponent.h"
#include "World/PickUpComponent.h"

namespace {

const std::string kApparitionsTone = MAULGRIM_TEST_FIXTURES "/audio/tone_1s.wav";

// --- Ghost scenes -------------------------------------------------------------------------

mg::Json GhostScene(bool playOnce, const std::string& useInChapter) {
    // The trigger box is 2 m wide around z = 5, so it covers z from 4 to 6, and the ghost stands
    // at z = 12. The trigger finds its scene by the name "Scene", so the two strings must stay the
    // same.
    return mg::Json::array(
        {{{"name", "Scene"},
          {"position", {0, 0, 12}},
          {"components",
           {{{"type", "AudioSource"}, {"playOnAwake", false}},
            {{"type", "GhostSceneController"},
             {"_audioClips", {kApparitionsTone}},
             {"_playOnce", playOnce},
             {"_useInChapter", useInChapter}}}},
          {"children",
           {{{"name", "Ghost"},
             {"position", {0, 1, 0}},
             {"components",
              {{{"type", "MeshFilter"}, {"primitive", "Capsule"}},
               {{"type", "MeshRenderer"}, {"material", "materials/Ghost.json"}, {"transparent", true}},
               {{"type", "ShaderAlphaFadeing"}, {"propertyName", "_Color"}},
               {{"type", "Ghost"}, {"_motionDelayTime", 0.5}}}}}}}},
         {{"name", "Trigger"},
          {"position", {0, 1, 5}},
          {"components",
           {{{"type", "BoxCollider"}, {"size", {2, 2, 2}}, {"isTrigger", true}},
            {{"type", "ActivationGhostTrigger"}, {"_ghostSceneController", "Scene"}}}}}});
}

// Moves the player by a jump, not by walking. The character controller is off while the position
// is written and on again before the frames run. Two frames give the trigger time to react before
// the caller looks at the result.
void ApparitionsPlace(mgtest::PlayerWorld& p, float z) {
    auto* body = p.w.Find("Player");
    auto* cc = body->GetComponent<mg::CharacterController>();
    cc->SetEnabled(false);
    body->transform().SetPosition({0.f, 0.f, z});
    cc->SetEnabled(true);
    p.w.Frames(2);
}

// Gives -1 when the ghost, its renderer or its material is absent. No real alpha has that value,
// so a check for an alpha near 0 fails in that case instead of passing by accident.
float GhostAlpha(mgtest::PlayerWorld& p) {
    auto* ghost = p.w.Find("Scene/Ghost");
    auto* renderer = ghost ? ghost->GetComponent<mg::MeshRenderer>() : nullptr;
    return renderer && renderer->material ? renderer->material->GetColor("_Color").a : -1.f;
}

// A ghost that no longer exists counts as not shown, which lets the chapter test call this after
// its scene is gone.
bool GhostShown(mgtest::PlayerWorld& p) {
    auto* ghost = p.w.Find("Scene/Ghost");
    return ghost && ghost->activeSelf();
}

TEST(GhostScene, ShowsItsGhostFadingInAndOutThenHidesIt) {
    mgtest::PlayerWorld p(GhostScene(true, "All"));
    EXPECT_FALSE(GhostShown(p)) << "ghosts wait hidden";
    ApparitionsPlace(p, 5.f);
    EXPECT_TRUE(GhostShown(p));
    EXPECT_TRUE(p.w.Find("Scene")->GetComponent<mg::AudioSource>()->isPlaying());
    // With the two frames of the placement about 0.48 s have passed, just short of the 0.5 s
    // delay.
    p.w.Seconds(0.45f);
    EXPECT_NEAR(GhostAlpha(p), 0.f, 1e-4f) << "the motion waits its delay";
    // Now at about 1.23 s, which leaves some 0.73 s after the delay for the fade-in to reach its
    // full 0.6.
    p.w.Seconds(0.75f);
    EXPECT_NEAR(GhostAlpha(p), 0.6f, 1e-4f);
    p.w.Seconds(3.f);  // the scene ends after 4 s and the fade-out takes 1 s
    EXPECT_LT(GhostAlpha(p), 0.6f);
    EXPECT_TRUE(GhostShown(p));
    // About 5.2 s in, past the 4 s of the scene and the 1 s of its fade-out, the ghost must be
    // hidden again.
    p.w.Seconds(1.f);
    EXPECT_FALSE(GhostShown(p));
    EXPECT_NEAR(GhostAlpha(p), 0.f, 1e-4f);
}

TEST(GhostScene, PlaysOnceOrOnEveryVisitAndVanishesAfterItsChapter) {
    struct Case {
        bool playOnce;
        bool chapterDone;
        int showings;
        bool survives;
    };
    // Two visits give one showing when the scene plays once and two when it does not. With the
    // chapter done there is none, and the scene object itself is removed.
    const Case cases[] = {{true, false, 1, true}, {false, false, 2, true}, {false, true, 0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "once " << c.playOnce << " done " << c.chapterDone);
        mgtest::PlayerWorld p(GhostScene(c.playOnce, "ChapterTwo"));
        // The key is the same string the scene was given as its chapter. It is written after the
        // world is built, so the scene has to notice it later than that.
        if (c.chapterDone) mg::Preferences::SetInt("ChapterTwo", 1);
        int showings = 0;
        for (int visit = 0; visit < 2; ++visit) {
            ApparitionsPlace(p, 5.f);
            if (GhostShown(p)) ++showings;
            // The player must leave the trigger box, or the second visit would not count as a new
            // entry. The 6 s that follow outlast the scene and its fade-out, so the next showing
            // starts from a hidden ghost.
            ApparitionsPlace(p, 0.f);
            p.w.Seconds(6.f);
        }
        EXPECT_EQ(showings, c.showings);
        EXPECT_EQ(p.w.Find("Scene") != nullptr, c.survives);
    }
}

TEST(GhostScene, TheHouseTemplatePlaysWhenThePlayerWalksThroughItsTrigger) {
    mgtest::PlayerWorld p(
        mg::Json::array({{{"template", "GhostScene"}, {"name", "Hall"}, {"position", {0, 0, 14}}}}));
    // Dereferences without a check, so both ghosts must exist for the whole test; being hidden is
    // fine, being destroyed is not.
    auto shown = [&p](const char* ghost) { return p.w.Find(std::string("Hall/") + ghost)->activeSelf(); };
    EXPECT_FALSE(shown("GhostA"));
    ApparitionsPlace(p, 10.f);  // its trigger stands 4 m before the ghosts
    EXPECT_TRUE(shown("GhostA"));
    EXPECT_TRUE(shown("GhostB"));
    EXPECT_TRUE(p.w.Find("Hall")->GetComponent<mg::AudioSource>()->isPlaying());
    p.w.Seconds(1.5f);
    EXPECT_TRUE(p.w.Find("Hall/GhostB")->GetComponent<mg::Animator>()->IsInState("Drift"));
    // Together 5.5 s since the trigger, by which time both ghosts have to be hidden.
    p.w.Seconds(4.f);
    EXPECT_FALSE(shown("GhostA"));
    EXPECT_FALSE(shown("GhostB"));
}

// --- Cockroach and wandering element ------------------------------------------------------

// The cockroach as the play screen places it, and a wandering speck.
mg::Json ScreenScene() {
    return {{"objects",
             {{{"name", "Canvas"},
               {"components", {{{"type", "Canvas"}, {"referenceResolution", {1280, 720}}}}},
               {"children",
                {{{"template", "Cockroach"}},
                 {{"name", "Fly"},
                  {"components",
                   {{{"type", "RectTransform"}, {"anchoredPosition", {100, 50}}},
                    {{"type", "Random2DMovement"},
                     {"_speed", 30},
                     {"_sizeMultiplayer", 20},
                     {"_offset", {5, 0}}}}}}}}}}}};
}

// Loads the screen scene and runs one frame, so each test begins with components that have
// started. The cockroach is split over two objects: the outer one has the animator that carries it
// across the screen, and its child Roach has the Tarakan, the image and the sound.
class ScreenCreatures : public ::testing::Test {
protected:
    ScreenCreatures() {
        w.Load("Screen", ScreenScene());
        w.Frames(1);
    }
    Tarakan& roach() { return *w.Find("Canvas/Cockroach/Roach")->GetComponent<Tarakan>(); }
    mg::Animator& movement() { return *w.Find("Canvas/Cockroach")->GetComponent<mg::Animator>(); }
    /// Runs up to `seconds` until the cockroach is alive; false if it never comes.
    bool WaitForRun(float seconds) {
        // Looks before it steps, so a cockroach that is already alive costs no frame. The time is
        // counted in sixtieths to match the length of a default frame.
        for (float t = 0.f; t < seconds && !roach().IsLive(); t += 1.f / 60.f)
            w.Frames(1);
        return roach().IsLive();
    }
    // Presses the widget itself and not a screen position, so it works wherever the cockroach is.
    // The result is true only if something took the press.
    bool Tap() { return mg::UISystem::Current()->PressWidget(*w.Find("Canvas/Cockroach/Roach")) != nullptr; }

    mgtest::TestWorld w;
};

TEST_F(ScreenCreatures, TheCockroachWaitsThenScuttlesUpTheScreenWithItsLegsMoving) {
    EXPECT_FALSE(roach().IsLive());
    EXPECT_FLOAT_EQ(movement().speed, 0.f) << "parked until its run";
    ASSERT_TRUE(WaitForRun(8.1f));
    EXPECT_GE(movement().speed, 0.8f);
    EXPECT_LE(movement().speed, 1.2f);

    auto* image = w.Find("Canvas/Cockroach/Roach")->GetComponent<mg::Image>();
    // Measured after the run has begun, so the climb compared below is what one second of running
    // adds.
    const float startY = mg::UISystem::Current()->ScreenRect(*w.Find("Canvas/Cockroach/Roach")).center().y;
    std::set<std::string> shown;
    for (int i = 0; i < 60; ++i) {
        w.Frames(1);
        shown.insert(image->sprite);
    }
    EXPECT_GE(shown.size(), 4u) << "all four frames of its legs";
    EXPECT_GT(mg::UISystem::Current()->ScreenRect(*w.Find("Canvas/Cockroach/Roach")).center().y,
              startY + 100.f)
        << "up the screen";
}

TEST_F(ScreenCreatures, ATapSquashesALiveCockroachOnceAndItComesBackLater) {
    auto* source = w.Find("Canvas/Cockroach/Roach")->GetComponent<mg::AudioSource>();
    // The result is not looked at here; what counts is that no sound follows.
    Tap();
    EXPECT_FALSE(source->isPlaying()) << "a parked one cannot be squashed";
    ASSERT_TRUE(WaitForRun(8.1f));
    // Lets the run get under way, so the tap hits a moving cockroach and not one in its very first
    // frame.
    w.Frames(10);
    EXPECT_TRUE(Tap());
    EXPECT_FALSE(roach().IsLive());
    EXPECT_TRUE(source->isPlaying()) << "squashed";
    EXPECT_FLOAT_EQ(movement().speed, 0.f);
    EXPECT_FALSE(Tap()) << "a dead one takes no second tap";

    // It was dead two checks earlier, so being alive now means that a new run has begun.
    EXPECT_TRUE(WaitForRun(8.1f));
}

TEST_F(ScreenCreatures, TheWanderingElementDriftsAroundWhereItStarted) {
    auto* fly = w.Find("Canvas/Fly")->GetComponent<Random2DMovement>();
    const mg::Vector2 start{100.f, 50.f};
    // The wander size of 20, the offset of 5 and 1 unit of slack make 26, the furthest it may be
    // from its start.
    const float reach = 20.f + 5.f + 1.f;
    std::set<std::pair<int, int>> targets;
    mg::Vector2 last = fly->Position();
    for (int i = 0; i < 600; ++i) {
        w.Frames(1);
        const mg::Vector2 now = fly->Position();
        // At 30 units per second a frame of 1/60 s allows a step of 0.5, with a little added for
        // rounding.
        ASSERT_LE(glm::length(now - last), 30.f / 60.f + 1e-3f) << "never faster than its speed";
        ASSERT_LE(glm::length(now - start), reach);
        last = now;
        // Targets are kept as whole tenths, so that they can go into a set and tiny float
        // differences do not count as new points.
        targets.insert({static_cast<int>(fly->Target().x * 10), static_cast<int>(fly->Target().y * 10)});
    }
    EXPECT_GT(targets.size(), 3u) << "it keeps picking new points";
    EXPECT_FLOAT_EQ(fly->transform().localPosition().z, 0.f);
}

// --- Second sight -------------------------------------------------------------------------

mg::Json SightScene() {
    // The pointer template is inactive, so it is not visible itself and serves as the pattern for
    // the pointers made from it. Key and Door carry different components because each kind of
    // object reports being found in its own way.
    return {
        {"objects",
         {{{"name", "Camera"}, {"components", {{{"type", "Camera"}}}}},
          {{"name", "Canvas"},
           {"components",
            {{{"type", "Canvas"}, {"referenceResolution", {1280, 720}}},
             {{"type", "PointersController"},
              {"_camera", "Camera"},
              {"_canvas", "Canvas"},
              {"_pointerTemplate", "Canvas/Pointer"}}}},
           {"children",
            {{{"name", "Pointer"},
              {"active", false},
              {"components", {{{"type", "RectTransform"}, {"sizeDelta", {40, 40}}}, {{"type", "Image"}}}}}}}},
          {{"name", "Sight"}, {"components", {{{"type", "SecondSight"}}}}},
          {{"name", "UI"}, {"components", {{{"type", "UIController"}}}}},
          {{"name", "Key"}, {"position", {0, 1, 5}}, {"components", {{{"type", "PickUpComponent"}}}}},
          {{"name", "Door"}, {"position", {2, 1, 5}}, {"components", {{{"type", "InvolveComponent"}}}}}}}};
}

class SecondSightTest : public ::testing::Test {
protected:
    SecondSightTest() {
        w.Load("Sight", SightScene());
        w.Frames(1);
        mg::Time::SetTimeScale(1.f);
        Aim();
    }
    // What the current chapter wants found: the sequencer's stand-in hands this list over.
    void Aim() {
        key = w.Find("Key");
        door = w.Find("Door");
        quests = &mgtest::AddStandIn<mgtest::StandInQuests>(w.engine(), "Quests");
        quests->targets = {mg::Ref<mg::GameObject>(key), mg::Ref<mg::GameObject>(door)};
        SecondSight::Instance()->AvalibleFindObjects({key, door});
    }
    ~SecondSightTest() override { mg::Time::SetTimeScale(1.f); }

    std::size_t Pointers() {
        w.Frames(1);  // destroyed pointers are gone at the end of the frame
        return PointersController::Instance()->Pointers().size();
    }
    void Press() { UIController::Instance()->UseSecondSight(); }

    mgtest::TestWorld w;
    mg::GameObject* key = nullptr;
    mg::GameObject* door = nullptr;
    mgtest::StandInQuests* quests = nullptr;
};

TEST_F(SecondSightTest, TheButtonPointsAtEachObjectToFindOnce) {
    EXPECT_NE(key->GetComponent<SecondSightHelper>(), nullptr);
    EXPECT_NE(door->GetComponent<SecondSightHelper>(), nullptr);
    EXPECT_EQ(Pointers(), 0u) << "nothing shows until asked";
    // The first press makes one pointer for each object, and the second must find both already
    // marked.
    Press();
    EXPECT_EQ(Pointers(), 2u);
    Press();
    EXPECT_EQ(Pointers(), 2u) << "no second pointer for an object already pointed at";
    EXPECT_NE(key->GetComponent<SecondSightHelper>()->GetPointer(), nullptr);
}

TEST_F(SecondSightTest, FindingOneTakesEveryPointerAwayAndTheNextPressShowsTheRest) {
    struct Case {
        const char* found;
        const char* left;
    };
    for (const Case c : {Case{"Key", "Door"}, Case{"Door", "Key"}}) {
        SCOPED_TRACE(c.found);
        // Each case starts from a fresh scene, as the one before has used up its list and lost a
        // helper.
        w.Load("Sight", SightScene());
        w.Frames(1);
        Aim();
        Press();
        ASSERT_EQ(Pointers(), 2u);
        // A picked up object tells of it through its event, while a used one goes through its own
        // method; both must have the same effect.
        if (std::string(c.found) == "Key")
            key->GetComponent<PickUpComponent>()->OnPickuped.Invoke();
        else
            door->GetComponent<InvolveComponent>()->OnInvoledEvent();
        EXPECT_EQ(Pointers(), 0u);
        EXPECT_EQ(w.Find(c.found)->GetComponent<SecondSightHelper>(), nullptr);
        EXPECT_FALSE(SecondSight::Instance()->IsAvalibleFindObjects());

        // The chapter drops what was found from its list; the next press points at the rest.
        std::erase_if(quests->targets,
                      [&](const mg::Ref<mg::GameObject>& o) { return o == w.Find(c.found); });
        // SecondSight's own list is empty by now, so this press has to get the remaining object
        // from the quests.
        Press();
        ASSERT_EQ(Pointers(), 1u);
        EXPECT_EQ(PointersController::Instance()->Pointers()[0]->Target(), w.Find(c.left));
    }
}

TEST_F(SecondSightTest, ChaptersCanClearThePointersWithoutForgettingTheObjects) {
    // This call shows the pointer at once, without a press of the button.
    SecondSight::Instance()->AddOutlineObj({key});
    EXPECT_EQ(Pointers(), 1u);
    SecondSight::Instance()->DisableOutlining();
    EXPECT_EQ(Pointers(), 0u);
    // Only the pointers went; the object stays listed, and that is why adding it again below has
    // no effect.
    EXPECT_EQ(SecondSight::Instance()->OutlinedObjects().size(), 1u);
    SecondSight::Instance()->AddOutlineObj({key});
    EXPECT_EQ(Pointers(), 0u) << "still listed, so not pointed at again";
}

}  // namespace
