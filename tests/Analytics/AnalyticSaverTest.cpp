/*
 * Checks the analytics calls against the exact events they must send. A catalogue pairs each call
 * with its expected event, and two tests walk it, one over the events held in memory and one over
 * the log file. The other tests pin the pieces those events are built from: names, numbers,
 * killers, timers and durations. The client and the helper service hold static state, so the
 * fixture resets both around each test.
 */
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "Analytics/AnalyticHelperService.h"
#include "Analytics/AnalyticSaver.h"
#include "Platform/AnalyticsClient/AnalyticsClient.h"
#include "Platform/Files/Files.h"

namespace {
using Event = mg::AnalyticsEvent;
using Status = Event::ProgressionStatus;
using Flow = Event::ResourceFlow;

// Builds the expected event of the design kind. Without a value the field stays an empty optional,
// which is not the same as a value of zero.
Event Design(std::string id, std::optional<float> value = std::nullopt) {
    Event e;
    e.kind = Event::Kind::Design;
    e.eventId = std::move(id);
    e.value = value;
    return e;
}
// The parts go from the outermost to the innermost: difficulty, chapter, quest. A start event is
// expected without a score, while a level completed in zero seconds is expected with the score 0.
Event Progression(Status status, std::vector<std::string> parts, std::optional<int> score = std::nullopt) {
    Event e;
    e.kind = Event::Kind::Progression;
    e.status = status;
    e.progression = std::move(parts);
    e.score = score;
    return e;
}
// The currency is fixed, as the catalogue knows just one. The amount stays positive in both
// directions; the flow tells spending from receiving.
Event Resource(Flow flow, float amount, std::string itemType, std::string itemId) {
    Event e;
    e.kind = Event::Kind::Resource;
    e.flow = flow;
    e.currency = "FearWard";
    e.amount = amount;
    e.itemType = std::move(itemType);
    e.itemId = std::move(itemId);
    return e;
}

// Holds the call unmade, so that a test can clear the sent events first and choose when to send.
struct Case {
    std::function<void()> send;
    Event expected;
};

// Every operation once, with the texts the service must receive.
std::vector<Case> Catalogue() {
    using S = AnalyticSaver;
    // The order matters to the log test, which matches line n of the file with entry n. The
    // expected texts are written out in full rather than built by the code under test, so a
    // changed prefix or separator shows up as a difference.
    return {
        {[] { S::SetClickOnMainMenuEvent("PlayButton"); }, Design("TapButton:MainMenu:PlayButton")},
        {[] { S::SetSettingsSetLanguageEvent(S::LanguageText(false)); },
         Design("SettingsSet:Language:Russian")},
        {[] { S::SetSettingsSetMusicEvent(S::OnOffText(true)); }, Design("SettingsSet:Music:On")},
        {[] { S::SetSettingsSetVibrationEvent(S::OnOffText(false)); }, Design("SettingsSet:Vibration:Off")},
        {[] { S::SetSettingsSetSoundEvent("On"); }, Design("SettingsSet:Sounds:On")},
        {[] { S::SetSettingsSetBrightnessEvent(0.35f); }, Design("SettingsSet:Brightness", 0.35f)},
        {[] { S::SetSettingsSetSensitivityEvent(1.5f); }, Design("SettingsSet:Sensitivity", 1.5f)},
        {[] { S::SetClickOnGameIconEvent(""); }, Design("TapIcon:GameWindow:")},
        {[] { S::SetActivateEntityEvent("PickUp Lamp"); }, Design("ActivateEntity:GameWindow:PickUp Lamp")},
        {[] { S::SetActivateEntitySuccessEvent("Involve entity Office door"); },
         Design("ActivateEntitySuccess:GameWindow:Involve entity Office door")},
        {[] { S::SetLaunchGameEvent("First"); }, Design("LaunchGame:Game:First")},
        {[] { S::SetTimeCompleteQuestEvent("1", "0", "03", 42); },
         Design("TimeComplete:Difficulty1:Chapter0:Quest03", 42.f)},
        {[] { S::SetQuestDifficultyStartEvent("0", "2", "01"); },
         Design("DifficultyStart:Difficulty0:Chapter2:Quest01")},
        {[] { S::SetQuestDifficultyFinishEvent("2", "4", "09"); },
         Design("DifficultyFinish:Difficulty2:Chapter4:Quest09")},
        {[] { S::SetEnemyCaughtEvent("Normal", "One", "02", "Maulgrim take out bed", 75); },
         Design("EnemyCaught:DifficultyNormal:ChapterOne:Quest02:Maulgrim take out bed", 75.f)},
        {[] { S::SetStartDifficultyLevelEvent("1", "3", "05"); },
         Progression(Status::Start, {"Difficulty1", "Chapter3", "Quest05"})},
        {[] { S::SetCompletedDifficultyLevelEvent("1", "3", "06", 0); },
         Progression(Status::Complete, {"Difficulty1", "Chapter3", "Quest06"}, 0)},
        {[] { S::SetFailDifficultyLevelEvent("Insane", "Five", "11", 600); },
         Progression(Status::Fail, {"DifficultyInsane", "ChapterFive", "Quest11"}, 600)},
        {[] { S::SetStartGhostModeEvent("0", "01"); },
         Progression(Status::Start, {"Difficulty_GhostModeLevel", "Chapter0", "Quest01"})},
        {[] { S::SetCompletedGhostModeEvent("1", "04", 9); },
         Progression(Status::Complete, {"Difficulty_GhostModeLevel", "Chapter1", "Quest04"}, 9)},
        {[] { S::SetFailGhostModeEvent("Three", "02", 31); },
         Progression(Status::Fail, {"Difficulty_GhostModeLevel", "ChapterThree", "Quest02"}, 31)},
        {[] { S::SetSpendingFearWardsEvent(); }, Resource(Flow::Sink, 1.f, "MainGame", "Use")},
        {[] { S::SetReceivedFearWardsEvent(2, S::RewardTimerId(FearWardRewardType::Aegis)); },
         Resource(Flow::Source, 2.f, "Timer02", "Take")},
        {[] { S::SetReceivedFearWardsEvent(1, ""); }, Resource(Flow::Source, 1.f, "", "Take")},
        {[] { S::SetRewardChapterCompleteFearWardsEvent(1); },
         Resource(Flow::Source, 1.f, "ChapterComplete", "Gain")},
    };
}

// Gives each test empty static state before it starts and leaves none behind for the next one.
struct Analytics : ::testing::Test {
    void SetUp() override {
        mg::AnalyticsClient::ResetForTests();
        // The log is a file and outlives the process. Lines left from an earlier run would shift
        // the match between lines and catalogue entries.
        mg::Files::RemoveFile(mg::AnalyticsClient::LogPath());
        AnalyticHelperService::ResetForTests();
    }
    void TearDown() override {
        // This also drops the clock and the start times a test has set, so they can't leak into
        // another test.
        AnalyticHelperService::ResetForTests();
        mg::AnalyticsClient::ResetForTests();
    }
    static const std::vector<Event>& Sent() { return mg::AnalyticsClient::SentEvents(); }
};
}  // namespace

