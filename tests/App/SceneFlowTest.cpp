/*
 * Plays the game through script commands and checks the replies against the engine's own state.
 * HeadlessRun starts a runtime in this process and hands JSON commands to a ScriptDriver, whose
 * replies the tests read back; the tests move the game on by asking for frames or seconds. One
 * test walks from the splash to the game scene, one feeds bad lines and then uses the same driver
 * normally, and one, built when MAULGRIM_BINARY is defined, runs the executable through a shell.
 */
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "App/GameRuntime.h"
#include "App/ScriptDriver.h"
#include "Core/LodingScreenUIController.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Time.h"
#include "Platform/Preferences/Preferences.h"
#include "Platform/SceneData/SceneLoader.h"
#include "Platform/UI/Slider.h"
#include "Support/RunCommand.h"

using nlohmann::json;

namespace {

// Member order matters: driver is built from runtime and out, so both must be declared before it
// and outlive it.
struct HeadlessRun {
    GameRuntime runtime{[] {
        RuntimeOptions o;
        o.memoryPreferences = true;
        return o;
    }()};
    std::ostringstream out;
    ScriptDriver driver{runtime, out};

    // beforeStart runs once the runtime exists but before Start, so a test can plant preferences
    // that the start will find. A failed start is an EXPECT because ASSERT cannot be used in a
    // constructor.
    explicit HeadlessRun(const std::function<void()>& beforeStart = nullptr) {
        if (beforeStart) beforeStart();
        std::string error;
        EXPECT_TRUE(runtime.Start(&error)) << error;
    }
    // Empties out first, so that afterwards it holds the output of this command alone.
    json Do(const json& command) {
        out.str("");
        driver.Execute(command.dump());
        return driver.lastResult();
    }
    // A reply object without a "value" gives null here, not an exception, because indexing a
    // non-const json object adds the missing key.
    json Get(const std::string& ref) { return Do({{"cmd", "get"}, {"ref", ref}})["value"]; }
};

}  // namespace

