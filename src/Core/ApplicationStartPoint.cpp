/*
 * Runs the launch as one routine: analytics start first, then a wait on a single flag, then the
 * load of the main menu. The flag is raised by the video's end callback, or at once when no video
 * is referenced, so a missing reference cannot hold the launch at the splash scene.
 */
#include "Core/ApplicationStartPoint.h"

#include "Core/GameData.h"
#include "Core/SceneNameSaver.h"
#include "Platform/AnalyticsClient/AnalyticsClient.h"
#include "Platform/AnalyticsClient/SocialNetworkSdk.h"
#include "Platform/Core/Engine.h"
#include "Platform/Core/Log.h"
#include "Platform/Preferences/Preferences.h"
#include "Platform/SceneData/FieldVisitor.h"

void ApplicationStartPoint::Visit(mg::FieldVisitor& v) {
    v("_splashScreenVideo", _splashScreenVideo);
    v.State("_isSplashScreenEnded", _isSplashScreenEnded);
}

void ApplicationStartPoint::Awake() {
    // The rate-us window may be offered once in every run.
    mg::Preferences::DeleteKey("RateShown");
}

void ApplicationStartPoint::Start() {
    StartRoutine(StartUp());
}

mg::Routine ApplicationStartPoint::StartUp() {
    mg::AnalyticsClient::Initialize();
    // OnEnd also reports an end that came before this subscription (a clip that failed to open).
    if (auto* video = _splashScreenVideo.Get()) {
        _videoEnd = video->OnEnd([this](mg::VideoPlayer& p) { EndReached(p); });
    } else {
        mg::Log::Error("ApplicationStartPoint on '" + gameObject().name() + "': no splash video to wait for");
        _isSplashScreenEnded = true;
    }
    co_await mg::Until([this] { return _isSplashScreenEnded; });
    // Saved before LoadScene is called, so the name recorded is that of the scene being left and
    // not the menu's.
    if (auto* saver = SceneNameSaver::Instance()) saver->SaveCurrentSceneName();
    mg::Engine::Current()->scenes().LoadScene(GameData::SceneNaming::MAIN_MENU_SCENE);
    mg::SocialNetworkSdk::Initialize();
}

void ApplicationStartPoint::EndReached(mg::VideoPlayer&) {
    _videoEnd.Reset();
    _isSplashScreenEnded = true;
}
