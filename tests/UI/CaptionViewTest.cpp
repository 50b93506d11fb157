/*
 * Checks the captions shown for sounds: their text, arrow, order, fading, language and place on
 * the screen. The fixture tests move a sound source around a listener, play a clip, step a frame
 * and read back what the view shows. The layout tests compare screen rectangles instead, first on
 * the real play screen and then with a bubble placed across the lines. Sounds and view meet only
 * through the running engine, so a frame has to pass between a change and its check.
 */
#include <gtest/gtest.h>

#include <string>

#include "Core/CaptionSetting.h"
#include "Core/Localization.h"
#include "Core/SoundCaption.h"
#include "Platform/Audio/AudioClip.h"
#include "Platform/Audio/AudioSource.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Transform.h"
#include "Platform/UI/UISystem.h"
#include "Support/MemoryPreferences.h"
#include "Support/TestWorld.h"
#include "UI/CaptionView.h"

namespace {

const std::string kCaptionViewTone = MAULGRIM_TEST_FIXTURES "/audio/tone_1s.wav";
const std::string kBlow = MAULGRIM_TEST_FIXTURES "/audio/tone_stereo_1s.ogg";
const std::string kLeft = "\xE2\x86\x90";    // ←
const std::string kRight = "\xE2\x86\x92";   // →
const std::string kBehind = "\xE2\x86\x93";  // ↓

// The ear at the origin looking down +Z, two caption lines, and a source of footsteps whose
// blows have a line of their own, heard up to 20 m.
mg::Json CaptionScene() {
    // The literal is broken twice to paste in the clip paths. Steps captions the clips its
    // AudioSource plays, with a separate text for the clip in _clipLines. Door has no AudioSource
    // and sets _onPlay to false, so the tests report its sound by hand.
    return mg::Json::parse(R"({"objects":[
      {"name":"Ear"},
      {"name":"Captions","components":[{"type":"CaptionView",
          "_lines":["Captions/Line0/Text","Captions/Line1/Text"],"_plates":["Captions/Line0","Captions/Line1"]}],
       "children":[
         {"name":"Line0","components":[{"type":"Image"}],"children":[{"name":"Text","components":[{"type":"Text"}]}]},
         {"name":"Line1","components":[{"type":"Image"}],"children":[{"name":"Text","components":[{"type":"Text"}]}]}]},
      {"name":"Steps","components":[
         {"type":"AudioSource","spatialBlend":1,"maxDistance":20,"clip":")" +
                           kCaptionViewTone + R"("},
         {"type":"SoundCaption","_text":{"_textEn":"Heavy footsteps","_textRu":"Тяжёлые шаги"},
          "_clipLines":[{"_clips":[")" +
                           kBlow + R"("],"_text":{"_textEn":"A heavy blow","_textRu":"Тяжёлый удар"}}]}]},
      {"name":"Door","components":[
         {"type":"SoundCaption","_text":{"_textEn":"A door opens","_textRu":"Открывается дверь"},
          "_onPlay":false,"_range":15}]}
    ]})");
}

class CaptionViewTest : public ::testing::Test {
protected:
    // Without SetListener the view would have no fixed ear to measure from; the tests place sounds
    // relative to this object, which starts at the origin with no rotation.
    CaptionViewTest() {
        w.Load("Captions", CaptionScene());
        view().SetListener(w.Find("Ear"));
    }
    CaptionView& view() { return *w.Find("Captions")->GetComponent<CaptionView>(); }
    mg::AudioSource& steps() { return *w.Find("Steps")->GetComponent<mg::AudioSource>(); }
    // Moves the source before playing, so the caption is made for the new position, then runs one
    // frame so the view can show it.
    void StepAt(const mg::Vector3& p) {
        w.Find("Steps")->transform().SetPosition(p);
        steps().PlayOneShot(steps().clip);
        w.Frames(1);
    }
    void Turn(float yaw) { w.Find("Ear")->transform().SetEulerAngles({0.f, yaw, 0.f}); }
    std::string Shown() {
        w.Frames(1);
        return view().Showing() > 0 ? view().ShownText(0) : std::string();
    }

    // Declared before the world, so it is in place when the engine is built and is destroyed after
    // it.
    mgtest::MemoryPreferences prefs;
    mgtest::TestWorld w;
};

}  // namespace

