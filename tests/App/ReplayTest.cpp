#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "App/GameRecording.h"
#include "App/GameReplay.h"
#include "App/GameRuntime.h"
#include "App/ReplayRunner.h"
#include "App/ScriptDriver.h"
#include "Platform/Core/WallClock.h"
#include "Platform/Files/Files.h"
#include "Platform/Preferences/Preferences.h"
#include "Platform/Replay/ReplayFile.h"
#include "Support/BadFile.h"
#include "Support/RunCommand.h"
#include "Support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// The shipped content with one more scene: the test house with the player in the study facing
// the Maulgrim on its route, which sees the player ahead of it and kills about 1.2 s in.
fs::path ContentWithTheStudyMeeting(const fs::path& root) {
    const fs::path shipped = MAULGRIM_SOURCE_CONTENT;
    fs::create_directories(root / "scenes");
    for (const auto& entry : fs::directory_iterator(shipped))
        if (entry.path().filename() != "scenes")
            fs::create_directory_symlink(entry.path(), root / entry.path().filename());
    for (const auto& entry : fs::directory_iterator(shipped / "scenes"))
        fs::create_symlink(entry.path(), root / "scenes" / entry.path().filename());
    json house = json::parse(std::ifstream(shipped / "scenes" / "TestHouse.json"));
    for (auto& o : house["objects"])
        if (o.value("template", "") == "Player") {
            o["position"] = {7.4, 1.2, 2.2};
            o["rotation"] = {0, 90, 0};
        }
    std::ofstream(root / "scenes" / "TestHouseCaught.json") << house.dump(1);
    return root;
}

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::string& value) : _name(name) {
        if (const char* old = std::getenv(name)) _old = old;
        setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv() {
        if (_old)
            setenv(_name, _old->c_str(), 1);
        else
            unsetenv(_name);
    }

private:
    const char* _name;
    std::optional<std::string> _old;
};

// A player's moves in the study before the Maulgrim strikes: a step, a look, a touch on the world,
// a button of the play screen; then the wait for the kill.
const char* const kStudyRun[] = {
    R"({"cmd":"frames","n":5})",
    R"({"cmd":"axis","name":"Vertical","value":0.3})",
    R"({"cmd":"frames","n":8})",
    R"({"cmd":"axis","name":"Vertical","value":0})",
    R"({"cmd":"drag","dx":12,"dy":-4,"frames":6})",
    R"({"cmd":"touch","x":900,"y":300})",
    R"({"cmd":"press","ref":"GameScreenUIController._lampButton"})",
    R"({"cmd":"seconds","s":3})",
};

struct Outcome {
    int code = -1;
    std::vector<json> lines;
    json end;
};

// Plays `file` again in this process, as `--headless --replay` does.
Outcome Replay(const fs::path& file) {
    Outcome o;
    std::string error;
    auto runner = ReplayRunner::Open(file, &error);
    EXPECT_NE(runner, nullptr) << error;
    if (!runner) return o;
    std::ostringstream out;
    {
        GameRuntime runtime(runner->Options(true));
        ScriptDriver driver(runtime, out);
        EXPECT_TRUE(runner->BeforeStart(runtime, &error)) << error;
        EXPECT_TRUE(runtime.Start(&error)) << error;
        runner->AfterStart();
        while (!runner->done())
            runner->Step(runtime, driver);
        o.code = runner->Finish(driver);
    }
    std::istringstream in(out.str());
    for (std::string line; std::getline(in, line);) {
        o.lines.push_back(json::parse(line));
        if (o.lines.back()["type"] == "replay" && o.lines.back()["event"] == "end") o.end = o.lines.back();
    }
    return o;
}

class ReplayTest : public ::testing::Test {
protected:
    void SetUp() override { content = ContentWithTheStudyMeeting(dir.Path() / "content"); }

    // Records the study run in this process, as the headless host does, into `file`.
    void Record(const fs::path& file) {
        ScopedEnv env("MAULGRIM_CONTENT_DIR", content.string());
        RuntimeOptions options;
        options.memoryPreferences = true;
        options.seed = 23;
        options.startScene = "TestHouseCaught";
        GameRuntime runtime(options);
        std::ostringstream out;
        ScriptDriver driver(runtime, out);
        // A profile of its own: the replay must start from it, not from the one it finds.
        mg::Preferences::SetString("EnglishLocalization", "No");
        mg::Preferences::SetFloat("Sensitivity", 0.37f);
        {
            GameRecording recording(runtime, file);
            std::string error;
            ASSERT_TRUE(runtime.Start(&error)) << error;
            recording.Started();
            for (const char* line : kStudyRun)
                driver.Execute(line);
        }
        recorded = out.str();
    }

    mgtest::TempDir dir;
    fs::path content;
    std::string recorded;
};

}  // namespace