TEST_F(Analytics, EveryOperationSendsItsCatalogueText) {
    for (auto& c : Catalogue()) {
        // Cleared before each call, so index 0 is the event of this entry and not of the one
        // before.
        mg::AnalyticsClient::ClearSentEvents();
        c.send();
        // Stops the test before the index below is used on an empty list, and catches a call that
        // sends twice.
        ASSERT_EQ(Sent().size(), 1u) << c.expected.ToJson();
        EXPECT_EQ(Sent()[0], c.expected) << "sent " << Sent()[0].ToJson() << "\nwant " << c.expected.ToJson();
    }
}

// Sends the whole catalogue in one go, then reads the file back and turns each line into an event
// again. This covers both the writing and the parsing of the format.
TEST_F(Analytics, TheLogHoldsOneJsonObjectPerLineMatchingTheCatalogue) {
    auto catalogue = Catalogue();
    for (auto& c : catalogue)
        c.send();
    auto log = mg::Files::ReadFile(mg::AnalyticsClient::LogPath());
    ASSERT_TRUE(log);
    std::istringstream lines(*log);
    std::size_t n = 0;
    for (std::string line; std::getline(lines, line); ++n) {
        // Guards the index into the catalogue below when the log has more lines than were sent.
        ASSERT_LT(n, catalogue.size()) << "extra line " << line;
        // With exceptions switched off a broken line gives a discarded value, which is not an
        // object, so the next check fails and prints the line.
        auto json = nlohmann::json::parse(line, nullptr, false);
        ASSERT_TRUE(json.is_object()) << line;
        auto event = Event::FromJson(json);
        ASSERT_TRUE(event) << line;
        EXPECT_EQ(*event, catalogue[n].expected) << line;
    }
    // The loop is content with a log that ends early; this count catches the missing lines.
    EXPECT_EQ(n, catalogue.size());
}

