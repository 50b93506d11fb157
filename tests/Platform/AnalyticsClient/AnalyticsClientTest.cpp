/*
 * Checks the analytics client through what it leaves behind: the log file, the in-memory list of
 * sent events and the calls to its listeners. The client is used through static methods and keeps
 * its state between tests, so the fixture resets it and deletes the old log before a test, then
 * resets it again afterwards. An event must be in the log by the time listeners hear of it, and
 * the tests read that log back as one JSON value per line. The later tests push at the edges: the
 * size cap, bytes that are not UTF-8, malformed objects, unusable log files and a clock that runs
 * backwards.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <sstream>
#include <string>
#include <vector>

#include "Platform/AnalyticsClient/AnalyticsClient.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/WallClock.h"
#include "Platform/Files/Files.h"
#include "Support/BadFile.h"

namespace {
struct AnalyticsClientTest : ::testing::Test {
    void SetUp() override {
        mg::AnalyticsClient::ResetForTests();
        // A log left by an earlier run would add its lines to the counts below, so it goes before
        // the test sends anything.
        mg::Files::RemoveFile(mg::AnalyticsClient::LogPath());
    }
    void TearDown() override { mg::AnalyticsClient::ResetForTests(); }

    // Parses the log as it stands on disk, one entry per line. A missing file gives an empty list,
    // and a line that is not valid JSON becomes a discarded value instead of an exception, so
    // callers check is_object() before they use an entry.
    static std::vector<nlohmann::json> LogLines() {
        std::vector<nlohmann::json> out;
        auto text = mg::Files::ReadFile(mg::AnalyticsClient::LogPath());
        if (!text) return out;
        // A complete log ends in a newline, so any other last byte means a line was written or
        // trimmed halfway.
        EXPECT_TRUE(text->empty() || text->back() == '\n') << "the last line is cut";
        std::istringstream in(*text);
        for (std::string line; std::getline(in, line);)
            out.push_back(nlohmann::json::parse(line, nullptr, false));
        return out;
    }
};
}  // namespace

TEST_F(AnalyticsClientTest, InitialisesOnce) {
    mg::LogCapture log;
    mg::AnalyticsClient::Initialize();
    mg::AnalyticsClient::Initialize();
    EXPECT_TRUE(mg::AnalyticsClient::initialized());
    EXPECT_EQ(log.Count("Analytics client initialised"), 1);
}

TEST_F(AnalyticsClientTest, EachEventIsLoggedRecordedAndRaisedInOrder) {
    std::vector<mg::AnalyticsEvent> raised;
    auto sub = mg::AnalyticsClient::OnEventSent().Subscribe([&](const mg::AnalyticsEvent& e) {
        // The event is added before the count is compared, so on the third event both sides must
        // be 3. The log is read from disk inside the callback, which shows that the line was
        // written before listeners were called.
        raised.push_back(e);
        // Listeners see the event already queued.
        EXPECT_EQ(LogLines().size(), raised.size());
    });
    using C = mg::AnalyticsClient;
    C::NewDesignEvent("A:B");
    C::NewDesignEvent("A:C", 0.1f);
    C::NewProgressionEvent(C::Status::Start, "P1", "P2");
    C::NewProgressionEvent(C::Status::Fail, "P1", "P2", "P3", 12);
    C::NewResourceEvent(C::Flow::Sink, "Gold", 3.f, "Shop", "Hat");

    ASSERT_EQ(raised.size(), 5u);
    EXPECT_EQ(raised, C::SentEvents());
    auto lines = LogLines();
    ASSERT_EQ(lines.size(), 5u);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        ASSERT_TRUE(lines[i].is_object()) << i;
        // FromJson must give back an event equal to the one raised, so a field lost on the way to
        // the log or back fails here.
        EXPECT_EQ(mg::AnalyticsEvent::FromJson(lines[i]), raised[i]) << lines[i];
    }
    // Widened to a double, 0.1f would print as 0.10000000149011612, so the text is compared and
    // not the number.
    EXPECT_EQ(lines[1]["value"].dump(), "0.1") << "a float is logged as the game had it";
    EXPECT_FALSE(lines[0].contains("value"));
    EXPECT_EQ(lines[2]["progression"], nlohmann::json::array({"P1", "P2"}));
    EXPECT_FALSE(lines[2].contains("score"));
    EXPECT_EQ(lines[4]["flow"], "sink");

    C::ClearSentEvents();
    EXPECT_TRUE(C::SentEvents().empty());
}

TEST_F(AnalyticsClientTest, TheSizeCapDropsTheOldestLinesFirst) {
    // Room for just a few of the 200 events, so the log has to be trimmed many times over.
    const std::size_t cap = 1024;
    mg::AnalyticsClient::SetLogSizeLimit(cap);
    const int sent = 200;
    for (int i = 0; i < sent; ++i)
        mg::AnalyticsClient::NewDesignEvent("Event:" + std::to_string(i));

    auto text = mg::Files::ReadFile(mg::AnalyticsClient::LogPath());
    ASSERT_TRUE(text);
    EXPECT_LE(text->size(), cap);
    auto lines = LogLines();
    // Without a lower bound, a client that emptied the whole file at the cap would pass the checks
    // below.
    ASSERT_GE(lines.size(), 4u);
    // What is left is the newest events, whole and in order.
    int first = sent - static_cast<int>(lines.size());
    // With 10 lines left, first is 190 and the lines must run from Event:190 to Event:199 without
    // a gap.
    for (std::size_t i = 0; i < lines.size(); ++i) {
        ASSERT_TRUE(lines[i].is_object()) << i;
        EXPECT_EQ(lines[i]["eventId"], "Event:" + std::to_string(first + static_cast<int>(i)));
    }
    EXPECT_EQ(mg::AnalyticsClient::SentEvents().size(), static_cast<std::size_t>(sent))
        << "the recorder keeps all";
}

TEST_F(AnalyticsClientTest, BrokenTextStillMakesAValidLine) {
    // The bytes 0xFF and 0xFE cannot occur in UTF-8, and nlohmann's dump throws on such text by
    // default, so the client has to deal with them before the line is written.
    mg::AnalyticsClient::NewDesignEvent(std::string("Tap:\xff\xfe"));
    auto lines = LogLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(lines[0].is_object());
}

TEST_F(AnalyticsClientTest, MalformedLogObjectsAreRejected) {
    // One fault per case: a wrong top-level type, a missing or mistyped field, an unknown status,
    // flow or kind, and a progression with no parts or with four. All of them parse as JSON, so
    // the refusal has to come from FromJson.
    const char* cases[] = {
        R"([])",
        R"({"kind":"design"})",
        R"({"kind":"design","eventId":3})",
        R"({"kind":"progression","status":"won","progression":["a"]})",
        R"({"kind":"progression","status":"start","progression":[]})",
        R"({"kind":"progression","status":"start","progression":["a","b","c","d"]})",
        R"({"kind":"resource","flow":"up","currency":"c","amount":1,"itemType":"t","itemId":"i"})",
        R"({"kind":"resource","flow":"sink","currency":"c","itemType":"t","itemId":"i"})",
        R"({"kind":"other"})",
    };
    for (const char* c : cases)
        EXPECT_FALSE(mg::AnalyticsEvent::FromJson(nlohmann::json::parse(c))) << c;
}

TEST_F(AnalyticsClientTest, ABadFileInPlaceOfTheLogGivesOneErrorAndEventsStillArrive) {
    const auto path = mg::AnalyticsClient::LogPath();
    for (mgtest::BadFile kind : mgtest::AllBadFiles()) {
        SCOPED_TRACE(mgtest::Name(kind));
        // The reset comes first in each round, so the list of sent events starts empty and the
        // error for the next kind is not held back by the one before.
        mg::AnalyticsClient::ResetForTests();
        mg::AnalyticsClient::SetLogSizeLimit(4096);
        ASSERT_TRUE(mgtest::MakeBadFile(kind, path));
        // Capturing starts after the bad file is made, so the counts cover just the three events.
        mg::LogCapture log;
        for (int i = 0; i < 3; ++i)
            mg::AnalyticsClient::NewDesignEvent("Event:" + std::to_string(i));
        EXPECT_EQ(mg::AnalyticsClient::SentEvents().size(), 3u);
        if (kind == mgtest::BadFile::Sparse100GB) {
            // Far past the cap, it is trimmed like any full log and keeps the newest events.
            EXPECT_EQ(log.CountLevel(mg::LogLevel::Error), 0) << ::testing::PrintToString(log.Messages());
            EXPECT_LE(std::filesystem::file_size(path), 4096u);
            auto lines = LogLines();
            ASSERT_FALSE(lines.empty());
            EXPECT_EQ(lines.back()["eventId"], "Event:2");
        } else {
            // Three events meet the same bad file, yet one error is expected and not three.
            ASSERT_EQ(log.CountLevel(mg::LogLevel::Error), 1);
            EXPECT_TRUE(log.Contains("\"" + path.string() + "\"")) << log.Lines()[0].message;
        }
        std::error_code ec;
        // remove_all also clears a directory, and the error code overload does not throw if the
        // removal fails.
        std::filesystem::remove_all(path, ec);
    }
}

TEST_F(AnalyticsClientTest, EachLineIsStampedByTheWallClockEvenWhenItGoesBack) {
    // The clock is set in seconds while ts is in milliseconds: 1798149600 becomes 1798149600000,
    // and one hour back takes off 3600000.
    mg::WallClock::SetEpochSecondsForTests(1798149600);
    mg::AnalyticsClient::NewDesignEvent("First");
    mg::WallClock::AdvanceForTests(-std::chrono::hours(1));
    mg::AnalyticsClient::NewDesignEvent("Second");
    // The real clock is restored before the assertions, since a failed ASSERT leaves the test at
    // once.
    mg::WallClock::ResetForTests();
    auto lines = LogLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["ts"], 1798149600000LL);
    EXPECT_EQ(lines[1]["ts"], 1798146000000LL);
}
