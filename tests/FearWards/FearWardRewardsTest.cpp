/*
 * Checks the rewards that give fear wards: four countdown rewards in the menu's window, and the
 * Hope popup with its wait, its advert and its full purse. Apart from the span text and main menu
 * tests, a test pins the wall clock, opens a Windows profile on a preferences store, seeds stored
 * times if it needs them, and loads the windows. It then moves the clock, steps frames so that the
 * windows catch up, and presses real buttons. The clock and the current store are process-wide, so
 * both helpers undo their setting when destroyed.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "Core/GameServices.h"
#include "Enums/GameEnums.h"
#include "FearWards/FearWardItemView.h"
#include "FearWards/FearWardPopup.h"
#include "FearWards/FearWardPopupController.h"
#include "FearWards/FearWardPopupModel.h"
#include "FearWards/FearWardTime.h"
#include "Platform/Ads/Adverts.h"
#include "Platform/Ads/ManualAdProvider.h"
#include "Platform/AnalyticsClient/AnalyticsClient.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Time.h"
#include "Platform/Core/WallClock.h"
#include "Platform/Preferences/Preferences.h"
#include "Platform/Preferences/PreferencesStore.h"
#include "Platform/SceneData/EnumTraits.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Text.h"
#include "Storage/PlayerData.h"
#include "Support/MenuRun.h"
#include "Support/TempDir.h"
#include "Support/TestWorld.h"

namespace fs = std::filesystem;
using Type = FearWardRewardType;
using Model = FearWardPopupModel;

namespace {

// 2026-12-24 22:00:00 UTC: a whole second, so stored ends read back exactly.
constexpr std::int64_t kNow = 1798149600;
constexpr Type kTypes[] = {Type::Hope, Type::Aegis, Type::DieHard, Type::Immortal};
const std::string kItems = "RewardWindow/Rewards/Window/Items/";

/// The wall clock pinned for one test, and the device clock again after it.
struct PinnedClock {
    explicit PinnedClock(std::int64_t seconds = kNow) { mg::WallClock::SetEpochSecondsForTests(seconds); }
    ~PinnedClock() { mg::WallClock::ResetForTests(); }
    void Move(std::chrono::milliseconds delta) { mg::WallClock::AdvanceForTests(delta); }
};

/// The menu's reward window and the Hope window on one profile; `Restart` is a new run on it.
struct Windows {
    std::unique_ptr<mg::PreferencesStore> store;
    std::unique_ptr<mgtest::TestWorld> world;

    // Only a raw pointer to the store is handed to Preferences, so this object must outlive every
    // use of it. Sent events are cleared because they are shared by the whole process, and an
    // earlier test's reward would otherwise satisfy HasResource.
    explicit Windows(std::unique_ptr<mg::PreferencesStore> s = mg::PreferencesStore::OpenInMemory())
        : store(std::move(s)) {
        mg::Preferences::SetCurrent(store.get());
        mg::AnalyticsClient::ClearSentEvents();
    }
    // The world goes first, while its objects can still reach the preferences. The pointer is then
    // withdrawn before the store member is freed.
    ~Windows() {
        world.reset();
        mg::Preferences::SetCurrent(nullptr);
    }
    // Dropping the old world before building the new one keeps two worlds from existing at once.
    // The store is left alone, so a second call acts as a restart on the same profile. The single
    // frame lets the loaded objects start before a test looks at them.
    void Start() {
        world.reset();
        world = std::make_unique<mgtest::TestWorld>();
        world->Load(
            "Menu",
            mg::Json::parse(R"({"objects":[{"template":"RewardWindow"},{"template":"FearWardWindow"}]})"));
        world->Frames(1);
    }
    Model& model() { return *world->Find("RewardWindow/Rewards")->GetComponent<Model>(); }
    FearWardPopupController& rewards() {
        return *world->Find("RewardWindow/Rewards")->GetComponent<FearWardPopupController>();
    }
    FearWardPopup& hope() { return *world->Find("FearWardWindow/FearWard")->GetComponent<FearWardPopup>(); }
    std::string Item(Type type) { return kItems + std::string(mg::EnumName(type)); }
    bool TakeShown(Type type) { return world->Find(Item(type) + "/Take")->activeInHierarchy(); }
    bool TimerShown(Type type) { return world->Find(Item(type) + "/Timer")->activeInHierarchy(); }
    std::string TimerText(Type type) {
        return world->Find(Item(type) + "/Timer/Time")->GetComponent<mg::Text>()->text;
    }
    // Returns false without pressing when the button cannot be used, so a test can read false as
    // "there was nothing to take".
    bool Take(Type type) {
        auto* button = world->Find(Item(type) + "/Take")->GetComponent<mg::Button>();
        if (!button->IsInteractable()) return false;
        button->Press();
        return true;
    }
    int Wards() { return PlayerData::Instance()->FearWardCount(); }
    bool Shown(const std::string& path) {
        return world->Find("FearWardWindow/FearWard/" + path)->activeInHierarchy();
    }
    mg::Button& HopeButton() {
        return *world->Find("FearWardWindow/FearWard/Panel/Window/Hope")->GetComponent<mg::Button>();
    }
    std::string HopeText(const std::string& path) {
        return world->Find("FearWardWindow/FearWard/Panel/Window/" + path)->GetComponent<mg::Text>()->text;
    }
    // Gives -1 when the stored text is not a plain number, which can never equal an expected end.
    std::int64_t StoredEnd(Type type) {
        return FearWardTime::ParseDigits(mg::Preferences::GetString(Model::StoredKey(type))).value_or(-1);
    }
};

std::int64_t Seconds(Type type) {
    return Model::CountdownSeconds(type);
}

// The amounts are small whole numbers, which a float holds exactly, so comparing with == is sound
// here.
bool HasResource(int amount, const std::string& timerId) {
    for (const auto& e : mg::AnalyticsClient::SentEvents())
        if (e.kind == mg::AnalyticsEvent::Kind::Resource &&
            e.flow == mg::AnalyticsEvent::ResourceFlow::Source && e.currency == "FearWard" &&
            e.amount == static_cast<float>(amount) && e.itemType == timerId && e.itemId == "Take")
            return true;
    return false;
}

bool HasDesign(const std::string& id) {
    for (const auto& e : mg::AnalyticsClient::SentEvents())
        if (e.kind == mg::AnalyticsEvent::Kind::Design && e.eventId == id) return true;
    return false;
}

}  // namespace

// The cut at eight characters falls wherever it falls. 90061000 ms is 1 day, 1 hour, 1 minute and
// 1 second: the long form 1.01:01:01 loses its seconds and ends in a colon. A minus sign takes up
// a place as well, so -1 ms shows only one digit of its seconds.
TEST(FearWardTime, SpanTextIsTheFirstEightCharactersOfTheLongForm) {
    struct Case {
        std::int64_t ms;
        const char* text;
    };
    const Case cases[] = {
        {0, "00:00:00"},        {999, "00:00:00"},       {1000, "00:00:01"},      {86399999, "23:59:59"},
        {86400000, "1.00:00:"}, {90061000, "1.01:01:"},  {864000000, "10.00:00"}, {-1, "-00:00:0"},
        {-3600000, "-01:00:0"}, {-90061000, "-1.01:01"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FearWardTime::SpanText(c.ms), c.text) << c.ms;
}

TEST(FearWardRewards, EachRewardRunsItsFullCycleAndStartsAgainWhenTaken) {
    struct Case {
        Type type;
        int wards;
        const char* timerId;
        const char* justTaken;
    };
    const Case cases[] = {{Type::Hope, 1, "Timer01", "00:14:59"},
                          {Type::Aegis, 2, "Timer02", "00:59:59"},
                          {Type::DieHard, 3, "Timer03", "02:59:59"},
                          {Type::Immortal, 3, "Timer04", "23:59:59"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(mg::EnumName(c.type));
        PinnedClock clock;
        Windows w;
        w.Start();
        w.rewards().Show();
        // A fresh install: every countdown runs, its end stored at once.
        EXPECT_TRUE(w.TimerShown(c.type));
        EXPECT_FALSE(w.TakeShown(c.type));
        EXPECT_EQ(w.StoredEnd(c.type), kNow + Seconds(c.type));

        // One second before the end. For Hope, whose wait is 900 seconds, this is 899 seconds
        // after the start.
        clock.Move(std::chrono::seconds(Seconds(c.type) - 1));
        w.world->Frames(1);
        EXPECT_EQ(w.TimerText(c.type), "00:00:01");
        clock.Move(std::chrono::seconds(1));
        w.world->Frames(1);
        EXPECT_TRUE(w.model().IsTimerWork(c.type)) << "a span of zero is not yet below zero";
        // The countdown ends only once the remaining span is negative, so it takes one more
        // millisecond past the exact end.
        clock.Move(std::chrono::milliseconds(1));
        w.world->Frames(1);
        EXPECT_FALSE(w.model().IsTimerWork(c.type));
        EXPECT_TRUE(w.TakeShown(c.type));
        EXPECT_FALSE(w.TimerShown(c.type));

        ASSERT_TRUE(w.Take(c.type));
        EXPECT_EQ(w.Wards(), c.wards);
        EXPECT_TRUE(HasResource(c.wards, c.timerId));
        EXPECT_TRUE(HasDesign("TapButton:MainMenu:Button" + std::string(mg::EnumName(c.type))));
        EXPECT_TRUE(w.TimerShown(c.type));
        // The reward is taken 1 ms after the first end, yet the new end is exactly two waits after
        // the start, because ends are stored in whole seconds and the millisecond is dropped.
        EXPECT_EQ(w.StoredEnd(c.type), kNow + 2 * Seconds(c.type));
        // The remaining span is now 2 ms short of a full wait. For Hope that is 899998 ms, and
        // since the text drops fractions it reads 00:14:59 rather than 00:15:00.
        clock.Move(std::chrono::milliseconds(1));
        w.world->Frames(1);
        EXPECT_EQ(w.TimerText(c.type), c.justTaken);
        EXPECT_FALSE(w.Take(c.type)) << "a running countdown has no take button";
        EXPECT_EQ(w.Wards(), c.wards);
    }
}

TEST(FearWardRewards, TheWindowIsHiddenUntilShownAndItsQuantitiesAreTheRewards) {
    PinnedClock clock;
    Windows w;
    // An end one second in the past makes Hope ready from the start, so only the hidden window can
    // be what refuses the first press.
    mg::Preferences::SetString(Model::StoredKey(Type::Hope), std::to_string(kNow - 1));
    w.Start();
    EXPECT_FALSE(w.rewards().Shown());
    EXPECT_FALSE(w.Take(Type::Hope)) << "nothing behind a hidden window takes a press";
    w.rewards().Show();
    EXPECT_TRUE(w.Take(Type::Hope));
    // Indexed by the integer value of the reward type, so the order must follow the enum.
    const char* quantities[] = {"1", "2", "3", "3"};
    for (Type type : kTypes)
        EXPECT_EQ(w.world->Find(w.Item(type) + "/Count")->GetComponent<mg::Text>()->text,
                  quantities[static_cast<int>(type)]);
    w.world->Find("RewardWindow/Rewards/Window/Close")->GetComponent<mg::Button>()->Press();
    EXPECT_FALSE(w.rewards().Shown());
}

TEST(FearWardRewards, AnUnreadableStoredEndRestartsThatCountdownWithOneLogLine) {
    // Two dates in different notations, a negative number, one with the letter O in place of
    // zeros, an exponent form, and twenty nines, which do not fit into 64 bits. Only a plain run
    // of digits within range counts as a stored end.
    const char* stored[] = {"25.12.2026 10:00:00", "12/25/2026 10:00:00 AM", "-5", "17981496OO", "1e9",
                            "99999999999999999999"};
    for (const char* text : stored) {
        SCOPED_TRACE(text);
        PinnedClock clock;
        Windows w;
        mg::Preferences::SetString(Model::StoredKey(Type::DieHard), text);
        // Capturing begins before Start because the stored end is read while the window loads. The
        // other three keys are absent, and the single warning shows that a missing end is not
        // reported.
        mg::LogCapture log;
        w.Start();
        EXPECT_EQ(log.Count("die_hard_timer_time"), 1);
        EXPECT_EQ(log.CountLevel(mg::LogLevel::Warning), 1);
        EXPECT_TRUE(w.model().IsDieHardTimerWork());
        EXPECT_EQ(w.StoredEnd(Type::DieHard), kNow + Seconds(Type::DieHard));
    }
}

TEST(FearWardRewards, SettingTheClockBackAnHourNeverShortensAWait) {
    PinnedClock clock;
    Windows w;
    // Hope granted ten minutes before the countdowns started.
    mg::Preferences::SetString(FearWardPopup::kLastHopeAdKey,
                               std::to_string(FearWardPopup::NowTicks() - 600ull * 10000000ull));
    w.Start();
    w.hope().ShowFearWardPopup();
    clock.Move(std::chrono::minutes(2));
    w.world->Frames(1);
    // Indexed by the integer value of the type, so the four types have to number 0 to 3.
    std::int64_t before[4];
    for (Type type : kTypes)
        before[static_cast<int>(type)] = w.model().RemainingMilliseconds(type);
    // Granted 600 seconds before the start and with two minutes gone since, Hope has 180 of its
    // 900 seconds left.
    const float hopeBefore = w.hope().SecondsLeft();
    ASSERT_GT(hopeBefore, 0.f);

    // The menu's Hope countdown had 780 seconds left. Measured plainly against the moved clock it
    // would now have 4380, so the remaining time has to be cut to one wait of 900 seconds without
    // falling below 780.
    clock.Move(-std::chrono::hours(1));
    // The first pass looks at the running world, the second at a new one that knows only what is
    // in the preferences, so the limits must hold for the stored values too.
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run == 0 ? "same run" : "after a restart");
        if (run == 1) {
            w.Start();
            w.hope().ShowFearWardPopup();
        }
        w.world->Frames(1);
        for (Type type : kTypes) {
            EXPECT_TRUE(w.model().IsTimerWork(type)) << mg::EnumName(type);
            EXPECT_GE(w.model().RemainingMilliseconds(type), before[static_cast<int>(type)])
                << mg::EnumName(type);
            EXPECT_LE(w.model().RemainingMilliseconds(type), Seconds(type) * 1000)
                << "never more than one wait";
        }
        EXPECT_FALSE(w.hope().Ready());
        EXPECT_GE(w.hope().SecondsLeft(), hopeBefore);
        EXPECT_LE(w.hope().SecondsLeft(), 900.f);
    }
}

// A real file and a real process are needed here: an in-memory store would vanish with the child.
// What the parent finds afterwards must have reached the file while the reward was being taken.
TEST(FearWardRewards, AKillRightAfterARewardNeitherGivesItAgainNorStopsItsCountdown) {
    for (Type type : kTypes) {
        SCOPED_TRACE(mg::EnumName(type));
        mgtest::TempDir dir;
        const fs::path file = dir.Path() / "preferences.db";
        {
            auto store = mg::PreferencesStore::Open(file);
            for (Type t : kTypes)
                store->SetString(Model::StoredKey(t), std::to_string(kNow - 1));
        }
        // The block above has closed the seeding store, so no open database is carried across the
        // fork. Child and parent each open the file for themselves.
        pid_t child = fork();
        ASSERT_NE(child, -1);
        if (child == 0) {
            // No window destroyed, no quit: the process ends the instant the reward is taken.
            PinnedClock clock;
            Windows w(mg::PreferencesStore::Open(file));
            w.Start();
            w.rewards().Show();
            // Leaving through _exit keeps the child from running the parent's exit handlers or
            // going on with the remaining tests. Code 3 means the reward could not be taken, and
            // code 4 that the signal did not end the process.
            if (!w.Take(type)) _exit(3);
            raise(SIGKILL);
            _exit(4);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child status " << status;

        // A minute after the child's time, so a countdown that was stored has 60 seconds less than
        // its full wait: 840000 ms for Hope. One restarted by this load would show the full
        // 900000.
        PinnedClock clock(kNow + 60);
        Windows w(mg::PreferencesStore::Open(file));
        w.Start();
        w.rewards().Show();
        EXPECT_EQ(w.Wards(), Model::RewardWards(type));
        EXPECT_TRUE(w.model().IsTimerWork(type));
        EXPECT_FALSE(w.Take(type));
        EXPECT_EQ(w.model().RemainingMilliseconds(type), (Seconds(type) - 60) * 1000);
        EXPECT_EQ(w.Wards(), Model::RewardWards(type));
    }
}

namespace {
// For use with Shown, whose paths begin at the popup object. HopeText adds Panel/Window/ itself,
// so it must be given the shorter path.
const std::string kHope = "Panel/Window/";

// Ticks are 100 ns long, 10000 to a millisecond, so a grant 60000 ms ago lies 600000000 ticks
// back. Call it once the clock is pinned and a Windows has made its store current, as it uses
// both.
void GrantedAgo(std::int64_t ms) {
    mg::Preferences::SetString(
        FearWardPopup::kLastHopeAdKey,
        std::to_string(FearWardPopup::NowTicks() - static_cast<std::uint64_t>(ms) * 10000ull));
}
}  // namespace

TEST(FearWardPopup, TheHopeRewardFollowsItsWaitAndThePurse) {
    struct Case {
        int wards;
        std::int64_t grantedMsAgo;  // -1: never granted
        bool ready;
        const char* timer;  // "" when the countdown is hidden
        bool max;
    };
    // Ready depends on the wait alone and the timer on both wait and purse: with three wards and a
    // minute gone, Ready is false and yet no countdown shows. In the rounding case 900000 - 839400
    // leaves 60600 ms, which becomes 61 seconds, or 01:01.
    const Case cases[] = {
        {0, -1, true, "", false},            // a first launch is ready at once
        {0, 900000, false, "00:00", false},  // exactly the wait: not yet
        {0, 900001, true, "", false},        // one millisecond more: ready
        {2, 300000, false, "10:00", false},
        {1, 839400, false, "01:01", false},  // 60.6 s left rounds to a whole second
        {3, 60000, false, "", true},         // a full purse shows no countdown, whatever the time
        {7, -1, true, "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.wards) + " wards, granted " + std::to_string(c.grantedMsAgo) +
                     " ms ago");
        PinnedClock clock;
        Windows w;
        // Written before Start, so the popup finds the grant time already stored, as it would
        // after a restart.
        if (c.grantedMsAgo >= 0) GrantedAgo(c.grantedMsAgo);
        w.Start();
        PlayerData::Instance()->SetFearWardCount(c.wards);
        w.hope().ShowFearWardPopup();
        w.world->Frames(1);
        EXPECT_EQ(w.hope().Ready(), c.ready);
        EXPECT_EQ(w.Shown(kHope + "Timer"), *c.timer != 0);
        if (*c.timer) {
            EXPECT_EQ(w.HopeText("Timer"), c.timer);
        }
        EXPECT_EQ(w.Shown(kHope + "Hope/Max"), c.max);
        // The advert mark and the MAX label share one place: exactly one of them shows.
        EXPECT_EQ(w.Shown(kHope + "Hope/Advert"), !c.max);
        if (c.max) {
            EXPECT_EQ(w.HopeText("Hope/Max"), "MAX");
        }
        EXPECT_EQ(w.HopeText("Hope/Count"), "2");
    }
}

TEST(FearWardPopup, TheHopeRewardWaitsForItsAdvertAndComesOnlyWhenItWasWatched) {
    PinnedClock clock;
    Windows w;
    w.Start();
    auto owned = std::make_unique<mg::ManualAdProvider>();
    // The reference is taken before ownership moves to Adverts, which leaves the owned pointer
    // empty. It lets the test go on steering the provider.
    mg::ManualAdProvider& ads = *owned;
    mg::Adverts::SetCurrent(std::move(owned));

    w.hope().ShowFearWardPopup();
    w.world->Frames(1);
    EXPECT_TRUE(ads.LoadPending());
    EXPECT_TRUE(w.Shown(kHope + "Loading"));
    EXPECT_FALSE(w.HopeButton().IsInteractable());

    ads.FinishLoading();
    w.world->Frames(1);
    EXPECT_FALSE(w.Shown(kHope + "Loading"));
    ASSERT_TRUE(w.HopeButton().IsInteractable());
    w.HopeButton().Press();
    EXPECT_TRUE(ads.Showing());
    // Closing early must give no ward, leave the panel open and start a new load, so that the
    // player can try again.
    ads.CloseEarly();
    EXPECT_EQ(w.Wards(), 0) << "an advert cut short earns nothing";
    EXPECT_TRUE(ads.LoadPending()) << "and the next one is asked for";
    EXPECT_TRUE(w.Shown("Panel"));

    ads.FinishLoading();
    w.world->Frames(1);
    w.HopeButton().Press();
    // Time passes between the press and the end of the advert, so the stored time below can only
    // match if the wait begins when the reward is granted, not when the button is pressed.
    clock.Move(std::chrono::seconds(3));
    ads.FinishWatching();
    EXPECT_EQ(w.Wards(), 2);
    EXPECT_EQ(mg::Preferences::GetString(FearWardPopup::kLastHopeAdKey),
              std::to_string(FearWardPopup::NowTicks()));
    EXPECT_FALSE(w.Shown("Panel"));

    w.hope().ShowFearWardPopup();
    w.world->Frames(1);
    EXPECT_EQ(w.HopeText("Timer"), "15:00");
    EXPECT_FALSE(w.HopeButton().IsInteractable());
}

// No manual advert provider is put in here, and the ward count has already risen when Press
// returns.
TEST(FearWardPopup, OnTheDesktopTheHopeButtonGrantsAtOnceAndAFullPurseOpensTheNote) {
    PinnedClock clock;
    Windows w;
    w.Start();
    w.hope().ShowFearWardPopup();
    w.world->Frames(1);
    ASSERT_TRUE(w.HopeButton().IsInteractable());
    w.HopeButton().Press();
    EXPECT_EQ(w.Wards(), 2);
    EXPECT_FALSE(w.Shown("Panel"));

    PlayerData::Instance()->SetFearWardCount(3);
    // One millisecond over the wait makes Hope ready again, so the full purse is the only thing
    // left to stop the grant. The button still accepts the press, but it opens the note instead of
    // adding wards.
    GrantedAgo(900001);
    w.hope().ShowFearWardPopup();
    w.world->Frames(1);
    w.HopeButton().Press();
    EXPECT_EQ(w.Wards(), 3);
    EXPECT_TRUE(w.Shown("Panel/Popup"));
    w.world->Find("FearWardWindow/FearWard/Panel/Popup/Window/Ok")->GetComponent<mg::Button>()->Press();
    EXPECT_FALSE(w.Shown("Panel/Popup"));
    EXPECT_TRUE(w.Shown("Panel"));
}

TEST(FearWardPopup, OpenedFromTheGameItPausesTheGameUntilItIsHidden) {
    PinnedClock clock;
    Windows w;
    // Start would load the menu's windows, so the world is built by hand with the popup's inGame
    // flag set on the template's child.
    w.world = std::make_unique<mgtest::TestWorld>();
    w.world->Load("Game",
                  mg::Json::parse(R"({"objects":[{"template":"FearWardWindow","children":[{"name":"FearWard",
        "components":[{"type":"FearWardPopup","inGame":true}]}]}]})"));
    w.world->Frames(1);
    PlayerData::Instance()->SetFearWardCount(0);
    GrantedAgo(60000);
    ASSERT_NE(GameServices::FearWard().Get(), nullptr);
    GameServices::FearWard().Get()->ShowFearWardPopup();
    // The pause has to take hold within the call itself, before another frame runs.
    EXPECT_EQ(mg::Time::timeScale(), 0.f);
    w.world->Frames(3);
    // One minute of the fifteen has passed. The countdown text is still filled in while the time
    // scale is zero, so it cannot depend on scaled time.
    EXPECT_EQ(w.HopeText("Timer"), "14:00");
    w.world->Find("FearWardWindow/FearWard/Panel/Window/Cancel")->GetComponent<mg::Button>()->Press();
    EXPECT_EQ(mg::Time::timeScale(), 1.f);
    EXPECT_FALSE(w.Shown("Panel"));
}

TEST(FearWardRewards, TheMenusFearWardButtonOpensTheRewardWindowAndItsCloseButtonShutsIt) {
    mgtest::MenuRun run(mgtest::Seasoned());
    auto* rewards =
        run.Object("SC_MainMenu", "RewardWindow/Rewards")->GetComponent<FearWardPopupController>();
    ASSERT_NE(rewards, nullptr);
    EXPECT_FALSE(rewards->Shown());
    ASSERT_TRUE(run.Press("MainMenu/Screen/FearWard"));
    EXPECT_TRUE(rewards->Shown());
    EXPECT_TRUE(run.Shown("RewardWindow/Rewards/Window/Items/Immortal/Timer"));
    ASSERT_TRUE(run.Press("RewardWindow/Rewards/Window/Close"));
    EXPECT_FALSE(rewards->Shown());
    EXPECT_TRUE(run.Press("MainMenu/Screen/Play")) << "a hidden window lets presses through";
}

TEST(FearWardPopup, AnUnreadableLastHopeTimeRestartsTheWaitWithOneLogLine) {
    for (const char* text : {"25.12.2026 10:00:00", "-1", "abc"}) {
        SCOPED_TRACE(text);
        PinnedClock clock;
        Windows w;
        mg::Preferences::SetString(FearWardPopup::kLastHopeAdKey, text);
        w.Start();
        // Placed after Start because the stored time is read when the popup is shown. The extra
        // frame adds no second warning, since the bad text has by then been replaced with the
        // current time, which also begins a full wait.
        mg::LogCapture log;
        w.hope().ShowFearWardPopup();
        w.world->Frames(1);
        EXPECT_EQ(log.CountLevel(mg::LogLevel::Warning), 1);
        EXPECT_FALSE(w.hope().Ready());
        EXPECT_EQ(w.HopeText("Timer"), "15:00");
        EXPECT_EQ(mg::Preferences::GetString(FearWardPopup::kLastHopeAdKey),
                  std::to_string(FearWardPopup::NowTicks()));
    }
}
