/*
 * Replays a recorded run and reports whether it went the same way. Open reads the file, Options
 * gives the settings to build the runtime with, BeforeStart restores the profile and creates the
 * player, and AfterStart sets the play mode once the scene is loaded. Step then runs one recorded
 * frame at a time until done(), and Finish compares the results and picks the exit code.
 * RunHeadless and Main put these calls in that order for the console and the window.
 */
#include "App/ReplayRunner.h"

#include <cstdlib>
#include <iostream>
#include <system_error>

#include <unistd.h>

#include "App/GameReplay.h"
#include "App/PlayScreenKeys.h"
#include "App/ScriptDriver.h"
#include "Platform/AnalyticsClient/AnalyticsClient.h"
#include "Platform/Core/Time.h"
#include "Platform/Input/InputSystem.h"
#include "Platform/Replay/StateHash.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/UISystem.h"

namespace {

// Does nothing for a null or hidden button, so a recorded key has no effect where its button isn't
// showing.
void PressShown(mg::Button* button) {
    auto* ui = mg::UISystem::Current();
    if (button && ui && button->gameObject().activeInHierarchy()) ui->PressWidget(button->gameObject());
}

}  // namespace

// An empty `version` stands for the running game's own.
std::unique_ptr<ReplayRunner> ReplayRunner::Open(const std::filesystem::path& file, std::string* error,
                                                 mg::ReplayFile::Refusal* why, const std::string& version) {
    auto replay = mg::ReplayFile::Read(file, version.empty() ? GameReplay::Version() : version, error, why);
    if (!replay) return nullptr;
    return std::make_unique<ReplayRunner>(std::move(*replay));
}

ReplayRunner::ReplayRunner(mg::Replay replay) : _replay(std::move(replay)) {}

ReplayRunner::~ReplayRunner() = default;

RuntimeOptions ReplayRunner::Options(bool headless) const {
    RuntimeOptions o;
    o.seed = _replay.seed;
    o.headless = headless;
    // The recorded profile is the one played with; the player's own stays as it is.
    o.memoryPreferences = true;
    o.startScene = _replay.startScene;
    o.screenWidth = _replay.screenWidth;
    o.screenHeight = _replay.screenHeight;
    return o;
}

// Needs the runtime to exist, because its constructor sets the current preferences store that
// RestorePreferences clears and fills. With the settings from Options that store is in memory.
bool ReplayRunner::BeforeStart(GameRuntime& runtime, std::string* error) {
    if (!GameReplay::RestoreFiles(_replay, error) || !GameReplay::RestorePreferences(_replay, error))
        return false;
    if (auto* ui = runtime.engine().GetSystem<mg::UISystem>())
        ui->SetScreenSize({_replay.screenWidth, _replay.screenHeight});
    // Created after the restore has succeeded; until then done() is true and Step does nothing.
    _player = std::make_unique<mg::ReplayPlayer>(_replay);
    // The callback holds `this`, so the runner must stay at one address while the subscription
    // lives.
    _deathWatch = mg::AnalyticsClient::OnEventSent().Subscribe([this](const mg::AnalyticsEvent& e) {
        // Builds the same "frame:killer" text that WriteDeath records, so Finish can compare the
        // lists directly. The killer is what follows the last colon: at frame 812,
        // "EnemyCaught:a:b" gives "812:b".
        if (e.eventId.rfind("EnemyCaught:", 0) == 0)
            _deaths.push_back(std::to_string(mg::Time::frameCount()) + ":" +
                              e.eventId.substr(e.eventId.rfind(':') + 1));
    });
    return true;
}

// The play mode goes into the enemy controller, so it can't be set before the start scene has
// brought one up.
void ReplayRunner::AfterStart() {
    GameReplay::RestorePlayMode(_replay);
}

// Handles the recorded events that the player passes on: window size changes and commands. Other
// kinds are ignored.
void ReplayRunner::Host(const mg::InputEvent& e, GameRuntime& runtime, ScriptDriver& driver) {
    if (e.kind == mg::InputEvent::Kind::ScreenSize) {
        if (auto* ui = runtime.engine().GetSystem<mg::UISystem>()) ui->SetScreenSize(e.position);
        return;
    }
    if (e.kind != mg::InputEvent::Kind::Command) return;
    // Key names are matched to the buttons on screen now; a line starting with '{' is a script
    // command and goes to the driver. Anything else is skipped.
    const std::string& c = e.name;
    if (c == "key:context")
        PressShown(PlayScreenKeys::ContextButton());
    else if (c == "key:lamp")
        PressShown(PlayScreenKeys::LampButton());
    else if (c == "key:tasks")
        PressShown(PlayScreenKeys::TaskButton());
    else if (c == "key:back")
        PlayScreenKeys::Back();
    else if (!c.empty() && c[0] == '{')
        driver.Execute(c);
}

