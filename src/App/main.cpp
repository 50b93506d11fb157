/*
 * Reads the command line and starts one of three kinds of run: a replay, a game in a window or a
 * headless game. The options are first gathered into plain variables, and combinations are checked
 * after the loop, so their order on the line doesn't matter. The windowed path hands everything to
 * DesktopHost; the headless path builds a runtime and a ScriptDriver here and feeds it the bot, a
 * script, a number of frames or the built-in walk-through, in that order of preference. The exit
 * code tells how it went.
 */
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "App/AutoplayBot.h"
#include "App/DesktopHost.h"
#include "App/GameRecording.h"
#include "App/GameRuntime.h"
#include "App/ReplayRunner.h"
#include "App/ScriptDriver.h"

namespace {

void Usage() {
    std::cerr << "usage: maulgrim [--headless] [--script FILE|-] [--seed N] [--frames N] [--scene NAME]\n"
                 "                [--windowed | --fullscreen] [--size WxH] [--screenshot FILE]\n"
                 "                [--render-scale F] [--real-time] [--replay FILE]\n"
                 "                [--autoplay [--autoplay-mode ghost|normal]]\n"
                 "  --headless        run without a window or sound device\n"
                 "  --script FILE|-   read driver commands (JSON, one a line) from FILE or stdin;\n"
                 "                    with a window, {\"cmd\":\"screenshot\",\"file\":F} writes a PNG\n"
                 "  --seed N          seed of the random generator (a run is reproducible)\n"
                 "  --frames N        without a script: run N frames and stop (with a window: print\n"
                 "                    the average frame time)\n"
                 "  --scene NAME      start in this scene instead of SC_EntryPoint\n"
                 "  --windowed        a window (the default)\n"
                 "  --fullscreen      fill the screen\n"
                 "  --size WxH        window size in points (default 1280x720)\n"
                 "  --screenshot FILE with --frames N: write a PNG of frame N and stop; frames then\n"
                 "                    advance 1/60 s each, so the picture is reproducible\n"
                 "  --render-scale F  draw the 3D view at F times the window's resolution (0 < F <= 2;\n"
                 "                    default 1, or 0.5 on a software renderer)\n"
                 "  --real-time       with a window and a script: frames wait for the clock, so the\n"
                 "                    sound plays at the game's pace (for recordings of the output)\n"
                 "  --replay FILE     play a recorded run again (every run is recorded in the data\n"
                 "                    folder's replays/, the last ten kept), in the window or headless\n"
                 "  --autoplay        a bot plays from the splash on, through the touches a person has;\n"
                 "                    a --script then watches it (set and pref.set are refused)\n"
                 "  --autoplay-mode M ghost: the bot picks Ghost mode in the chapter window\n";
}

// Accepts a number that fills the whole text: "12abc" fails because end stops at the a. The minus
// sign is tested by hand, since strtoull would turn "-1" into a huge positive number.
bool ParseNumber(const char* text, unsigned long long& out) {
    char* end = nullptr;
    // strtoull sets errno on overflow but doesn't clear it on success, so an old value would make
    // a good number fail.
    errno = 0;
    out = std::strtoull(text, &end, 10);
    return errno == 0 && end && *end == '\0' && text[0] != '-';
}

// Writes w and h only on success, so a bad size leaves the caller's values alone. "1280x720"
// splits into 1280 and 720; in "1280x720x2" the second half is "720x2", which is refused.
bool ParseSize(const std::string& text, int& w, int& h) {
    auto x = text.find('x');
    if (x == std::string::npos) return false;
    unsigned long long a = 0, b = 0;
    if (!ParseNumber(text.substr(0, x).c_str(), a) || !ParseNumber(text.substr(x + 1).c_str(), b))
        return false;
    // Checked while the numbers are still 64 bits wide, so the casts below can't cut them. An
    // empty half, as in "x720", reads as 0 and is refused here.
    if (a < 64 || b < 64 || a > 16384 || b > 16384) return false;
    w = static_cast<int>(a);
    h = static_cast<int>(b);
    return true;
}

// A headless start without a script plays the scene flow and prints its trace.
const char* kWalkThrough = R"({"cmd":"seconds","s":6}
{"cmd":"state"}
{"cmd":"press","ref":"PrivatePolicyPopup.gotIt"}
{"cmd":"press","ref":"FearWardFirstPopup.gotItBtn"}
{"cmd":"press","ref":"MainMenuUIController._startButton"}
{"cmd":"frames","n":2}
{"cmd":"press","path":"SC_MainMenu:ChapterSelect/Window/Chapters/One/Enabled"}
{"cmd":"seconds","s":2}
{"cmd":"state"}
{"cmd":"press","ref":"LodingScreenUIController._continueBtn"}
{"cmd":"seconds","s":1}
{"cmd":"state"}
{"cmd":"quit"}
)";

}  // namespace

