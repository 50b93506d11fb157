#pragma once

#include <cstddef>
#include <filesystem>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "App/DesktopHost.h"
#include "App/GameRuntime.h"
#include "Platform/Core/Event.h"
#include "Platform/Replay/Replay.h"
#include "Platform/Replay/ReplayFile.h"
#include "Platform/Replay/ReplayPlayer.h"

class ScriptDriver;

/// Plays a recorded run again: the same start (seed, scene, profile, language, play mode), then
/// frame by frame the recorded inputs, deltas and clock, each frame's state hash checked against
/// the recording's. The same for the headless host and the window.
class ReplayRunner {
public:
    /// Exit codes of a replay run.
    static constexpr int kMatched = 0, kDiverged = 1, kRefused = 65;

    /// Reads `file`; null with one line in `error` when it is unreadable, damaged or of another
    /// version than `version` (`why` says which).
    static std::unique_ptr<ReplayRunner> Open(const std::filesystem::path& file, std::string* error,
                                              mg::ReplayFile::Refusal* why = nullptr,
                                              const std::string& version = "");
    explicit ReplayRunner(mg::Replay replay);
    ~ReplayRunner();

    /// The runtime options that start the run as it was recorded.
    RuntimeOptions Options(bool headless) const;
    /// After the runtime exists and before its Start: the profile, the item files, the language,
    /// and the recorded clock. False with why.
    bool BeforeStart(GameRuntime& runtime, std::string* error);
    /// After the runtime's Start.
    void AfterStart();

    bool done() const { return !_player || _player->done(); }
    /// Runs the next recorded frame; recorded driver lines run through `driver`.
    void Step(GameRuntime& runtime, ScriptDriver& driver);
    /// Writes the summary line through `driver` and returns the exit code.
    int Finish(ScriptDriver& driver);

    const mg::Replay& replay() const { return _replay; }
    const std::vector<std::string>& deaths() const { return _deaths; }

    /// `maulgrim --headless --replay FILE`: the whole replay, JSON lines to `out`.
    static int RunHeadless(const std::filesystem::path& file, std::ostream& out);
    /// `maulgrim --replay FILE` (in `window` or not): the replay in a data folder of its own, so the
    /// player's profile, item files and analytics stay untouched.
    static int Main(const std::filesystem::path& file, bool window, const DesktopOptions& desktop);

private:
    void Host(const mg::InputEvent& event, GameRuntime& runtime, ScriptDriver& driver);

    mg::Replay _replay;
    std::unique_ptr<mg::ReplayPlayer> _player;
    std::vector<std::string> _deaths;
    mg::Subscription _deathWatch;
    bool _reportedDivergence = false;
};