void ReplayRunner::Step(GameRuntime& runtime, ScriptDriver& driver) {
    if (done()) return;
    // Read first, so that a divergence is reported under the index of the frame about to run.
    const std::size_t frame = _player->next();
    const float delta = _player->BeginFrame(runtime.engine().GetSystem<mg::InputSystem>(),
                                            [&](const mg::InputEvent& e) { Host(e, runtime, driver); });
    runtime.Frame(delta);
    // EndFrame stands first in the condition so that it runs on every step; behind the flag,
    // frames after the first divergence would no longer be compared. One report is written, and
    // the replay carries on.
    if (!_player->EndFrame(mg::StateHash::Of(runtime.engine())) && !_reportedDivergence) {
        _reportedDivergence = true;
        driver.Emit({{"type", "replay"}, {"event", "diverged"}, {"replayFrame", frame}});
    }
}

int ReplayRunner::Finish(ScriptDriver& driver) {
    const std::vector<std::string> recorded = GameReplay::Deaths(_replay);
    const bool sameDeaths = recorded == _deaths;
    const std::size_t frames = _replay.frames.size();
    const std::size_t played = _player ? _player->next() : 0;
    // An early stop counts as diverged too: 60 frames played of 100 don't match, even if each hash
    // agreed.
    const bool matched = _player && !_player->firstMismatch() && played == frames;
    nlohmann::json end = {{"type", "replay"},
                          {"event", "end"},
                          {"frames", frames},
                          {"played", played},
                          {"matched", _player ? _player->matched() : 0},
                          {"deaths", _deaths},
                          {"recordedDeaths", recorded},
                          {"sameDeaths", sameDeaths}};
    if (_player && _player->firstMismatch()) end["firstDivergence"] = *_player->firstMismatch();
    driver.Emit(std::move(end));
    return matched && sameDeaths ? kMatched : kDiverged;
}

// Returns kRefused when the file or its profile can't be used, and 2 when the game itself fails to
// start or breaks down on the way. A breakdown writes the engine's failure instead of the summary.
int ReplayRunner::RunHeadless(const std::filesystem::path& file, std::ostream& out) {
    std::string error;
    auto runner = Open(file, &error);
    if (!runner) {
        std::cerr << "maulgrim: cannot replay: " << error << "\n";
        return kRefused;
    }
    GameRuntime runtime(runner->Options(true));
    ScriptDriver driver(runtime, out);
    // A recording made in the window may hold its screenshots; here they draw nothing.
    driver.AddCommand("screenshot", [](const nlohmann::json&) {});
    if (!runner->BeforeStart(runtime, &error)) {
        std::cerr << "maulgrim: cannot replay: " << file.string() << ": " << error << "\n";
        return kRefused;
    }
    if (!runtime.Start(&error)) {
        std::cerr << "maulgrim: cannot start: " << error << "\n";
        return 2;
    }
    runner->AfterStart();
    driver.Emit({{"type", "replay"},
                 {"event", "start"},
                 {"file", file.string()},
                 {"frames", runner->replay().frames.size()}});
    // A failed engine ends the loop early, so the failure is tested again below before Finish is
    // reached.
    while (!runner->done() && !runtime.engine().failed())
        runner->Step(runtime, driver);
    if (runtime.engine().failed()) {
        driver.Error(runtime.engine().failure());
        return 2;
    }
    return runner->Finish(driver);
}

// Both modes share one temporary data folder, which is removed at the end whatever the outcome.
int ReplayRunner::Main(const std::filesystem::path& file, bool window, const DesktopOptions& desktop) {
    namespace fs = std::filesystem;
    std::error_code ec;
    // The process id keeps replays running side by side out of each other's folders.
    const fs::path sandbox = fs::temp_directory_path(ec) / ("maulgrim-replay-" + std::to_string(::getpid()));
    fs::create_directories(sandbox, ec);
    ::setenv("MAULGRIM_DATA_DIR", sandbox.c_str(), 1);
    int code = 0;
    if (!window) {
        code = RunHeadless(file, std::cout);
    } else {
        std::string error;
        auto runner = Open(file, &error);
        if (!runner) {
            std::cerr << "maulgrim: cannot replay: " << error << "\n";
            code = kRefused;
        } else {
            DesktopOptions options = desktop;
            options.runtime = runner->Options(false);
            // Playing a replay must not record another one.
            options.record = false;
            // The callback returns nothing, so its outcome comes back through this flag. It starts
            // true so that a host failing before the callback gives exit code 2, not kRefused.
            bool prepared = true;
            options.beforeStart = [&](GameRuntime& runtime) {
                prepared = runner->BeforeStart(runtime, &error);
            };
            DesktopHost host(options);
            if (!host.Start(&error) || !prepared) {
                std::cerr << "maulgrim: cannot replay: " << file.string() << ": " << error << "\n";
                code = prepared ? 2 : kRefused;
            } else {
                runner->AfterStart();
                code = host.RunReplay(*runner, std::cout);
            }
        }
    }
    // The host's scope has closed by now, so its runtime no longer uses the folder.
    fs::remove_all(sandbox, ec);
    return code;
}
