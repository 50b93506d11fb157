/*
 * Plays house sounds in a small loaded scene and checks which captions they publish. The fixture
 * loads the hall, steps one frame and clears the shared caption feed, so a test reads only the
 * captions it caused. Heard empties the feed as it reads, which makes a later check cover just the
 * time since the previous one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Core/CaptionFeed.h"
#include "Core/CaptionSetting.h"
#include "Enemy/GhostSceneController.h"
#include "Platform/Audio/AudioSource.h"
#include "Platform/Core/GameObject.h"
#include "Support/MemoryPreferences.h"
#include "Support/TestWorld.h"

namespace {

// The apparition and the fear statue as the house places them.
class HouseSoundCaptions : public ::testing::Test {
protected:
    HouseSoundCaptions() {
        w.Load("Hall", mg::Json::parse(R"({"objects":[
            {"template":"GhostScene","name":"Ghosts","position":[4,0,0]},
            {"template":"FearZone","name":"Statue","position":[0,0,10]}]})"));
        w.Frames(1);
        CaptionFeed::Clear();
    }
    std::vector<std::string> Heard() {
        std::vector<std::string> heard;
        for (const HeardSound& s : CaptionFeed::Take())
            heard.push_back(s.text.EngText());
        return heard;
    }

    mgtest::MemoryPreferences prefs;
    mgtest::TestWorld w;
};

}  // namespace

TEST_F(HouseSoundCaptions, AnApparitionIsCaptionedWhenItsSceneStarts) {
    w.Find("Ghosts")->GetComponent<GhostSceneController>()->Play();
    w.Frames(1);
    EXPECT_EQ(Heard(), std::vector<std::string>{"Ghostly voices"});
}

TEST_F(HouseSoundCaptions, TheFearZonesWhispersAreCaptionedForAsLongAsTheyLast) {
    auto* whispers = w.Find("Statue")->GetComponent<mg::AudioSource>();
    whispers->Play();
    w.Frames(1);
    EXPECT_EQ(Heard(), std::vector<std::string>{"Whispers close around you"});
    // The loop goes on: its caption is told again every two seconds, so it stays up.
    w.Seconds(4.1f);
    // The first caption was already taken, so 4.1 seconds leave room for the repeats at about 2
    // and 4 seconds: two.
    EXPECT_EQ(Heard().size(), 2u);
    whispers->Stop();
    w.Seconds(4.f);
    EXPECT_TRUE(Heard().empty());
    CaptionSetting::SetEnabled(false);
    whispers->Play();
    // Longer than the two-second repeat, so neither an opening caption nor a repeat could go
    // unnoticed.
    w.Seconds(3.f);
    EXPECT_TRUE(Heard().empty()) << "captions off";
}