// A run recorded headless with moves, a look, a touch and a button plays back with every frame's
// state hash as recorded, and ends on the same death at the same frame.
TEST_F(ReplayTest, AHeadlessRunPlaysBackFrameByFrameToTheSameDeath) {
    const fs::path file = dir.Path() / "study.mgreplay";
    Record(file);
    ScopedEnv env("MAULGRIM_CONTENT_DIR", content.string());
    std::string error;
    auto replay = mg::ReplayFile::Read(file, GameReplay::Version(), &error);
    ASSERT_TRUE(replay.has_value()) << error;
    ASSERT_GT(replay->frames.size(), 180u);
    ASSERT_EQ(GameReplay::Deaths(*replay).size(), 1u) << recorded;
    EXPECT_NE(GameReplay::Deaths(*replay)[0].find(":Maulgrim"), std::string::npos);

    Outcome o = Replay(file);
    EXPECT_EQ(o.code, ReplayRunner::kMatched) << o.end;
    EXPECT_EQ(o.end["matched"], replay->frames.size()) << o.end;
    EXPECT_EQ(o.end["played"], replay->frames.size());
    EXPECT_EQ(o.end["deaths"], o.end["recordedDeaths"]);
    EXPECT_EQ(o.end["deaths"].size(), 1u);
    EXPECT_FALSE(o.end.contains("firstDivergence"));
    EXPECT_FALSE(mg::WallClock::held()) << "a replay leaves the clock to the device";
}

// The check is not idle: a drag of the look moved further in one recorded frame shows in that very frame.
TEST_F(ReplayTest, ALookChangedInTheRecordingDivergesAtItsFrame) {
    const fs::path file = dir.Path() / "study.mgreplay";
    Record(file);
    ScopedEnv env("MAULGRIM_CONTENT_DIR", content.string());
    std::string error;
    auto replay = mg::ReplayFile::Read(file, GameReplay::Version(), &error);
    ASSERT_TRUE(replay.has_value()) << error;
    std::size_t changed = replay->frames.size();
    for (std::size_t i = 0; i < replay->frames.size() && changed == replay->frames.size(); ++i)
        for (auto& e : replay->frames[i].events)
            if (e.kind == mg::InputEvent::Kind::Touch && e.phase == mg::TouchPhase::Moved) {
                e.position.x += 40.f;
                changed = i;
                break;
            }
    ASSERT_LT(changed, replay->frames.size()) << "the drag's finger was recorded as input";
    ASSERT_TRUE(mg::ReplayFile::Write(file, *replay, &error)) << error;
    Outcome o = Replay(file);
    EXPECT_EQ(o.code, ReplayRunner::kDiverged);
    EXPECT_EQ(o.end["firstDivergence"], changed) << o.end;
}

// The data folder keeps the ten newest replays: a new run's recording removes the oldest.
TEST_F(ReplayTest, TheReplayFolderKeepsTheLastTenRuns) {
    const fs::path folder = GameReplay::Folder();
    fs::remove_all(folder);
    fs::create_directories(folder);
    for (int i = 0; i < 12; ++i)
        std::ofstream(folder / ("run-00000000000" + std::to_string(10 + i) + "-1.mgreplay")) << "old";
    std::ofstream(folder / "notes.txt") << "not a replay";
    {
        RuntimeOptions options;
        options.memoryPreferences = true;
        options.startScene = "SC_EntryPoint";
        GameRuntime runtime(options);
        auto recording = GameRecording::ForNewRun(runtime);
        ASSERT_NE(recording, nullptr);
        std::string error;
        ASSERT_TRUE(runtime.Start(&error)) << error;
        runtime.Frame(1.f / 60.f);
    }
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().extension() == ".mgreplay") names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    ASSERT_EQ(names.size(), 10u);
    EXPECT_EQ(names.front(), "run-0000000000013-1.mgreplay");
    EXPECT_EQ(names.back().substr(0, 4), "run-");
    EXPECT_NE(names.back().find(std::to_string(::getpid())), std::string::npos) << "the new run's own";
    EXPECT_TRUE(fs::exists(folder / "notes.txt"));
    fs::remove_all(folder);
}

#ifdef MAULGRIM_BINARY

