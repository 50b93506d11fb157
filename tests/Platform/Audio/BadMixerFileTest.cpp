/*
 * Writes faulty mixer files to a temporary folder and loads each one. A load must return null and
 * hand back a one-line error that holds both the file name and the reason, without logging an
 * error of its own. The table pairs each text with a part of the message it must produce.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "Platform/Audio/AudioMixer.h"
#include "Platform/Core/Log.h"

namespace fs = std::filesystem;

namespace {

// Nests groups below Master: depth 2 gives Master holding G0, which holds G1. Each group adds two
// JSON levels, a list and an object, so 200 groups make 402 levels with the two outer objects and
// pass the limit of 256.
std::string DeepGroups(int depth) {
    std::string s = R"({"master": {"name": "Master")";
    for (int i = 0; i < depth; ++i)
        s += R"(, "children": [{"name": "G)" + std::to_string(i) + "\"";
    for (int i = 0; i < depth; ++i)
        s += "}]";
    return s + "}}";
}

// The two large exponents fail at different stages. 1e400 does not fit a double and fails as a
// number, while 1e39 fits a double but not a float, so it gets as far as the check on 'volume'.
const std::pair<std::string, std::string> kBadMixers[] = {
    {"[]", "expected an object"},
    {R"({"master": )", "not valid JSON"},
    {R"({"master": {"volume": 1e400}})", "number out of range"},
    {R"({"master": {"volume": 1e39}})", "'volume' must be a number of decibels, got 1e+39"},
    {R"({"master": {"volume": "loud"}})", "'volume' must be a number of decibels"},
    {R"({"master": {"name": 5}})", "'name' must be a non-empty text without '/'"},
    {R"({"master": []})", "a group must be an object"},
    {R"({"master": {"children": 5}})", "'children' must be a list"},
    {R"({"master": {"children": [5]}})", "a group must be an object"},
    {R"({"master": {"children": [{"name": "A", "volume": -1e39}]}})",
     "group 'Master/A': 'volume' must be a number"},
    {R"({"exposedParameters": [{"name": 5, "group": "Master"}]})", "an exposed parameter is"},
    {R"({"exposedParameters": {}})", "'exposedParameters' must be a list"},
    {DeepGroups(200), "nest deeper than 256 levels"},
};

}  // namespace

TEST(BadMixerFile, EachBadMixerGivesOneErrorNamingTheFile) {
    // The process id keeps test runs that overlap from sharing a folder.
    fs::path dir = fs::path(::testing::TempDir()) / ("maulgrim-bad-mixer-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    int n = 0;
    for (auto& [text, expected] : kBadMixers) {
        fs::path file = dir / ("case" + std::to_string(n++) + ".json");
        std::ofstream(file, std::ios::binary) << text;
        mg::LogCapture log;
        std::string error;
        SCOPED_TRACE(text.substr(0, 100));
        EXPECT_EQ(mg::AudioMixer::Load(file.string(), &error), nullptr);
        EXPECT_NE(error.find(file.filename().string()), std::string::npos) << error;
        EXPECT_NE(error.find(expected), std::string::npos) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
        // The caller passed a string for the error, so the reason goes there and not to the log.
        EXPECT_EQ(log.CountLevel(mg::LogLevel::Error), 0);
    }
    fs::remove_all(dir);
}
