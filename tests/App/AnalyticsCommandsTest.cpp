/*
 * Checks that a script driver prints each analytics event as a JSON line for as long as it exists.
 * Events go from the static client through its signal to the driver's stream, where the test
 * parses them; destroying the driver must end the subscription.
 */
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "Analytics/AnalyticSaver.h"
#include "App/GameRuntime.h"
#include "App/ScriptDriver.h"
#include "Platform/AnalyticsClient/AnalyticsClient.h"

using nlohmann::json;

namespace {
// Keeps the lines of one type, in order, as the driver writes several types to the same stream. A
// line that is not JSON throws and fails the test.
std::vector<json> Lines(const std::string& text, const char* type) {
    std::vector<json> out;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) {
        json j = json::parse(l);
        if (j["type"] == type) out.push_back(j);
    }
    return out;
}
}  // namespace

TEST(AnalyticsCommands, TheDriverPrintsEveryEventWhileItLives) {
    mg::AnalyticsClient::ResetForTests();
    RuntimeOptions options;
    options.memoryPreferences = true;
    GameRuntime runtime(options);
    std::ostringstream out;
    // Held by pointer so that it can be destroyed while the runtime lives on.
    auto driver = std::make_unique<ScriptDriver>(runtime, out);

    AnalyticSaver::SetClickOnMainMenuEvent("OptionBackButton");
    AnalyticSaver::SetSettingsSetBrightnessEvent(0.5f);
    AnalyticSaver::SetFailGhostModeEvent("Two", "03", 8);
    AnalyticSaver::SetSpendingFearWardsEvent();
    auto lines = Lines(out.str(), "analytics");
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0]["kind"], "design");
    EXPECT_EQ(lines[0]["eventId"], "TapButton:MainMenu:OptionBackButton");
    EXPECT_TRUE(lines[0].contains("frame"));
    EXPECT_EQ(lines[1]["value"], 0.5);
    EXPECT_EQ(lines[2]["status"], "fail");
    EXPECT_EQ(lines[2]["progression"], json::array({"Difficulty_GhostModeLevel", "ChapterTwo", "Quest03"}));
    EXPECT_EQ(lines[2]["score"], 8);
    EXPECT_EQ(lines[3]["flow"], "sink");
    EXPECT_EQ(lines[3]["itemId"], "Use");

    // Empties the stream, so that the reply to the command is the only result in it.
    out.str("");
    driver->Execute(R"({"cmd":"analytics","clear":true})");
    auto results = Lines(out.str(), "result");
    ASSERT_EQ(results.size(), 1u);
    // The reply counts the four events sent above, although the command also clears them.
    EXPECT_EQ(results[0]["count"], 4);
    EXPECT_TRUE(mg::AnalyticsClient::SentEvents().empty());

    // Compared with the count before, as others may listen as well.
    std::size_t listeners = mg::AnalyticsClient::OnEventSent().HandlerCount();
    driver.reset();
    EXPECT_EQ(mg::AnalyticsClient::OnEventSent().HandlerCount(), listeners - 1);
    AnalyticSaver::SetSpendingFearWardsEvent();  // no driver left to print it
    mg::AnalyticsClient::ResetForTests();
}