// Returns 64 for most command line mistakes, 66 for a script that can't be read, and 2 for a
// failed start or run or a bad render scale. The early returns use the comma operator: the message
// is written first, then the number after the comma is returned.
int main(int argc, char** argv) {
    RuntimeOptions options;
    bool headless = false;
    std::string script;
    unsigned long long frames = 0;
    DesktopOptions desktop;
    std::string screenshot;
    std::string replay;
    bool autoplay = false;
    AutoplayOptions bot;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Takes the following argument whatever it looks like, so "--script --seed" reads a script
        // called "--seed". It moves the loop's own i forward, which keeps the value from being
        // read as an option, and ends the process when nothing follows.
        auto next = [&](const char* what) -> const char* {
            if (i + 1 >= argc) {
                std::cerr << "maulgrim: " << a << " needs " << what << "\n";
                std::exit(64);
            }
            return argv[++i];
        };
        unsigned long long n = 0;
        if (a == "--headless") {
            headless = true;
        } else if (a == "--script") {
            script = next("a file name or -");
        } else if (a == "--seed") {
            if (!ParseNumber(next("a number"), n))
                return std::cerr << "maulgrim: --seed needs a number\n", 64;
            options.seed = n;
        } else if (a == "--frames") {
            if (!ParseNumber(next("a number"), n))
                return std::cerr << "maulgrim: --frames needs a number\n", 64;
            frames = n;
        } else if (a == "--scene") {
            options.startScene = next("a scene name");
        } else if (a == "--windowed") {
            desktop.fullscreen = false;
        } else if (a == "--fullscreen") {
            desktop.fullscreen = true;
        } else if (a == "--size") {
            if (!ParseSize(next("WxH"), desktop.width, desktop.height))
                return std::cerr << "maulgrim: --size needs WxH, for example 1280x720\n", 64;
        } else if (a == "--render-scale") {
            // Kept in a variable because the error message quotes the text again; a second call to
            // next would take another argument.
            const char* text = next("a number");
            if (!DesktopOptions::ParseRenderScale(text, desktop.renderScale))
                return std::cerr << "maulgrim: --render-scale needs a number above 0 and at most 2, not '"
                                 << text << "'\n",
                       2;
        } else if (a == "--real-time") {
            desktop.realTime = true;
        } else if (a == "--replay") {
            replay = next("a replay file");
        } else if (a == "--screenshot") {
            screenshot = next("a file name");
        } else if (a == "--autoplay") {
            autoplay = true;
        } else if (a == "--autoplay-mode") {
            std::string mode = next("ghost or normal");
            if (mode != "ghost" && mode != "normal")
                return std::cerr << "maulgrim: --autoplay-mode needs ghost or normal\n", 64;
            bot.ghost = mode == "ghost";
        } else if (a == "--help" || a == "-h") {
            Usage();
            return 0;
        } else {
            std::cerr << "maulgrim: unknown option " << a << "\n";
            Usage();
            return 64;
        }
    }
    if (!replay.empty() && !script.empty())
        return std::cerr << "maulgrim: --replay plays a recorded run; it takes no --script\n", 64;
    if (!replay.empty() && autoplay)
        return std::cerr << "maulgrim: --replay plays a recorded run; the bot cannot play it too\n", 64;
    // Leaves before the options for a new run are copied into desktop, so --seed, --scene,
    // --frames and --screenshot have no effect on a replay, and desktop.record isn't set by the
    // code below.
    if (!replay.empty()) return ReplayRunner::Main(replay, !headless, desktop);
    if (!headless) {
        desktop.record = true;
        // frames is 0 when --frames wasn't given, and then there is no frame N to take the picture
        // of.
        if (!screenshot.empty() && frames == 0)
            return std::cerr << "maulgrim: --screenshot needs --frames N\n", 64;
        desktop.runtime = options;
        desktop.frames = static_cast<int>(frames);
        desktop.screenshot = screenshot;
        desktop.reportFrameTime = frames > 0;
        // A fixed step makes the picture depend on the frame number and not on how fast the
        // machine draws.
        if (!screenshot.empty()) desktop.fixedFrameTime = 1.f / 60.f;
        DesktopHost host(desktop);
        std::string error;
        if (!host.Start(&error)) {
            std::cerr << "maulgrim: cannot start: " << error << "\n";
            return 2;
        }
        // The bot's seed keeps the low 32 bits: 4294967297 becomes 1, while the game's own seed
        // stays whole. It is copied after the loop, so --seed may stand before or after
        // --autoplay.
        bot.seed = static_cast<std::uint32_t>(options.seed);
        // Built in each run but attached only with --autoplay. Declared after the host, it is
        // destroyed before the runtime it may be attached to.
        AutoplayBot player(bot);
        if (autoplay) player.Attach(host.runtime());
        if (!script.empty()) {
            if (script == "-") return host.RunScript(std::cin, std::cout);
            // The stream has to outlive the call, since RunScript reads from it while the game
            // runs.
            std::ifstream in(script);
            if (!in) {
                std::cerr << "maulgrim: cannot read script " << script << "\n";
                return 66;
            }
            return host.RunScript(in, std::cout);
        }
        return host.Run();
    }
    if (!screenshot.empty())
        return std::cerr << "maulgrim: --screenshot needs a window (drop --headless)\n", 64;
    // A scale above 0 counts as one asked for; without a window there is no picture to apply it
    // to.
    if (desktop.renderScale > 0.f)
        return std::cerr << "maulgrim: --render-scale needs a window (drop --headless)\n", 64;
    options.headless = true;

    GameRuntime runtime(options);
    // Built before Start, so its log sink and scene subscriptions already listen while the first
    // scene loads. Declared after the runtime, it goes first at exit, as it holds a reference to
    // it.
    ScriptDriver driver(runtime, std::cout);
    // Also made before Start, but told Started only once that has worked. It may be null, hence
    // the test below.
    auto recording = GameRecording::ForNewRun(runtime);
    std::string error;
    if (!runtime.Start(&error)) {
        std::cerr << "maulgrim: cannot start: " << error << "\n";
        return 2;
    }
    if (recording) recording->Started();
    bot.seed = static_cast<std::uint32_t>(options.seed);
    AutoplayBot player(bot);
    if (autoplay) player.Attach(runtime);
    // With a script as well, this block is skipped: the bot stays attached and plays during the
    // frames that the script's commands run.
    if (autoplay && script.empty()) {
        // Plays until the game is won or the bot gives up after a long night.
        while (!player.finished() && !driver.failed() && player.playSeconds() < 6 * 3600.0 &&
               !runtime.engine().quitRequested())
            driver.RunFrames(60);
        // Written after a failure too, so the output shows how far the bot got; the exit code
        // tells the two endings apart.
        driver.Emit({{"type", "autoplay"},
                     {"seconds", player.playSeconds()},
                     {"deaths", player.deaths()},
                     {"chapters", player.chaptersDone()}});
        return driver.failed() ? 2 : 0;
    }
    // Tested before the frame count, so in a headless run a script wins and --frames is ignored.
    if (!script.empty()) {
        if (script == "-") return driver.Run(std::cin);
        std::ifstream in(script);
        if (!in) {
            std::cerr << "maulgrim: cannot read script " << script << "\n";
            return 66;
        }
        return driver.Run(in);
    }
    if (headless && frames > 0) {
        // Runs without any commands, so the output holds just the log lines and scene events.
        driver.RunFrames(static_cast<int>(frames));
        return driver.failed() ? 2 : 0;
    }
    // The walk-through goes through the same Run as a script file, with the same exit codes. A
    // press on a popup that isn't there gives an error line and the walk goes on with its next
    // command.
    std::istringstream walk(kWalkThrough);
    return driver.Run(walk);
}