// The whole road from the splash to the game room, as a player takes it.
TEST(SceneFlow, SplashMenuLoadingContinueIntoTheGame) {
    std::vector<std::string> logs;
    // Added before the runtime is built, so messages from the start itself are collected too.
    int sink = mg::Log::AddSink([&](const mg::LogLine& l) { logs.push_back(l.message); });
    HeadlessRun r([] { mg::Preferences::SetString("RateShown", "True"); });  // left by an earlier run

    r.Do({{"cmd", "seconds"}, {"s", 4}});
    EXPECT_EQ(r.Do({{"cmd", "state"}})["scenes"], json::array({"SC_MainMenu"}));
    EXPECT_EQ(mg::Preferences::GetString("SceneNumber"), "SC_EntryPoint");
    // The value planted before the start must be gone, so a flag from an earlier run does not
    // carry over.
    EXPECT_FALSE(mg::Preferences::HasKey("RateShown"));

    // First start: the privacy notice, then the note on fear wards, then the chapter window.
    EXPECT_TRUE(r.Do({{"cmd", "press"}, {"ref", "PrivatePolicyPopup.gotIt"}})["pressed"]);
    EXPECT_TRUE(r.Do({{"cmd", "press"}, {"ref", "FearWardFirstPopup.gotItBtn"}})["pressed"]);
    EXPECT_TRUE(r.Do({{"cmd", "press"}, {"ref", "MainMenuUIController._startButton"}})["pressed"]);
    r.Do({{"cmd", "frames"}, {"n", 2}});
    EXPECT_TRUE(r.Do(
        {{"cmd", "press"}, {"path", "SC_MainMenu:ChapterSelect/Window/Chapters/One/Enabled"}})["pressed"]);
    r.Do({{"cmd", "frames"}, {"n", 1}});
    EXPECT_EQ(mg::Time::timeScale(), 0.f);

    // While the game scene loads the bar shows progress x 100, below 100 until done.
    std::vector<float> bar;
    // Takes one bar sample a frame until SC_Game exists or the tap text no longer reads as a
    // string. The limit of 120 frames turns a load that never finishes into a failed ASSERT below
    // instead of an endless loop.
    for (int i = 0; i < 120 && r.Get("LodingScreenUIController._tapTxt").is_string() &&
                    !r.runtime.engine().scenes().GetSceneByName("SC_Game");
         ++i) {
        r.Do({{"cmd", "frames"}, {"n", 1}});
        bar.push_back(r.Get("Slider.value").get<float>());
        EXPECT_EQ(mg::Time::timeScale(), 0.f);
    }
    ASSERT_NE(r.runtime.engine().scenes().GetSceneByName("SC_Game"), nullptr);
    ASSERT_GE(bar.size(), 3u);
    // One sample strictly between the ends shows that the bar passed through partial progress and
    // did not jump from empty to full.
    EXPECT_TRUE(std::any_of(bar.begin(), bar.end(), [](float v) { return v > 0.f && v < 100.f; }));
    r.Do({{"cmd", "frames"}, {"n", 2}});
    auto* view = r.runtime.engine().FindFirst<LodingScreenUIController>();
    ASSERT_NE(view, nullptr);
    bool found = false;
    // The tap text replaces the bar and the picture; the bar was set to 100.
    EXPECT_EQ(mg::SceneLoader::ReadField(*view, "_progressBar", found),
              "SC_Loading:LoadingCanvas/ProgressBar");
    EXPECT_FALSE(r.runtime.engine()
                     .scenes()
                     .GetSceneByName("SC_Loading")
                     ->FindObject("LoadingCanvas/ProgressBar")
                     ->activeSelf());
    EXPECT_FALSE(r.runtime.engine()
                     .scenes()
                     .GetSceneByName("SC_Loading")
                     ->FindObject("LoadingCanvas/LoadingPicture")
                     ->activeSelf());
    EXPECT_TRUE(r.runtime.engine()
                    .scenes()
                    .GetSceneByName("SC_Loading")
                    ->FindObject("LoadingCanvas/TapText")
                    ->activeSelf());
    // The bar's object was just seen to be inactive, hence the true, which lets the search reach
    // it.
    EXPECT_EQ(r.runtime.engine().FindFirst<mg::Slider>(true)->value(), 100.f);
    EXPECT_EQ(mg::Time::timeScale(), 0.f);

    // The finished load leaves time stopped; it is this press that starts it again, at once, as no
    // frame runs before the next check.
    EXPECT_TRUE(r.Do({{"cmd", "press"}, {"ref", "LodingScreenUIController._continueBtn"}})["pressed"]);
    EXPECT_EQ(mg::Time::timeScale(), 1.f);
    r.Do({{"cmd", "seconds"}, {"s", 1}});
    json state = r.Do({{"cmd", "state"}});
    EXPECT_EQ(state["scenes"], json::array({"SC_Game"}));
    EXPECT_EQ(state["active"], "SC_Game");
    EXPECT_EQ(state["timeScale"], 1.0);

    std::vector<std::string> order = {"Listener to scene load finish binded", "Finished loading level",
                                      "LOADING DONE. EVENT RECIEVED", "Pressed continue"};
    // Each search starts from the previous match, so other messages may lie in between but the
    // order must hold. Once one is missing, it stays at the end and the later ones fail as well.
    auto it = logs.begin();
    for (auto& expected : order) {
        it = std::find(it, logs.end(), expected);
        EXPECT_NE(it, logs.end()) << expected << " missing or out of order";
    }
    EXPECT_EQ(std::count(logs.begin(), logs.end(), "Loading SC_Game"), 1);
    mg::Log::RemoveSink(sink);
}

