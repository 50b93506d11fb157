#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "Platform/Core/Engine.h"
#include "Platform/Preferences/PreferencesStore.h"

class GameRecording;

struct RuntimeOptions {
    std::uint64_t seed = 1;
    bool headless = true;
    /// Tests keep their preferences in memory; the game keeps them in the data folder.
    bool memoryPreferences = false;
    std::string startScene = "SC_EntryPoint";
    float screenWidth = 1280.f;
    float screenHeight = 720.f;
    /// A host's own systems (the desktop's video decoder), installed before the platform's defaults.
    std::function<void(mg::Engine&)> installHostSystems;
};

/// One run of the game: the preferences store, the engine with its systems, the scenes.
class GameRuntime {
public:
    explicit GameRuntime(RuntimeOptions options);
    ~GameRuntime();

    /// Loads the start scene. False (with the content error) when it cannot start. A start scene
    /// other than the entry point or the loading scene runs unpaused from its second frame.
    bool Start(std::string* error);
    void Frame(float unscaledDelta);
    /// Runs after every Frame (the desktop host draws and swaps there during a script).
    void SetAfterFrame(std::function<void()> afterFrame) { _afterFrame = std::move(afterFrame); }
    /// Runs before every Frame (the autoplay bot gives its inputs there).
    void SetBeforeFrame(std::function<void()> beforeFrame) { _beforeFrame = std::move(beforeFrame); }
    /// While a bot plays, a script may watch but not write fields or preferences.
    void RefuseDriverWrites(bool refuse) { _driverWritesRefused = refuse; }
    bool driverWritesRefused() const { return _driverWritesRefused; }
    mg::Engine& engine() { return *_engine; }
    /// The recording of this run, or null; a recording sets itself here while it lives.
    GameRecording* recording() const { return _recording; }
    void SetRecording(GameRecording* recording) { _recording = recording; }
    const RuntimeOptions& options() const { return _options; }

private:
    RuntimeOptions _options;
    std::unique_ptr<mg::PreferencesStore> _preferences;
    std::unique_ptr<mg::Engine> _engine;
    std::function<void()> _afterFrame;
    std::function<void()> _beforeFrame;
    bool _driverWritesRefused = false;
    bool _continueAfterFirstFrame = false;
    GameRecording* _recording = nullptr;
};
