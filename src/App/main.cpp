#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "App/GameRuntime.h"
#include "App/ScriptDriver.h"

namespace {

void Usage() {
    std::cerr << "usage: maulgrim [--headless] [--script FILE|-] [--seed N] [--frames N] [--scene NAME]\n"
                 "  --headless        run without a window or sound device\n"
                 "  --script FILE|-   read driver commands (JSON, one a line) from FILE or stdin\n"
                 "  --seed N          seed of the random generator (a run is reproducible)\n"
                 "  --frames N        without a script: run N frames and stop\n"
                 "  --scene NAME      start in this scene instead of SC_EntryPoint\n";
}

bool ParseNumber(const char* text, unsigned long long& out) {
    char* end = nullptr;
    errno = 0;
    out = std::strtoull(text, &end, 10);
    return errno == 0 && end && *end == '\0' && text[0] != '-';
}

// Until the window host exists, a plain start plays the scene flow headless and prints its trace.
const char* kWalkThrough = R"({"cmd":"seconds","s":6}
{"cmd":"state"}
{"cmd":"press","ref":"StartGameButton._button"}
{"cmd":"seconds","s":2}
{"cmd":"state"}
{"cmd":"press","ref":"LodingScreenUIController._continueBtn"}
{"cmd":"seconds","s":1}
{"cmd":"state"}
{"cmd":"quit"}
)";

}  // namespace

int main(int argc, char** argv) {
    RuntimeOptions options;
    bool headless = false;
    std::string script;
    unsigned long long frames = 0;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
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
            if (!ParseNumber(next("a number"), n)) return std::cerr << "maulgrim: --seed needs a number\n", 64;
            options.seed = n;
        } else if (a == "--frames") {
            if (!ParseNumber(next("a number"), n)) return std::cerr << "maulgrim: --frames needs a number\n", 64;
            frames = n;
        } else if (a == "--scene") {
            options.startScene = next("a scene name");
        } else if (a == "--help" || a == "-h") {
            Usage();
            return 0;
        } else {
            std::cerr << "maulgrim: unknown option " << a << "\n";
            Usage();
            return 64;
        }
    }
    options.headless = true;

    GameRuntime runtime(options);
    ScriptDriver driver(runtime, std::cout);
    std::string error;
    if (!runtime.Start(&error)) {
        std::cerr << "maulgrim: cannot start: " << error << "\n";
        return 2;
    }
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
        driver.RunFrames(static_cast<int>(frames));
        return driver.failed() ? 2 : 0;
    }
    std::istringstream walk(kWalkThrough);
    return driver.Run(walk);
}
