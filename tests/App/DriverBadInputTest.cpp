/*
 * Sends command lines to a ScriptDriver that runs on a real GameRuntime with in-memory
 * preferences, and reads the JSON lines it writes to a string stream. DriverRun owns the runtime,
 * stream and driver for one test; its Lines method turns one command into the replies that command
 * produced. The tests then compare the frame count, the preferences and component fields with
 * their earlier state, so a refused line that had an effect would be noticed. The last test needs
 * no runtime: it hands ScriptCommandParser replies that are too deep or hold invalid text.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "App/GameRuntime.h"
#include "App/ScriptCommandParser.h"
#include "App/ScriptDriver.h"
#include "Platform/Core/Time.h"
#include "Platform/Preferences/Preferences.h"

using nlohmann::json;

namespace {

// The driver is built from the runtime and the stream, so both must stay declared above it:
// members are constructed in declaration order and destroyed in reverse.
struct DriverRun {
    GameRuntime runtime;
    std::ostringstream out;
    ScriptDriver driver{runtime, out};

    // EXPECT rather than ASSERT, because ASSERT returns from the function and cannot be used in a
    // constructor. A failed start is reported, but the test body still runs.
    explicit DriverRun(const std::string& scene = "SC_EntryPoint") : runtime(Options(scene)) {
        std::string error;
        EXPECT_TRUE(runtime.Start(&error)) << error;
    }
    // Static because it is called in the initializer of the first member, before any part of the
    // object exists.
    static RuntimeOptions Options(const std::string& scene) {
        RuntimeOptions o;
        o.memoryPreferences = true;
        o.startScene = scene;
        return o;
    }
    /// Runs a line and returns every line it wrote.
    std::vector<json> Lines(const std::string& line) {
        // Emptied before each command, so the returned lines belong to this one alone.
        out.str("");
        // Execute has to return true for refused lines as well: an error is reported in the output
        // and does not end the run.
        EXPECT_TRUE(driver.Execute(line));
        std::vector<json> lines;
        std::istringstream in(out.str());
        // Splitting at newlines also checks the format. An error message with a raw line break in
        // it would split into pieces that json::parse throws on.
        for (std::string l; std::getline(in, l);)
            lines.push_back(json::parse(l));
        return lines;
    }
};

// Builds balanced brackets, so a depth of 3 gives "[[[]]]". The text is valid JSON and only its
// depth can be the reason for refusing it. The depth must not be negative, since it is cast to an
// unsigned size.
std::string DriverBadInputNested(int depth) {
    return std::string(static_cast<std::size_t>(depth), '[') +
           std::string(static_cast<std::size_t>(depth), ']');
}

}  // namespace

// Every line a script may send wrong gives one error line that says what is wrong; nothing runs,
// nothing is stored, and the run goes on.
TEST(ScriptDriver, ABadLineGivesOneClearErrorAndChangesNothing) {
    DriverRun r;
    // Each pair is a line and a part of the message it must give. Many values sit just past a
    // limit: 4294967297 is 2^32 + 1 and would wrap to 1 in 32 bits, 2147483648 is one more than
    // the largest int, and 1e39 fits a double but not a float. 1e400 does not even fit a double.
    const std::pair<std::string, std::string> cases[] = {
        {R"({"cmd":"frames","n":1e400})", "number out of range"},
        {R"({"cmd":"frames","n":4294967297})", "\"n\" must be a whole number in 0..2147483647"},
        {R"({"cmd":"frames","n":18446744073709551615})", "whole number"},
        {R"({"cmd":"frames","n":-1})", "whole number"},
        {R"({"cmd":"frames","n":1e19})", "whole number"},
        {R"({"cmd":"frames","n":2.5})", "whole number"},
        {R"({"cmd":"frames","n":"3"})", "whole number"},
        {R"({"cmd":"frames","m":3})", "'frames' takes no argument \"m\""},
        {R"({"cmd":"frames"})", "needs \"n\""},
        {R"({"cmd":"seconds","s":1e300})", "\"s\" must be a finite number"},
        {R"({"cmd":"seconds","s":-0.5})", "\"s\" must be a finite number"},
        {R"({"cmd":"pref.set","key":"K","type":"int","value":1e12})",
         "whole number in -2147483648..2147483647"},
        {R"({"cmd":"pref.set","key":"K","type":"int","value":2147483648})", "whole number"},
        {R"({"cmd":"pref.set","key":"K","type":"float","value":1e39})", "a float can hold"},
        {R"({"cmd":"pref.set","key":"K","type":"float","value":"1"})", "a float can hold"},
        {R"({"cmd":"pref.set","key":"K","type":"bool","value":true})", "must be one of int, float, string"},
        {R"({"cmd":"pref.set","key":7,"type":"int","value":1})", "\"key\" must be a string"},
        {R"({"cmd":"pref.get","key":"K","type":"double"})", "must be one of"},
        {R"({"cmd":"axis","name":"Sideways","value":0.5})",
         "\"name\" must be one of Horizontal, Vertical, H, Y"},
        {R"({"cmd":"axis","name":"Vertical","value":1e30})", "\"value\" must be a finite number in -1..1"},
        {R"({"cmd":"axis","name":"H","value":1e39})", "finite number"},
        {R"({"cmd":"tap","x":1e39,"y":0})", "\"x\" must be a finite number a float can hold"},
        {R"({"cmd":"touch","x":0})", "needs \"y\""},
        {R"({"cmd":"drag","dx":1,"dy":1,"frames":0})", "\"frames\" must be a whole number in 1..2147483647"},
        {R"({"cmd":"analytics","clear":1})", "true or false"},
        {R"({"cmd":"press"})", "needs \"path\" or \"ref\""},
        {R"({"cmd":"set","ref":"VideoPlayer._time","value":1e39})", "a float can hold"},
        {R"({"cmd":"set","ref":"ApplicationStartPoint._isSplashScreenEnded","value":)" +
             DriverBadInputNested(100000) + "}",
         "nest deeper than 64 levels"},
        {DriverBadInputNested(100000), "nest deeper than 64 levels"},
        {R"({"cmd":"frames","n":1} trailing)", "malformed command line"},
        {"{\"cmd\":\"\xff\"}", "malformed command line"},
        {R"({"cmd":["frames"]})", "needs a \"cmd\" string"},
        {R"({"cmd":"screenshot","file":"x.png"})", "unknown command 'screenshot'"},
        // An error stays one line whatever the name holds (found by fuzzing).
        {R"({"cmd":"tre\nu"})", R"(unknown command 'tre\nu')"},
    };
    // Taken after the start, so only frames run by the commands below can change the count.
    auto frame = mg::Time::frameCount();
    for (auto& [line, expected] : cases) {
        std::vector<json> lines = r.Lines(line);
        // ASSERT, because lines[0] below needs an element. The echoed line is cut to 80 characters
        // since the nested cases are over 200,000 long.
        ASSERT_EQ(lines.size(), 1u) << line.substr(0, 80);
        EXPECT_EQ(lines[0]["type"], "error") << line.substr(0, 80);
        EXPECT_NE(lines[0]["msg"].get<std::string>().find(expected), std::string::npos)
            << line.substr(0, 80) << " -> " << lines[0]["msg"];
    }
    // The cases include frames, seconds, tap and drag commands; the count stays equal only if none
    // of them ran a frame.
    EXPECT_EQ(mg::Time::frameCount(), frame);
    EXPECT_FALSE(mg::Preferences::HasKey("K"));
    EXPECT_EQ(r.Lines(R"({"cmd":"get","ref":"VideoPlayer._time"})")[0]["value"], 0.0);
    // A whole number may be written with a decimal point: 2.0 runs two frames, while 2.5 was
    // refused above.
    r.Lines(R"({"cmd":"frames","n":2.0})");
    EXPECT_EQ(r.driver.lastResult()["type"], "result");
    EXPECT_EQ(mg::Time::frameCount(), frame + 2);
    // The largest int is accepted, which pins the limit from the inside; one more was refused
    // above.
    EXPECT_EQ(r.Lines(R"({"cmd":"pref.set","key":"K","type":"int","value":2147483647})")[0]["type"],
              "result");
    EXPECT_EQ(mg::Preferences::GetInt("K"), 2147483647);
    mg::Preferences::DeleteKey("K");
}

TEST(ScriptDriver, SetRefusesANegativeIndex) {
    DriverRun r("TestHouse");
    json before = r.Lines(R"({"cmd":"get","ref":"EnemyController._currentWayIndex"})")[0]["value"];
    // -0.5 would become 0 if it were truncated to an integer first, so the sign has to be judged
    // on the value as sent.
    for (const char* bad : {"-5", "-1", "-0.5"}) {
        auto lines = r.Lines(
            std::string(R"({"cmd":"set","ref":"EnemyController._currentWayIndex","value":)") + bad + "}");
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0]["msg"].get<std::string>().find("an index cannot be negative"), std::string::npos)
            << lines[0];
    }
    EXPECT_EQ(r.Lines(R"({"cmd":"get","ref":"EnemyController._currentWayIndex"})")[0]["value"], before);
    EXPECT_EQ(r.Lines(R"({"cmd":"set","ref":"EnemyController._currentWayIndex","value":1})")[0]["type"],
              "result");
}

// A reply built from live data is printed without recursing without end.
TEST(ScriptCommandParser, AReplyNestedBeyondTheBoundPrintsAsAnError) {
    json deep = json::array();
    // Wraps the empty array 100,000 times. The moves matter: copying would walk the whole nest
    // again on each pass, recursing one level deeper every time.
    for (int i = 0; i < 100000; ++i) {
        json outer = json::array();
        outer.push_back(std::move(deep));
        deep = std::move(outer);
    }
    EXPECT_GT(ScriptCommandParser::Depth(deep), ScriptCommandParser::kMaxDepth);
    json line = {{"frame", 7}, {"type", "result"}, {"value", std::move(deep)}};
    // The error that replaces the reply keeps its frame number, so a reader can still tell when it
    // happened.
    json printed = json::parse(ScriptCommandParser::Print(line));
    EXPECT_EQ(printed["type"], "error");
    EXPECT_EQ(printed["frame"], 7);
    // A byte that is not valid UTF-8 is printed as the replacement character U+FFFD, whose
    // encoding is EF BF BD, where a default json dump would throw.
    EXPECT_EQ(ScriptCommandParser::Print({{"v", "\xff"}}), "{\"v\":\"\xEF\xBF\xBD\"}");
}
