#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "Platform/Core/Engine.h"
#include "Platform/Preferences/PreferencesStore.h"

struct RuntimeOptions {
    std::uint64_t seed = 1;
    bool headless = true;
    /// Tests keep their preferences in memory; the game keeps them in the data folder.
    bool memoryPreferences = false;
    std::string startScene = "SC_EntryPoint";
    float screenWidth = 1280.f;
    float screenHeight = 720.f;
};

/// One run of the game: the preferences store, the engine with its systems, the scenes.
class GameRuntime {
public:
    explicit GameRuntime(RuntimeOptions options);
    ~GameRuntime();

    /// Loads the start scene. False (with the content error) when it cannot start.
    bool Start(std::string* error);
    void Frame(float unscaledDelta);
    mg::Engine& engine() { return *_engine; }
    const RuntimeOptions& options() const { return _options; }

private:
    RuntimeOptions _options;
    std::unique_ptr<mg::PreferencesStore> _preferences;
    std::unique_ptr<mg::Engine> _engine;
};
