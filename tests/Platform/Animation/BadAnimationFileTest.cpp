/*
 * Feeds broken clip and controller files to their loaders and checks the errors that come back. A
 * table pairs the text of each file with the loader to use and a piece of the expected message,
 * and small helpers wrap a fault in just enough valid JSON to reach the check in question. The
 * single test writes each text to a file, loads it and expects a null result with a one-line
 * reason that names the file, while the log stays free of errors.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "Platform/Animation/AnimationClip.h"
#include "Platform/Animation/AnimatorController.h"
#include "Platform/Core/Log.h"

namespace fs = std::filesystem;

namespace {

// A depth of 2 gives [[]]: balanced and valid JSON, so nothing but the nesting itself can be
// refused.
std::string BadAnimationFileDeep(int depth) {
    return std::string(static_cast<std::size_t>(depth), '[') +
           std::string(static_cast<std::size_t>(depth), ']');
}

// Places one key in an otherwise valid position curve, so a message about key 0 comes from the
// text passed in.
std::string Clip(const std::string& key) {
    return R"({"curves": [{"path": "", "property": "position", "keys": [)" + key + "]}]}";
}

// Each argument goes inside its own list, and an empty string leaves that list empty.
std::string BadAnimationFileController(const std::string& parameters, const std::string& state,
                                       const std::string& transition = "") {
    return R"({"parameters": [)" + parameters + R"(], "states": [)" + state + R"(], "transitions": [)" +
           transition + "]}";
}

struct BadFile {
    // Picks the loader: true for a controller, false for a clip.
    bool controller;
    std::string text;
    // A part of the message, since the full text also holds the path of the temporary file.
    std::string expected;
};

// The numbers sit just past different limits. 1e400 is too large for a double and fails in the
// parser, while 1e39 fits a double but not a float, whose largest value is about 3.4e38, and so
// must be caught field by field. 4294967297 is 2^32 + 1 and would turn into 1 if cut to 32 bits.
// 18446744073709551615 is the largest unsigned 64-bit value and would turn into -1.
const BadFile kBadFiles[] = {
    {false, "[]", "must hold a JSON object"},
    {false, R"({"length": )", "not valid JSON"},
    {false, R"({"length": 1e400})", "number out of range"},
    {false, R"({"length": 1e39})", "'length' must be a number within a float's range"},
    {false, R"({"loop": 1})", "'loop' must be true or false"},
    {false, R"({"name": 5})", "'name' must be a string"},
    {false, R"({"curves": {}})", "'curves' must be a list"},
    {false, R"({"curves": [5]})", "curve 0: expected an object"},
    {false, R"({"curves": [{"path": 5}]})", "curve 0: 'path' must be a string"},
    {false, Clip(R"({"time": 0, "value": [0, 1e39, 0]})"), "key 0 value: expected a list of three numbers"},
    {false, Clip(R"({"time": 0, "value": [0, "1", 0]})"), "key 0 value: expected a list of three numbers"},
    {false, Clip(R"({"time": 0, "value": {"x": 1}})"), "key 0 value: expected a list of three numbers"},
    {false, Clip(R"({"time": -1e39, "value": [0, 0, 0]})"), "'time' must be a number within a float's range"},
    {false, Clip(R"({"time": "0", "value": [0, 0, 0]})"), "'time' must be a number"},
    {false, R"({"events": [{"time": 0, "function": "F", "int": 4294967297}]})",
     "'int' must be an integer within an int's range"},
    {false, R"({"events": [{"time": 0, "function": "F", "int": 18446744073709551615}]})",
     "'int' must be an integer within an int's range"},
    {false, R"({"events": [{"time": 0, "function": "F", "float": -1e39}]})", "'float' must be a number"},
    {false, R"({"events": [{"time": 0, "function": ["F"]}]})", "'function' must be a string"},
    {false, R"({"curves": )" + BadAnimationFileDeep(100000) + "}", "nest deeper than 256 levels"},
    {true, "5", "must hold a JSON object"},
    {true, R"({"states": 5})", "'states' must be a list"},
    {true, R"({"states": [5]})", "state 0: expected an object"},
    {true, R"({"states": [{"name": 5}]})", "state 0: 'name' must be a string"},
    {true, BadAnimationFileController("", R"({"name": "A", "speed": 1e400})"), "number out of range"},
    {true, BadAnimationFileController("", R"({"name": "A", "speed": 1e39})"),
     "'speed' must be a number within a float's range"},
    {true,
     BadAnimationFileController(R"({"name": "F", "type": "float", "default": -1e39})", R"({"name": "A"})"),
     "'default' must be a number within a float's range"},
    {true,
     BadAnimationFileController(R"({"name": "I", "type": "int", "default": 4294967297})", R"({"name": "A"})"),
     "'default' must be an integer within an int's range"},
    {true, BadAnimationFileController(R"({"name": 7, "type": "int"})", R"({"name": "A"})"),
     "'name' must be a string"},
    {true,
     BadAnimationFileController(
         "",
         R"({"name": "A", "clip": {"curves": [{"property": "scale", "keys": [{"value": [1e39, 0, 0]}]}]}})"),
     "state 'A' clip curve 0 key 0 value: expected a list of three numbers"},
    {true, BadAnimationFileController("", R"({"name": "A", "clip": 5})"),
     "'clip' must be a path or a clip object"},
    {true,
     BadAnimationFileController("", R"({"name": "A"})",
                                R"({"from": "A", "to": "A", "hasExitTime": true, "duration": 1e39})"),
     "'duration' must be a number within a float's range"},
    {true,
     BadAnimationFileController(
         R"({"name": "F", "type": "float"})", R"({"name": "A"})",
         R"({"from": "A", "to": "A", "conditions": [{"parameter": "F", "mode": "Greater", "threshold": "x"}]})"),
     "'threshold' must be a number"},
    {true, BadAnimationFileController("", R"({"name": "A"})", R"({"from": 1, "to": "A"})"),
     "'from' must be a string"},
    {true, R"({"states": [{"name": "A"}], "defaultState": ["A"]})", "'defaultState' must be a string"},
    {true, BadAnimationFileDeep(300), "nest deeper than 256 levels"},
};

}  // namespace

TEST(BadAnimationFile, EachBadClipOrControllerGivesOneErrorNamingTheFile) {
    // The process id keeps test runs that go on at the same time out of each other's files.
    fs::path dir = fs::path(::testing::TempDir()) / ("maulgrim-bad-animation-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    int n = 0;
    for (const BadFile& c : kBadFiles) {
        // A file of its own for each case: loaded files are kept by path.
        fs::path file = dir / ("case" + std::to_string(n++) + ".json");
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before the loader opens the file. Binary mode keeps the bytes as they are in the table.
        std::ofstream(file, std::ios::binary) << c.text;
        mg::LogCapture log;
        std::string error;
        // Both loaders return a pointer, and null stands for failure.
        bool loaded = c.controller ? mg::AnimatorController::Load(file.string(), &error) != nullptr
                                   : mg::AnimationClip::Load(file.string(), &error) != nullptr;
        // Cut short because one of the texts holds 200000 brackets, which would bury the failure
        // message.
        SCOPED_TRACE(c.text.substr(0, 100));
        EXPECT_FALSE(loaded);
        EXPECT_NE(error.find(file.filename().string()), std::string::npos) << error;
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
        // The reason has to fit on one log line, even when it passes on what the JSON parser said.
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
        // The loader hands the error to its caller through the argument. If it logged it as well,
        // a caller that reports the error would report it twice.
        EXPECT_EQ(log.CountLevel(mg::LogLevel::Error), 0);
    }
    fs::remove_all(dir);
}
