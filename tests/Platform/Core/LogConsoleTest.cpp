/*
 * Checks how a console folds repeated log lines. A run of equal lines is written once, and when
 * another line, a flush or destruction ends it, a run longer than one gets a closing line with its
 * total. One test feeds lines by hand from a table, the other attaches the console to the global
 * Log beside a LogCapture.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "Platform/Core/LogConsole.h"

using namespace mg;

namespace {

// One step of a case: a line to add, or (no line) a flush.
struct Step {
    std::optional<LogLine> line;
};

Step Info(const std::string& text) {
    return {LogLine{LogLevel::Info, text}};
}
Step Warn(const std::string& text) {
    return {LogLine{LogLevel::Warning, text}};
}
const Step kFlush{};

}  // namespace

TEST(LogConsole, RunsOfOneLineShowOnceAndThenTheirCountWhenTheRunEnds) {
    struct Case {
        const char* what;
        std::vector<Step> steps;
        // Written after the steps and a final flush.
        std::vector<std::string> expected;
    };
    // The count is the whole run, first line included: three noise lines give one plain line and
    // then (x3). Level and full text both have to match for lines to fold.
    const std::vector<Case> cases = {
        {"a single line has no count", {Info("a")}, {"[info] a"}},
        {"a run is counted in all when another line ends it",
         {Info("noise"), Info("noise"), Info("noise"), Info("door")},
         {"[info] noise", "[info] noise (x3)", "[info] door"}},
        {"a run still going is counted at the end",
         {Info("a"), Info("b"), Info("b")},
         {"[info] a", "[info] b", "[info] b (x2)"}},
        {"the same text at another level is another line",
         {Info("a"), Warn("a"), Warn("a")},
         {"[info] a", "[warning] a", "[warning] a (x2)"}},
        {"only neighbours fold", {Info("a"), Info("b"), Info("a")}, {"[info] a", "[info] b", "[info] a"}},
        {"a flush ends the run, the same line then starts a new one",
         {Info("a"), Info("a"), kFlush, Info("a"), kFlush, kFlush},
         {"[info] a", "[info] a (x2)", "[info] a"}},
        {"a prefix is not the same line", {Info("a"), Info("ab")}, {"[info] a", "[info] ab"}},
        {"nothing logged writes nothing", {kFlush}, {}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> written;
        {
            LogConsole console([&](const std::string& s) { written.push_back(s); });
            for (const Step& step : c.steps) {
                if (step.line)
                    console.Add(*step.line);
                else
                    console.Flush();
            }
        }  // destruction flushes
        // Read after the console is destroyed, because its last flush may still add a count.
        EXPECT_EQ(written, c.expected) << c.what;
    }
}

TEST(LogConsole, AttachedItFoldsWhileOtherSinksStillGetEveryLine) {
    std::vector<std::string> written;
    // Counts what goes through Log itself, to show that folding in the console does not swallow
    // lines for others.
    LogCapture everyLine;
    {
        LogConsole console([&](const std::string& s) { written.push_back(s); });
        console.Attach();
        for (int i = 0; i < 5; ++i)
            Log::Info("Generated noize!");
        console.Detach();
        Log::Info("after");  // a detached console hears nothing more
    }
    EXPECT_EQ(everyLine.Count("Generated noize!"), 5);
    EXPECT_EQ(written, (std::vector<std::string>{"[info] Generated noize!", "[info] Generated noize! (x5)"}));
}
