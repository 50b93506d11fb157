/*
 * Plays the main menu's story window at a fixed frame step and checks the clip chosen for the
 * language, the moment it ends, skipping, muting and the stored watched mark. StoryMenu loads a
 * small menu scene and counts the frames it runs and the calls of the end callback, so a test can
 * turn an end into seconds. Expected lengths are probed from the clips themselves, so a recut clip
 * needs no new numbers here. Only the picture test decodes video; the others run on the headless
 * clock.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Core/Localization.h"
#include "Platform/Audio/AudioMixer.h"
#include "Platform/Audio/AudioSource.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Time.h"
#include "Platform/Files/Files.h"
#include "Platform/Preferences/Preferences.h"
#include "Platform/UI/UISystem.h"
#include "Platform/Video/FFmpegVideoSystem.h"
#include "Platform/Video/VideoPlayer.h"
#include "Platform/Video/VideoProbe.h"
#include "QuestSystems/StoryController.h"
#include "Support/MemoryPreferences.h"
#include "Support/TestWorld.h"

namespace {

// Each counted frame moves time by this step, so 180 frames are three seconds.
constexpr float kStoryControllerFrame = 1.f / 60.f;

// A clip that cannot be probed is reported and counts as 0 seconds. The check is not fatal because
// a fatal one cannot be used in a function that returns a value.
double ClipLength(const std::string& clip) {
    auto length = mg::VideoProbe::Duration(mg::Files::ContentPath() / clip, nullptr);
    EXPECT_TRUE(length.has_value()) << clip;
    return length.value_or(0.0);
}

/// The main menu with its story window from the shared template; `decode` puts the desktop's
/// decoder in place of the headless clock, so pictures can be looked at without a window.
struct StoryMenu {
    // Declared before the world, so the preferences exist when the scene wakes and are destroyed
    // after it.
    mgtest::MemoryPreferences prefs;
    mgtest::TestWorld w;
    StoryController* story = nullptr;
    // Adds up over all plays of this menu, so a second play that ends brings it to 2.
    int ended = 0;
    // Holds the frame of the latest end, or -1 while no story has ended.
    int endedAtFrame = -1;
    int frame = 0;

    explicit StoryMenu(bool english, bool decode = false) {
        // Replaced before the scene loads, so the story's video player works with the decoder from
        // its first frame.
        if (decode) w.engine().AddSystem<mg::VideoSystem>(std::make_unique<mg::FFmpegVideoSystem>());
        Localization::Instance()->ChangeLanguage(english);
        // "Menu" is a bare object in place of the menu's screen: the tests only watch whether the
        // story switches it off and on again.
        w.Load("SC_MainMenu", mg::Json::parse(R"({"objects":[
            {"name": "Menu"},
            {"template": "Story", "components": [{"type": "StoryController", "_mainMenuUIController": "Menu"}]}
        ]})"));
        // Run on the world directly, so this frame is not counted in `frame`.
        w.Frames(1);
        mg::Time::SetTimeScale(1.f);
        story = w.Find("Story")->GetComponent<StoryController>();
    }
    void Play() {
        // The callback holds a pointer to this object, so a StoryMenu must stay where it is while
        // a story plays.
        story->PlayStory([this] {
            ++ended;
            endedAtFrame = frame;
        });
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            // Counted before the world runs, so an end that comes during the third frame is stored
            // as 3.
            ++frame;
            w.Frames(1, kStoryControllerFrame);
        }
    }
    bool Active(const char* path) { return w.Find(path)->activeInHierarchy(); }
    mg::VideoPlayer& video() { return *w.Find("Story/Panel/Video")->GetComponent<mg::VideoPlayer>(); }
    mg::AudioSource& source() { return *w.Find("Story")->GetComponent<mg::AudioSource>(); }
    // Null on the headless clock, where the cast fails, and also when the decoder has no frame for
    // this player.
    const mg::VideoFrame* Picture() {
        auto* decoder = dynamic_cast<mg::FFmpegVideoSystem*>(mg::VideoSystem::Current());
        return decoder ? decoder->FrameOf(video()) : nullptr;
    }
};

// Mean absolute difference of the two pictures' rows in [from, to), per colour channel.
double RowsDifference(const mg::VideoFrame& a, const mg::VideoFrame& b, int from, int to) {
    double sum = 0;
    std::size_t n = 0;
    for (int y = from; y < to; ++y)
        for (int x = 0; x < a.width; ++x)
            for (int c = 0; c < 3; ++c) {
                // Four bytes per pixel, of which the fourth is left out. At a width of 480, the
                // second channel of the pixel at x 2, y 1 is at (480 + 2) * 4 + 1 = 1929.
                std::size_t i = (static_cast<std::size_t>(y) * a.width + x) * 4 + c;
                sum += std::abs(int(a.rgba[i]) - int(b.rgba[i]));
                ++n;
            }
    return sum / double(n);
}

// The mean over three channels of all pixels, leaving out each fourth byte. A picture of 480 by
// 270 has 518400 bytes, so the sum is divided by 518400 / 4 * 3 = 388800.
double Brightness(const mg::VideoFrame& f) {
    double sum = 0;
    for (std::size_t i = 0; i < f.rgba.size(); i += 4)
        sum += f.rgba[i] + f.rgba[i + 1] + f.rgba[i + 2];
    return sum / double(f.rgba.size() / 4 * 3);
}

TEST(StoryClips, EachLanguageOpensAndShowsTheSamePicturesWithItsOwnWords) {
    std::vector<mg::VideoFrame> pictures;
    // English goes first, and the comparison after the loop relies on that order.
    for (bool english : {true, false}) {
        SCOPED_TRACE(english ? "English" : "Russian");
        StoryMenu menu(english, true);
        menu.Play();
        menu.Frames(180);  // three seconds in: the first picture, its line written under it
        const mg::VideoFrame* f = menu.Picture();
        ASSERT_NE(f, nullptr) << "the clip opened and shows a picture";
        EXPECT_EQ(f->width, 480);
        EXPECT_EQ(f->height, 270);
        EXPECT_GT(Brightness(*f), 2.0) << "dark, but not black";
        EXPECT_LT(Brightness(*f), 60.0) << "not washed out";
        // Its sound goes through the story's source only, never straight past the mixers as well.
        auto* decoder = dynamic_cast<mg::FFmpegVideoSystem*>(mg::VideoSystem::Current());
        // The cast needs no check: a picture was found above, which takes the same decoder.
        EXPECT_FALSE(decoder->SoundStarted(menu.video()));
        EXPECT_TRUE(menu.source().isPlaying());
        // Copied, because the menu and its decoder are gone at the end of this pass.
        pictures.push_back(*f);
    }
    ASSERT_EQ(pictures.size(), 2u);
    const mg::VideoFrame& en = pictures[0];
    const mg::VideoFrame& ru = pictures[1];
    ASSERT_EQ(en.rgba.size(), ru.rgba.size());
    // The caption band at the bottom differs; the picture above it is the same drawing.
    double caption = RowsDifference(en, ru, 200, 260);
    // Rows 180 to 200 belong to neither band, which leaves a gap between the drawing and the
    // caption.
    double above = RowsDifference(en, ru, 0, 180);
    EXPECT_GT(caption, 8.0);
    EXPECT_LT(above, 3.0) << "only the coding noise differs";
    // Stricter than the two limits together: a caption difference of 8.5 and 2.9 above would pass
    // both, but 2.9 * 4 = 11.6 fails here.
    EXPECT_GT(caption, above * 4);
}

struct EndCase {
    bool english;
    const char* clip;
    // Seconds the window stays up after the clip's own length.
    double margin;
};

TEST(Story, PlaysTheLanguagesClipAndEndsAtItsLengthPlusTheLanguagesMargin) {
    const EndCase cases[] = {{true, "videos/story_en.mp4", 1.0}, {false, "videos/story_ru.mp4", 1.5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.clip);
        StoryMenu menu(c.english);
        ASSERT_FALSE(menu.Active("Story/Panel"));
        menu.Play();
        EXPECT_TRUE(menu.story->Playing());
        EXPECT_FALSE(menu.Active("Menu"));
        EXPECT_TRUE(menu.Active("Story/Panel"));
        EXPECT_EQ(menu.video().clip, c.clip);
        EXPECT_TRUE(menu.video().isPlaying());
        // The clip's own sound track plays on the story's source, as long as the picture.
        ASSERT_NE(menu.source().clip, nullptr);
        // The sound track and the picture need not be cut at the very same instant, hence the
        // tenth of a second.
        EXPECT_NEAR(menu.source().clip->length(), ClipLength(c.clip), 0.1);
        EXPECT_TRUE(menu.source().isPlaying());
        EXPECT_FLOAT_EQ(menu.source().volume, 1.f);

        const double end = ClipLength(c.clip) + c.margin;
        // Stops just short of the end, and the four frames further down cross it. For a clip of 10
        // s and a margin of 1 s the end lies at about frame 660: some 658 frames leave the window
        // up, and four more close it even if rounding shifts the end by a frame.
        menu.Frames(static_cast<int>(end / kStoryControllerFrame) - 2);
        EXPECT_EQ(menu.ended, 0) << "still up just before its end";
        EXPECT_FALSE(menu.video().isPlaying()) << "the picture itself is over";
        menu.Frames(4);
        ASSERT_EQ(menu.ended, 1);
        EXPECT_NEAR(menu.endedAtFrame * kStoryControllerFrame, end, 2 * kStoryControllerFrame);
        EXPECT_FALSE(menu.story->Playing());
        EXPECT_TRUE(menu.Active("Menu"));
        EXPECT_FALSE(menu.Active("Story/Panel"));
        EXPECT_FALSE(menu.source().isPlaying());
        // Two more seconds, to show that the callback does not come again.
        menu.Frames(120);
        EXPECT_EQ(menu.ended, 1);
    }
}

TEST(Story, AfterTheLanguageChangesTheSameMenuPlaysTheOtherClipToItsOwnEnd) {
    StoryMenu menu(true);
    menu.Play();
    // Stopping a running story also calls its end callback, which is why the count at the end of
    // this test is 2.
    menu.story->StopStory();
    Localization::Instance()->ChangeLanguage(false);
    menu.Play();
    EXPECT_EQ(menu.video().clip, "videos/story_ru.mp4");
    EXPECT_NEAR(menu.video().length(), ClipLength("videos/story_ru.mp4"), 1e-6);
    EXPECT_NEAR(menu.source().clip->length(), ClipLength("videos/story_ru.mp4"), 0.1);
    // The end is measured from the second start, not from the creation of the menu.
    const int start = menu.frame;
    menu.Frames(static_cast<int>((ClipLength("videos/story_ru.mp4") + 1.5) / kStoryControllerFrame) + 2);
    EXPECT_EQ(menu.ended, 2);
    EXPECT_NEAR((menu.endedAtFrame - start) * kStoryControllerFrame, ClipLength("videos/story_ru.mp4") + 1.5,
                2 * kStoryControllerFrame);
}

TEST(Story, SkippingRunsTheSameEndOnceAndNothingComesAfter) {
    StoryMenu menu(true);
    menu.Play();
    menu.Frames(120);
    ASSERT_TRUE(menu.source().isPlaying());
    ASSERT_NE(mg::UISystem::Current()->PressWidget(*menu.w.Find("Story/Panel/Skip")), nullptr);
    EXPECT_EQ(menu.ended, 1);
    // The end runs inside the press itself: no frame has passed since the 120 played above.
    EXPECT_EQ(menu.endedAtFrame, 120);
    EXPECT_TRUE(menu.Active("Menu"));
    EXPECT_FALSE(menu.Active("Story/Panel"));
    EXPECT_FALSE(menu.video().isPlaying());
    EXPECT_FALSE(menu.source().isPlaying());
    // The pending end was dropped with it.
    menu.Frames(static_cast<int>(ClipLength("videos/story_en.mp4") / kStoryControllerFrame) + 180);
    // The frames just run cover the whole clip and three seconds more, on top of the two already
    // played. That is past the margin of one second, so an end still pending would have come.
    EXPECT_EQ(menu.ended, 1);

    // Closing an idle story (the menu does it when it opens) calls nothing.
    menu.story->StopStory();
    EXPECT_EQ(menu.ended, 1);
    EXPECT_TRUE(menu.Active("Menu"));
}

TEST(Story, MutingTheEffectsGroupSilencesItsSoundAndTheMusicDoesNot) {
    StoryMenu menu(false);
    menu.Play();
    menu.Frames(30);
    mg::AudioSource& source = menu.source();
    ASSERT_NE(source.outputAudioMixerGroup, nullptr);
    EXPECT_EQ(source.outputAudioMixerGroup->audioMixer().path(), "Mixers/Effects");
    EXPECT_FLOAT_EQ(source.EffectiveVolume(), 1.f);

    // Changing a level below affects the source only because Load gives the mixer that the
    // source's group belongs to.
    auto effects = mg::AudioMixer::Load("Mixers/Effects");
    auto music = mg::AudioMixer::Load("Mixers/Music");
    ASSERT_NE(effects, nullptr);
    ASSERT_NE(music, nullptr);
    ASSERT_TRUE(music->SetFloat("MusicVolume", -80.f));
    EXPECT_FLOAT_EQ(source.EffectiveVolume(), 1.f);
    ASSERT_TRUE(effects->SetFloat("SoundsVolume", -80.f));
    // Exactly zero: the lowest level counts as silence, although -80 dB by the formula would still
    // be 0.0001.
    EXPECT_EQ(source.EffectiveVolume(), 0.f);
    EXPECT_TRUE(source.isPlaying()) << "the track runs on, unheard, and is in step when unmuted";
    ASSERT_TRUE(effects->SetFloat("SoundsVolume", -20.f));
    // Decibels turn into a factor by 10^(dB / 20), so -20 dB gives 0.1.
    EXPECT_NEAR(source.EffectiveVolume(), 0.1f, 1e-4f);
}

TEST(Story, StoryWatchedIsWrittenWhenItStartsOnlyWhenAbsent) {
    struct Case {
        bool present;
        int before;
    };
    // The 7 differs from the 0 that a first start writes, so an overwritten value would show.
    for (const Case& c : {Case{false, 0}, Case{true, 7}}) {
        SCOPED_TRACE(c.present);
        StoryMenu menu(true);
        // Written after the menu is built, because the menu brings its own empty preferences, and
        // before Play, which looks for the key.
        if (c.present) mg::Preferences::SetInt(StoryController::kStoryWatchedKey, c.before);
        // The key is spelled out here, so renaming the constant's text, which would orphan stored
        // profiles, fails the test.
        ASSERT_EQ(mg::Preferences::HasKey("StoryWatched"), c.present);
        menu.Play();
        EXPECT_TRUE(mg::Preferences::HasKey("StoryWatched")) << "an interrupted story is not offered again";
        EXPECT_EQ(mg::Preferences::GetInt("StoryWatched"), c.present ? c.before : 0);
    }
}

}  // namespace