TEST(ScriptDriver, MalformedLinesAndUnknownReferencesAreReportedAndTheRunGoesOn) {
    HeadlessRun r;
    const std::pair<std::string, std::string> cases[] = {
        {"not json", "malformed command line"},
        {R"({"nocmd":1})", "needs a \"cmd\""},
        {R"({"cmd":"fly"})", "unknown command 'fly'"},
        {R"({"cmd":"get","ref":"Nobody.field"})", "no live component of type 'Nobody'"},
        {R"({"cmd":"get","ref":"ApplicationStartPoint._nothing"})", "has no field '_nothing'"},
        {R"({"cmd":"get","ref":"bad"})", "must look like Type.field"},
        {R"({"cmd":"frames"})", "bad arguments for 'frames'"},
        {R"({"cmd":"press","path":"SC_EntryPoint:Nope"})", "no object at path"},
        {R"({"cmd":"set","ref":"ApplicationStartPoint._splashScreenVideo","value":"SC_EntryPoint:Nope"})",
         "no object at path"},
    };
    for (auto& [line, expected] : cases) {
        // Goes to Execute directly, since Do takes parsed JSON and could not send a malformed
        // line. The true result is what lets a run go on after an error.
        r.out.str("");
        EXPECT_TRUE(r.driver.Execute(line));
        // Parses the first output line; without a newline, find gives npos and substr takes the
        // whole text.
        json j = json::parse(r.out.str().substr(0, r.out.str().find('\n')));
        EXPECT_EQ(j["type"], "error") << line;
        EXPECT_NE(j["msg"].get<std::string>().find(expected), std::string::npos) << j["msg"];
    }
    // The last bad case tried to set this field, so the old value shows that a failed set changes
    // nothing.
    EXPECT_EQ(r.Get("ApplicationStartPoint._splashScreenVideo"), "SC_EntryPoint:SplashCanvas/SplashVideo");
    EXPECT_EQ(r.Get("ApplicationStartPoint._isSplashScreenEnded"), false);
    // Setting the flag by hand ends the splash without waiting for the video, and two frames are
    // enough to reach the menu.
    r.Do({{"cmd", "set"}, {"ref", "ApplicationStartPoint._isSplashScreenEnded"}, {"value", true}});
    r.Do({{"cmd", "frames"}, {"n", 2}});
    EXPECT_EQ(r.Do({{"cmd", "state"}})["active"], "SC_MainMenu");
    json pref = r.Do({{"cmd", "pref.set"}, {"key", "Complexity"}, {"type", "int"}, {"value", 2}});
    EXPECT_EQ(pref["type"], "result");
    EXPECT_EQ(r.Do({{"cmd", "pref.get"}, {"key", "Complexity"}, {"type", "int"}})["value"], 2);
    r.Do({{"cmd", "pref.delete"}, {"key", "Complexity"}});
    EXPECT_FALSE(r.Do({{"cmd", "pref.get"}, {"key", "Complexity"}})["present"]);
    EXPECT_EQ(r.Do({{"cmd", "tree"}, {"scene", "SC_MainMenu"}})["objects"][0]["name"], "RootController");
}

#ifdef MAULGRIM_BINARY
TEST(ScriptDriver, TheBinaryReadsAScriptFromStdinAndAContentErrorStopsTheStart) {
    std::string data = ::testing::TempDir() + "mg-binary-data";
    // printf repeats its format for each argument, which puts each command on its own line. The
    // variable stands after the pipe so that it reaches the binary, whose exit code is also the
    // pipeline's.
    std::string cmd =
        "printf '%s\\n' '{\"cmd\":\"frames\",\"n\":3}' '{\"cmd\":\"state\"}' | MAULGRIM_DATA_DIR=" + data +
        " " MAULGRIM_BINARY " --headless --seed 3 --script - 2>&1";
    auto run = mgtest::RunCommand(cmd);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find(R"("active":"SC_EntryPoint")"), std::string::npos) << run.output;

    cmd = "MAULGRIM_DATA_DIR=" + data + " " MAULGRIM_BINARY " --headless --scene NoSuchScene --frames 1 2>&1";
    run = mgtest::RunCommand(cmd);
    EXPECT_NE(run.exitCode, 0);
    EXPECT_NE(run.output.find("NoSuchScene.json: no such scene file"), std::string::npos) << run.output;
}
#endif
