#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "Platform/Core/Event.h"
#include "Platform/Replay/ReplayRecorder.h"

class GameRuntime;

/// Records one run of the game into a replay file: made after the runtime and before its Start,
/// it holds the profile as it was, then every frame; it saves every minute of frames and when it
/// goes. It must go before its runtime does.
class GameRecording {
public:
    GameRecording(GameRuntime& runtime, std::filesystem::path file);
    ~GameRecording();
    GameRecording(const GameRecording&) = delete;
    GameRecording& operator=(const GameRecording&) = delete;

    /// A recording of a new run in the replay folder, the older ones beyond the last ten removed.
    static std::unique_ptr<GameRecording> ForNewRun(GameRuntime& runtime);

    /// After the runtime's Start: what the first scene set up.
    void Started();
    /// Writes the file as it stands (atomically). False with why.
    bool Save(std::string* error = nullptr);

    /// A host's own command (a key, a driver line) around `run`.
    template <class F>
    void Command(const std::string& text, F&& run) {
        _recorder.BeginCommand();
        run();
        _recorder.EndCommand(text);
    }

    // The runtime's frame calls these.
    void BeforeFrame(float delta) { _recorder.BeginFrame(delta); }
    void AfterFrame(std::uint32_t stateHash);

    mg::ReplayRecorder& recorder() { return _recorder; }
    const std::filesystem::path& file() const { return _file; }

private:
    GameRuntime& _runtime;
    std::filesystem::path _file;
    mg::ReplayRecorder _recorder;
    mg::Subscription _deaths;
};
