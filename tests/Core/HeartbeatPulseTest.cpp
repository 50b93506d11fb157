#include <gtest/gtest.h>

#include <vector>

#include "Core/EnemyBehaviourController.h"
#include "Core/HeartbeatPulse.h"
#include "Core/TouchWarningSetting.h"
#include "Core/VibrateController.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Time.h"
#include "Platform/Core/Transform.h"
#include "Platform/Device/Device.h"
#include "Platform/Preferences/Preferences.h"
#include "Support/MemoryPreferences.h"
#include "Support/ServiceStandIns.h"
#include "Support/TestWorld.h"

namespace {

// One vibration call as the device handler received it.
struct Buzz {
    float seconds;
    float strength;
};

// The player with its pulse at the origin and a stand-in hunter somewhere down +Z.
class HeartbeatPulseTest : public ::testing::Test {
protected:
    HeartbeatPulseTest() {
        mg::Time::SetTimeScale(1.f);
        w.Load("Empty", mg::Json::parse(R"({"objects":[]})"));
        w.engine().CreateGameObject("Player")->AddComponent<HeartbeatPulse>();
        enemy = &mgtest::AddStandIn<mgtest::StandInEnemy>(w.engine(), "Enemy");
        mg::Device::SetVibrationHandler([this](float s, float k) { buzzes.push_back({s, k}); });
    }
    ~HeartbeatPulseTest() override { mg::Device::SetVibrationHandler(nullptr); }

    // With the player at the origin, the Z position is the distance itself.
    void Hunt(float distance) {
        enemy->transform().SetPosition({0.f, 0.f, distance});
        enemy->detects = true;
    }
    /// Beats (first thumps) felt over `seconds`; the softer second thumps are not counted.
    int Beats(float seconds) {
        buzzes.clear();
        w.Seconds(seconds);
        int n = 0;
        // First thumps are told by their length alone, by exact comparison, so kBeatSeconds must
        // reach the handler unchanged and differ from kDubSeconds.
        for (const Buzz& b : buzzes)
            n += b.seconds == HeartbeatPulse::kBeatSeconds ? 1 : 0;
        return n;
    }

    // Declared before the world, so the preferences are there before the engine starts and outlive
    // it.
    mgtest::MemoryPreferences prefs;
    mgtest::TestWorld w;
    mgtest::StandInEnemy* enemy = nullptr;
    std::vector<Buzz> buzzes;
};

}  // namespace

TEST_F(HeartbeatPulseTest, TheBeatQuickensAndStrengthensAsTheHunterCloses) {
    struct Case {
        float distance;
        float interval;  // seconds from beat to beat
    };
    // The interval grows evenly from 0.35 at distance 2 to 1.2 at 20 and is held at those ends
    // beyond them. Distance 11 is halfway, so it gives (0.35 + 1.2) / 2 = 0.775.
    const Case cases[] = {{1.f, 0.35f}, {2.f, 0.35f}, {11.f, 0.775f}, {20.f, 1.2f}, {40.f, 1.2f}};
    const float seconds = 12.f;
    // Both start above any value the first case can give, so that case passes the comparisons and
    // sets the real limits.
    int previous = 1 << 30;
    float previousStrength = 2.f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distance);
        EXPECT_NEAR(HeartbeatPulse::Interval(c.distance), c.interval, 1e-4f);
        // A frame without detection ends the previous hunt, so the next one starts with a beat at
        // once and not partway through an old interval.
        enemy->detects = false;
        w.Frames(1);
        Hunt(c.distance);
        const int beats = Beats(seconds);
        // One beat when the hunt starts, then one an interval (give or take a frame's rounding).
        EXPECT_NEAR(beats, 1 + static_cast<int>(seconds / c.interval), 1);
        // Equal counts are allowed because distances 1 and 2 share an interval, as do 20 and 40.
        EXPECT_LE(beats, previous);
        previous = beats;
        ASSERT_FALSE(buzzes.empty());
        EXPECT_LE(buzzes.front().strength, previousStrength);
        previousStrength = buzzes.front().strength;
    }
    // The loop would also accept a strength that never changed; this comparison rules that out.
    EXPECT_GT(HeartbeatPulse::Strength(2.f), HeartbeatPulse::Strength(20.f));
}