TEST_F(CaptionViewTest, TheArrowPointsWhereTheSoundIsFromTheView) {
    struct Case {
        const char* where;
        mg::Vector3 position;
        std::string line;
    };
    // A left arrow stands before the text and a right arrow after it, while the other directions
    // put one on both sides. Height wins when it is the larger offset: {1, 5, 1} is 5 up but only
    // about 1.4 away across the floor, so it reads as above, and {0, -4, 2} is 4 down against 2
    // ahead, so it reads as below.
    const Case cases[] = {
        {"left", {-6.f, 0.f, 0.f}, kLeft + "  Heavy footsteps"},
        {"right", {6.f, 0.f, 1.f}, "Heavy footsteps  " + kRight},
        {"behind", {1.f, 0.f, -6.f}, kBehind + "  Heavy footsteps  " + kBehind},
        {"ahead", {0.f, 0.f, 6.f}, "\xE2\x86\x91  Heavy footsteps  \xE2\x86\x91"},
        {"above, up the stairwell", {1.f, 5.f, 1.f}, "\xE2\x96\xB2  Heavy footsteps  \xE2\x96\xB2"},
        {"below", {0.f, -4.f, 2.f}, "\xE2\x96\xBC  Heavy footsteps  \xE2\x96\xBC"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        StepAt(c.position);
        // The same source sounds in each case, so its caption is replaced and the count stays at
        // one even though earlier captions have had no time to run out.
        ASSERT_EQ(view().Showing(), 1);
        EXPECT_EQ(view().ShownText(0), c.line);
    }
}

TEST_F(CaptionViewTest, TheArrowTurnsWithTheViewWhileTheCaptionStays) {
    StepAt({6.f, 0.f, 0.f});
    struct Case {
        float yaw;
        std::string line;
    };
    // Turning right brings the sound ahead, then to the left, then round behind.
    const Case turns[] = {{0.f, "Heavy footsteps  " + kRight},
                          {90.f, "\xE2\x86\x91  Heavy footsteps  \xE2\x86\x91"},
                          {180.f, kLeft + "  Heavy footsteps"},
                          {270.f, kBehind + "  Heavy footsteps  " + kBehind}};
    // No new sound is played here. Each turn costs one frame, so the four take about 0.07 s and
    // the first caption is still up for the last of them; only its arrow may change.
    for (const Case& t : turns) {
        SCOPED_TRACE(t.yaw);
        Turn(t.yaw);
        EXPECT_EQ(Shown(), t.line);
    }
}

TEST_F(CaptionViewTest, ACaptionFadesWithDistanceAndASoundTooFarMakesNone) {
    StepAt({0.f, 0.f, 2.f});
    // Taken at 2 m as the yardstick for the sound at 16 m, which is still inside the 20 m reach
    // and so must be dimmer but no fainter than kFarAlpha.
    const float near = view().ShownAlpha(0);
    // Lets the first caption run out, so that the next alpha belongs to a new caption and not to a
    // refreshed one.
    w.Seconds(3.f);
    ASSERT_EQ(view().Showing(), 0) << "a caption goes after a while";
    StepAt({0.f, 0.f, 16.f});
    ASSERT_EQ(view().Showing(), 1);
    EXPECT_LT(view().ShownAlpha(0), near);
    EXPECT_GE(view().ShownAlpha(0), CaptionView::kFarAlpha);
    w.Seconds(3.f);
    StepAt({0.f, 0.f, 21.f});
    EXPECT_EQ(view().Showing(), 0) << "beyond the source's reach";
    // Walking away from a shown caption out of reach takes it down too.
    StepAt({0.f, 0.f, 19.f});
    ASSERT_EQ(view().Showing(), 1);
    // The sound stays at z = 19 while the ear steps back to z = -5, so the distance grows from 19
    // to 24 and passes the limit of 20 without anything new being played.
    w.Find("Ear")->transform().SetPosition({0.f, 0.f, -5.f});
    EXPECT_EQ(Shown(), "");
}

TEST_F(CaptionViewTest, EachSoundHasItsOwnLineAndTheSameSoundAgainRefreshesIt) {
    StepAt({-6.f, 0.f, 0.f});
    // Reports the door's sound directly at a point, 6 m to the right and within its range of 15,
    // without moving the Door object.
    w.Find("Door")->GetComponent<SoundCaption>()->ReportAt({6.f, 0.f, 0.f});
    w.Frames(1);
    ASSERT_EQ(view().Showing(), 2);
    EXPECT_EQ(view().ShownText(0), "A door opens  " + kRight);
    EXPECT_EQ(view().ShownText(1), kLeft + "  Heavy footsteps");
    // Repeating the footsteps adds no third caption: the count stays at two, and the existing one
    // moves to index 0, ahead of the door.
    StepAt({-6.f, 0.f, 0.f});
    ASSERT_EQ(view().Showing(), 2);
    EXPECT_EQ(view().ShownText(0), kLeft + "  Heavy footsteps") << "the newest is the lowest";
    // A blow among the steps reads as a blow.
    steps().PlayOneShot(mg::AudioClip::Load(kBlow));
    w.Frames(1);
    EXPECT_EQ(view().ShownText(0), kLeft + "  A heavy blow");
    EXPECT_TRUE(w.Find("Captions/Line1")->activeSelf());
}

TEST_F(CaptionViewTest, CaptionsSpeakThePlayersLanguageAndStayAwayWhenSwitchedOff) {
    EXPECT_TRUE(CaptionSetting::Enabled()) << "on by default";
    // False selects Russian, and the caption made afterwards takes its Russian text.
    Localization::Instance()->ChangeLanguage(false);
    StepAt({-6.f, 0.f, 0.f});
    ASSERT_EQ(view().Showing(), 1);
    EXPECT_EQ(view().ShownText(0), kLeft + "  Тяжёлые шаги");
    // Switching the setting off must clear a caption that is already up, hide its plate, and keep
    // a later sound from making a new one.
    CaptionSetting::SetEnabled(false);
    EXPECT_EQ(Shown(), "");
    EXPECT_FALSE(w.Find("Captions/Line0")->activeSelf());
    StepAt({-6.f, 0.f, 0.f});
    EXPECT_EQ(view().Showing(), 0);
    // A disabled source plays nothing, so it says nothing.
    CaptionSetting::SetEnabled(true);
    // Captions are back on at this point, so an empty view can only be the result of the disabled
    // source.
    steps().SetEnabled(false);
    StepAt({-6.f, 0.f, 0.f});
    EXPECT_EQ(view().Showing(), 0);
}

TEST(CaptionLayout, NoCaptionLineCoversTheJoystickOrAButtonOfThePlayScreen) {
    mgtest::MemoryPreferences prefs;
    mgtest::TestWorld w;
    w.Load("Screen", mg::Json::parse(R"({"objects":[
        {"name":"Floor","position":[0,-0.05,0],"components":[{"type":"BoxCollider","size":[10,0.1,10]}]},
        {"template":"Player","position":[0,1.2,0]},{"template":"PlayScreen"}]})"));
    w.Frames(1);
    const std::string play = "PlayScreen/Screen/Play/";
    // Looks up a control under the play screen. A missing one is recorded as a failure and yields
    // an empty rectangle, because a lambda that returns a value cannot use ASSERT.
    auto rect = [&](const std::string& name) {
        mg::GameObject* g = w.Find(play + name);
        EXPECT_NE(g, nullptr) << name;
        return g ? mg::UISystem::Current()->ScreenRect(*g) : mg::Rect{};
    };
    // The comparisons are strict, so rectangles that only touch do not overlap: one ending at x =
    // 100 and one starting at 100 pass.
    auto overlap = [](const mg::Rect& a, const mg::Rect& b) {
        return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
    };
    for (const char* line : {"Captions/Line0", "Captions/Line1", "Captions/Line2"}) {
        const mg::Rect r = rect(line);
        // An empty rectangle could pass the overlap checks below without proving anything, so the
        // line must have a real width first.
        EXPECT_GT(r.width, 0.f) << line;
        for (const char* control : {"Stick", "Interact", "Lamp", "FearWard", "Noise", "Task", "Options"})
            EXPECT_FALSE(overlap(r, rect(control))) << line << " covers " << control;
    }
}

