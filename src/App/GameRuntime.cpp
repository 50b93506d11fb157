#include "App/GameRuntime.h"

#include "App/GameComponents.h"
#include "App/GameRecording.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Random.h"
#include "Platform/Core/Time.h"
#include "Platform/Device/Device.h"
#include "Platform/Files/Files.h"
#include "Platform/PlatformSystems.h"
#include "Platform/Preferences/Preferences.h"
#include "Platform/Replay/StateHash.h"
#include "Platform/SceneData/SceneLoader.h"
#include "Platform/UI/UISystem.h"

GameRuntime::GameRuntime(RuntimeOptions options) : _options(std::move(options)) {
    mg::Files::SetContentFallback(MAULGRIM_SOURCE_CONTENT);
    RegisterAllComponents();
    if (_options.memoryPreferences) {
        _preferences = mg::PreferencesStore::OpenInMemory();
    } else {
        _preferences = mg::PreferencesStore::Open(mg::Files::PersistentDataPath() / "preferences.db");
    }
    mg::Preferences::SetCurrent(_preferences.get());
    mg::Random::Seed(_options.seed);
    _engine = std::make_unique<mg::Engine>();
    if (_options.installHostSystems) _options.installHostSystems(*_engine);
    mg::InstallPlatformSystems(*_engine, _options.headless);
    // Without a window there is nobody to read a web page: the address goes to the log.
    if (_options.headless)
        mg::Device::SetUrlHandler(
            [](const std::string& url) { mg::Log::Info("Web address not opened: " + url); });
    if (auto* ui = _engine->GetSystem<mg::UISystem>())
        ui->SetScreenSize({_options.screenWidth, _options.screenHeight});
    _engine->scenes().SetSource(std::make_unique<mg::SceneLoader>(mg::Files::ContentPath()));
}

GameRuntime::~GameRuntime() {
    _engine.reset();
    if (_options.headless) mg::Device::SetUrlHandler(nullptr);
    mg::Preferences::SetCurrent(nullptr);
}

bool GameRuntime::Start(std::string* error) {
    // The game scene waits, paused, for the loading screen's continue. Started on its own there
    // is no loading screen, so the first frame does what the continue would.
    _continueAfterFirstFrame = _options.startScene != "SC_EntryPoint" && _options.startScene != "SC_Loading";
    _engine->scenes().LoadSceneImmediate(_options.startScene);
    if (_engine->failed()) {
        if (error) *error = _engine->failure();
        return false;
    }
    return true;
}

void GameRuntime::Frame(float unscaledDelta) {
    // A bot's touches of this frame go in before the recording closes the frame's inputs.
    if (_beforeFrame) _beforeFrame();
    if (_recording) _recording->BeforeFrame(unscaledDelta);
    _engine->Frame(unscaledDelta);
    if (_continueAfterFirstFrame) {
        _continueAfterFirstFrame = false;
        mg::Time::SetTimeScale(1.f);
    }
    if (_recording) _recording->AfterFrame(mg::StateHash::Of(*_engine));
    if (_afterFrame) _afterFrame();
}