TEST_F(HeartbeatPulseTest, EachBeatIsAStrongThumpThenASofterShorterOne) {
    Hunt(5.f);
    w.Frames(1);
    // The wait has to cover the second thump but end before the next beat. At distance 5 the
    // interval is 0.35 + 3/18 * 0.85, about 0.49 s.
    w.Seconds(HeartbeatPulse::kDubDelay + 0.05f);
    ASSERT_EQ(buzzes.size(), 2u);
    EXPECT_EQ(buzzes[0].seconds, HeartbeatPulse::kBeatSeconds);
    EXPECT_EQ(buzzes[1].seconds, HeartbeatPulse::kDubSeconds);
    EXPECT_LT(buzzes[1].strength, buzzes[0].strength);
}

TEST_F(HeartbeatPulseTest, NothingIsFeltUnlessTheMaulgrimHuntsThePlayerWithWarningsAndVibrationOn) {
    struct Case {
        const char* what;
        bool hunts;
        bool ghost;
        bool vibration;
        bool warnings;
        bool felt;
    };
    // The first row has everything in place and is felt. The others each change one condition, so
    // a silent result points to that condition.
    const Case cases[] = {
        {"hunting", true, false, true, true, true},
        {"only patrolling near by", false, false, true, true, false},
        {"in Ghost mode", true, true, true, true, false},
        {"vibration off", true, false, false, true, false},
        {"warnings by touch off", true, false, true, false, false},
    };
    auto* mode = w.engine().CreateGameObject("Mode")->AddComponent<EnemyBehaviourController>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        mode->CurrentState = c.ghost ? MaulgrimBehaviourEnum::Ghost : MaulgrimBehaviourEnum::Normal;
        VibrateController::SetVibrateEnable(c.vibration);
        TouchWarningSetting::SetEnabled(c.warnings);
        enemy->detects = false;
        w.Frames(1);
        Hunt(3.f);
        // Hunt turned detection on; the case's own value replaces it before a frame has run, so a
        // patrolling enemy stands just as near.
        enemy->detects = c.hunts;
        EXPECT_EQ(Beats(3.f) > 0, c.felt);
    }
}

TEST_F(HeartbeatPulseTest, BothSwitchesStartOnAndTheWarningsNeedTheVibration) {
    EXPECT_TRUE(TouchWarningSetting::Enabled());
    EXPECT_TRUE(TouchWarningSetting::Active());
    // Enabled reports the player's own choice and keeps it; Active also asks whether vibration is
    // on at all.
    VibrateController::SetVibrateEnable(false);
    EXPECT_TRUE(TouchWarningSetting::Enabled());
    EXPECT_FALSE(TouchWarningSetting::Active());
    TouchWarningSetting::SetEnabled(false);
    EXPECT_EQ(mg::Preferences::GetString(TouchWarningSetting::kKey), "OFF");
}

TEST(HeartbeatPulseInTheGame, ThePlayerCarriesItAndFeelsAHunt) {
    mgtest::MemoryPreferences prefs;
    mgtest::TestWorld w;
    // The floor box is 0.1 thick and centred at -0.05, so its top lies at height 0 and keeps the
    // player from falling away from the enemy.
    w.Load("Hall", mg::Json::parse(R"({"objects":[
        {"name":"Floor","position":[0,-0.05,0],"components":[{"type":"BoxCollider","size":[10,0.1,10]}]},
        {"template":"Player","position":[0,1.2,0]}]})"));
    ASSERT_NE(w.Find("Player")->GetComponent<HeartbeatPulse>(), nullptr);
    auto& enemy = mgtest::AddStandIn<mgtest::StandInEnemy>(w.engine(), "Enemy");
    enemy.transform().SetPosition({0.f, 0.f, 4.f});
    // The count belongs to the device and may already hold earlier vibrations, so the checks
    // compare against this starting value.
    const int before = mg::Device::vibrationCount();
    w.Seconds(2.f);
    EXPECT_EQ(mg::Device::vibrationCount(), before) << "patrolling near by";
    enemy.detects = true;
    w.Seconds(2.f);
    // Near distance 4 the interval is about 0.44 s, which makes roughly five beats of two thumps
    // in two seconds, well over the limit.
    EXPECT_GT(mg::Device::vibrationCount(), before + 4);
}