TEST(CaptionLayout, TheLinesStepUpOverABubbleAcrossThemAndBackDownWhenItGoes) {
    mgtest::MemoryPreferences prefs;
    mgtest::TestWorld w;
    // Two lines at the bottom middle, 600 x 40 units at 100 and 150 up; a bubble that may show
    // across the lowest one, and one off to the side that never matters.
    w.Load("Captions", mg::Json::parse(R"({"objects":[
      {"name":"Ear"},
      {"name":"Steps","components":[
         {"type":"AudioSource","spatialBlend":1,"maxDistance":20,"clip":")" +
                                       kCaptionViewTone + R"("},
         {"type":"SoundCaption","_text":{"_textEn":"Heavy footsteps","_textRu":"Тяжёлые шаги"}}]},
      {"name":"Canvas","components":[{"type":"Canvas","referenceResolution":[1280,720]}],"children":[
        {"name":"Captions","components":[{"type":"RectTransform","anchorMin":[0,0],"anchorMax":[1,1],"sizeDelta":[0,0]},
            {"type":"CaptionView","_lines":["Canvas/Captions/Line0/Text","Canvas/Captions/Line1/Text"],
             "_plates":["Canvas/Captions/Line0","Canvas/Captions/Line1"],
             "_clearOf":["Canvas/Bubble","Canvas/Aside"],"_clearGap":10}],
         "children":[
          {"name":"Line0","components":[{"type":"RectTransform","anchorMin":[0.5,0],"anchorMax":[0.5,0],
              "anchoredPosition":[0,100],"sizeDelta":[600,40]},{"type":"Image"}],
           "children":[{"name":"Text","components":[{"type":"Text"}]}]},
          {"name":"Line1","components":[{"type":"RectTransform","anchorMin":[0.5,0],"anchorMax":[0.5,0],
              "anchoredPosition":[0,150],"sizeDelta":[600,40]},{"type":"Image"}],
           "children":[{"name":"Text","components":[{"type":"Text"}]}]}]},
        {"name":"Bubble","active":false,"components":[{"type":"RectTransform","anchorMin":[0.5,0],"anchorMax":[0.5,0],
            "anchoredPosition":[200,110],"sizeDelta":[300,80]},{"type":"Image"}]},
        {"name":"Aside","components":[{"type":"RectTransform","anchorMin":[0,0],"anchorMax":[0,0],
            "anchoredPosition":[100,100],"sizeDelta":[150,150]},{"type":"Image"}]}]}
    ]})"));
    auto* view = w.Find("Canvas/Captions")->GetComponent<CaptionView>();
    view->SetListener(w.Find("Ear"));
    w.Frames(1);
    auto* ui = mg::UISystem::Current();
    // Looks the rectangle up anew on each call, since the line moves during the test.
    auto lowest = [&] { return ui->ScreenRect(*w.Find("Canvas/Captions/Line0")); };
    // Plays a sound 4 m ahead and gives the view two frames to place its lines. The ASSERT leaves
    // only this lambda, not the test that calls it.
    auto heard = [&] {
        auto* steps = w.Find("Steps")->GetComponent<mg::AudioSource>();
        w.Find("Steps")->transform().SetPosition({0.f, 0.f, 4.f});
        steps->PlayOneShot(steps->clip);
        w.Frames(2);
        ASSERT_EQ(view->Showing(), 1);
    };

    heard();
    const mg::Rect alone = lowest();
    // Aside spans 25 to 175 units from the left edge, while the 600-wide lines at the middle of a
    // 1280-wide canvas span 340 to 940, so they never meet.
    EXPECT_EQ(view->Lift(), 0.f) << "the bubble aside is not across the lines";

    w.Find("Canvas/Bubble")->SetActive(true);
    // The bubble spans 50 to 350 units right of the middle, which crosses the lines' -300 to 300.
    heard();
    // The bubble reaches 150 units up; the lowest line stood from 80 to 120.
    EXPECT_FLOAT_EQ(view->Lift(), 80.f);
    // With the gap of 10 the lowest line must start at 150 + 10 = 160; it stood at 80, hence the
    // lift of 80. Screen y grows upwards, so y plus height is the bubble's top.
    const mg::Rect bubble = ui->ScreenRect(*w.Find("Canvas/Bubble"));
    EXPECT_GE(lowest().y, bubble.y + bubble.height) << "the line stands clear above the bubble";

    w.Find("Canvas/Bubble")->SetActive(false);
    heard();
    EXPECT_EQ(view->Lift(), 0.f);
    EXPECT_FLOAT_EQ(lowest().y, alone.y) << "back where it stands without one";
}