// Follows one death through both of its events, which measure from different starts: the failed
// level from the quest's start, the catch from the chapter's.
TEST_F(Analytics, DeathByTheStatueInChapterTwoAtHard) {
    using Clock = AnalyticHelperService::Clock;
    // A fixed instant, so the result does not depend on when the test runs.
    auto chapterStart = Clock::time_point{} + std::chrono::hours(500000);
    AnalyticHelperService::SetStartTimeChapter(chapterStart);
    AnalyticHelperService::SetQuestInfo("04", chapterStart + std::chrono::seconds(100));
    // Now is 130.9 s after the chapter's start and 30.9 s after the quest's, which began at 100 s.
    // Cut to whole seconds these give 130 and 30, where rounding would give 131 and 31.
    AnalyticHelperService::SetNowForTests(chapterStart + std::chrono::milliseconds(130900));

    // What the player's death reports, by names.
    std::string d = AnalyticSaver::DifficultyName(GameQuality::Hard);
    std::string c = AnalyticSaver::ChapterName(ChapterNumber::Two);
    const std::string& q = AnalyticHelperService::CurrentQuestId();
    AnalyticSaver::SetFailDifficultyLevelEvent(d, c, q, AnalyticHelperService::SecondsSinceQuestStart());
    AnalyticSaver::SetEnemyCaughtEvent(d, c, q, AnalyticSaver::KillerId(DeathType::FearStatue),
                                       AnalyticHelperService::SecondsSinceChapterStart());

    ASSERT_EQ(Sent().size(), 2u);
    EXPECT_EQ(Sent()[0], Progression(Status::Fail, {"DifficultyHard", "ChapterTwo", "Quest04"}, 30));
    // The killer is sent under its analytics name, which differs from the enumerator FearStatue.
    EXPECT_EQ(Sent()[1], Design("EnemyCaught:DifficultyHard:ChapterTwo:Quest04:Pazuzu", 130.f));
}

// These steps count from zero, so chapter Three is written as Chapter2 and Hard as Difficulty1.
// The death events above use names for the same two values, and the two forms must not be mixed
// up.
TEST_F(Analytics, ChapterStepsWriteDifficultyAndChapterAsNumbers) {
    const std::tuple<GameQuality, ChapterNumber, const char*> cases[] = {
        {GameQuality::Normal, ChapterNumber::One, "TimeComplete:Difficulty0:Chapter0:Quest01"},
        {GameQuality::Hard, ChapterNumber::Three, "TimeComplete:Difficulty1:Chapter2:Quest01"},
        {GameQuality::Insane, ChapterNumber::Five, "TimeComplete:Difficulty2:Chapter4:Quest01"},
    };
    for (auto [quality, chapter, text] : cases) {
        mg::AnalyticsClient::ClearSentEvents();
        AnalyticSaver::SetTimeCompleteQuestEvent(AnalyticSaver::DifficultyNumber(quality),
                                                 AnalyticSaver::ChapterNumberText(chapter), "01", 5);
        ASSERT_EQ(Sent().size(), 1u);
        EXPECT_EQ(Sent()[0].eventId, text);
    }
}

// The negative case tells cutting from rounding down: -1.5 s must give -1, not -2. Thirty hours
// must give 30 * 3600 = 108000, so whole days are not dropped from the span.
TEST_F(Analytics, DurationsAreWholeSecondsCutTowardZero) {
    using namespace std::chrono;
    auto t0 = AnalyticHelperService::Clock::time_point{} + hours(400000);
    const std::pair<milliseconds, int> cases[] = {{milliseconds(0), 0},      {milliseconds(999), 0},
                                                  {milliseconds(59900), 59}, {milliseconds(60000), 60},
                                                  {milliseconds(-1500), -1}, {hours(30), 108000}};
    for (auto [span, seconds] : cases)
        EXPECT_EQ(AnalyticHelperService::GetConvertedDateTimeToSeconds(t0, t0 + span), seconds)
            << span.count();
}

// Pins the texts that do not follow from the enumerators, such as the two hiding places the
// Maulgrim takes the player out of, next to a chapter and a difficulty that keep their
// enumerator's spelling.
TEST_F(Analytics, KillerNamesAndRewardTimers) {
    EXPECT_EQ(AnalyticSaver::KillerId(DeathType::Maulgrim), "Maulgrim");
    EXPECT_EQ(AnalyticSaver::KillerId(DeathType::FearStatue), "Pazuzu");
    EXPECT_EQ(AnalyticSaver::KillerId(DeathType::Maulgrim_Bed), "Maulgrim take out bed");
    EXPECT_EQ(AnalyticSaver::KillerId(DeathType::Maulgrim_Locker), "Maulgrim take out cupboard");
    EXPECT_EQ(AnalyticSaver::RewardTimerId(FearWardRewardType::Hope), "Timer01");
    EXPECT_EQ(AnalyticSaver::RewardTimerId(FearWardRewardType::Immortal), "Timer04");
    EXPECT_EQ(AnalyticSaver::ChapterName(ChapterNumber::Fourth), "Fourth");
    EXPECT_EQ(AnalyticSaver::DifficultyName(GameQuality::Insane), "Insane");
}