// The game started as a player starts it: a headless run leaves its replay in the data folder and
// `--replay` plays it to the end; one of another version, or a damaged one, is refused with one line.
TEST_F(ReplayTest, TheGameRecordsARunAndRefusesAnotherVersionOrADamagedFileWithOneLine) {
    const fs::path data = dir.Path() / "data";
    fs::create_directories(data);
    std::ofstream(dir.Path() / "run.txt") << kStudyRun[0] << "\n"
                                          << kStudyRun[1] << "\n"
                                          << kStudyRun[2] << "\n"
                                          << kStudyRun[7] << "\n";
    const std::string env =
        "MAULGRIM_DATA_DIR=" + data.string() + " MAULGRIM_CONTENT_DIR=" + content.string() + " ";
    const std::string bin = std::string(MAULGRIM_BINARY);
    auto run = mgtest::RunCommand(env + bin + " --headless --scene TestHouseCaught --script " +
                                  (dir.Path() / "run.txt").string() + " 2>&1");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(data / "replays"))
        files.push_back(entry.path());
    ASSERT_EQ(files.size(), 1u);

    auto replayed = mgtest::RunCommand(env + bin + " --headless --replay " + files[0].string() + " 2>&1");
    EXPECT_EQ(replayed.exitCode, 0) << replayed.output.substr(replayed.output.size() - 600);
    const std::string last =
        replayed.output.substr(replayed.output.rfind('\n', replayed.output.size() - 2) + 1);
    json end = json::parse(last);
    EXPECT_EQ(end["event"], "end");
    EXPECT_EQ(end["matched"], end["frames"]);
    EXPECT_EQ(end["deaths"].size(), 1u) << end;
    EXPECT_EQ(end["sameDeaths"], true);
    // A replay plays in a folder of its own: it records nothing and leaves the profile alone.
    EXPECT_EQ(std::distance(fs::directory_iterator(data / "replays"), fs::directory_iterator()), 1);

    std::string error;
    auto replay = mg::ReplayFile::Read(files[0], GameReplay::Version(), &error);
    ASSERT_TRUE(replay.has_value()) << error;
    replay->gameVersion = "0.9.0";
    ASSERT_TRUE(mg::ReplayFile::Write(dir.Path() / "old.mgreplay", *replay, &error));
    std::string bytes = *mg::Files::ReadFile(files[0]);
    bytes[bytes.size() / 2] ^= 0x01;
    ASSERT_TRUE(mg::Files::WriteFileAtomic(dir.Path() / "damaged.mgreplay", bytes));
    ASSERT_TRUE(mgtest::MakeBadFile(mgtest::BadFile::Fifo, dir.Path() / "fifo.mgreplay"));
    const std::pair<std::string, std::string> refused[] = {
        {"old.mgreplay", ": recorded by version 0.9.0 of the game; this is " + GameReplay::Version()},
        {"damaged.mgreplay", ": damaged (its checksum does not match)"},
        // Refused without waiting for a writer that never comes.
        {"fifo.mgreplay", "not a regular file"},
    };
    for (const auto& [name, expected] : refused)
        for (const char* where : {" --headless", ""}) {
            auto r =
                mgtest::RunCommand(env + bin + where + " --replay " + (dir.Path() / name).string() + " 2>&1");
            EXPECT_EQ(r.exitCode, ReplayRunner::kRefused) << name << where << ": " << r.output;
            EXPECT_EQ(r.output.rfind("maulgrim: cannot replay: ", 0), 0u) << r.output;
            EXPECT_NE(r.output.find((dir.Path() / name).string()), std::string::npos) << r.output;
            EXPECT_NE(r.output.find(expected), std::string::npos) << r.output;
            EXPECT_EQ(std::count(r.output.begin(), r.output.end(), '\n'), 1) << r.output;
        }
}

// Under Xvfb: a run recorded in the window (the desktop's video decoder, sound and clock) plays back
// headless with every frame's hash as recorded, on a driven run and on one at the window's own pace,
// and the driven one ends on the same death.
TEST_F(ReplayTest, ARunRecordedInTheWindowPlaysBackHeadlessToTheSameDeath) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no DISPLAY: .ci/run runs this under Xvfb";
    const fs::path data = dir.Path() / "data";
    fs::create_directories(data);
    std::ofstream script(dir.Path() / "run.txt");
    for (const char* line : kStudyRun)
        script << line << "\n";
    script.close();
    const std::string env = "MAULGRIM_DATA_DIR=" + data.string() +
                            " MAULGRIM_CONTENT_DIR=" + content.string() +
                            " LIBGL_ALWAYS_SOFTWARE=1 ALSOFT_LOGLEVEL=0 ";
    const std::string bin = std::string(MAULGRIM_BINARY);
    // The study run driven by the script, then the splash video into the menu (its reward windows
    // read the wall clock) at the window's own pace.
    for (const std::string& how : {" --scene TestHouseCaught --script " + (dir.Path() / "run.txt").string(),
                                   std::string(" --frames 300")}) {
        SCOPED_TRACE(how);
        fs::remove_all(data / "replays");
        auto run = mgtest::RunCommand(env + bin + how + " >/dev/null 2>&1");
        ASSERT_EQ(run.exitCode, 0);
        std::vector<fs::path> files;
        for (const auto& entry : fs::directory_iterator(data / "replays"))
            files.push_back(entry.path());
        ASSERT_EQ(files.size(), 1u);
        auto replayed =
            mgtest::RunCommand(env + bin + " --headless --replay " + files[0].string() + " 2>/dev/null");
        EXPECT_EQ(replayed.exitCode, 0);
        const std::string last =
            replayed.output.substr(replayed.output.rfind('\n', replayed.output.size() - 2) + 1);
        json end = json::parse(last);
        EXPECT_EQ(end["matched"], end["frames"]) << end;
        EXPECT_EQ(end["sameDeaths"], true) << end;
        if (how.find("--script") != std::string::npos) {
            EXPECT_EQ(end["deaths"].size(), 1u) << end;
        }
    }
}

#endif
