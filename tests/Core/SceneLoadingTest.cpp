/*
 * Checks scene loading at two levels: the scene managers by themselves in a TestWorld with
 * one-object scenes, and a full GameRuntime opening the SC_ scenes. Loading and unloading finish
 * in later frames, so the tests make a request, step frames, and then look at scene counts,
 * callbacks and captured log lines. In a TestWorld, a scene that is to be loaded by name later is
 * first added to the world's source.
 */
#include <gtest/gtest.h>

#include "App/GameRuntime.h"
#include "Core/EnemyBehaviourController.h"
#include "Core/LoadingController.h"
#include "Core/LoadingScreen.h"
#include "Core/ScenesService.h"
#include "Core/SimpleSceneManager.h"
#include "Platform/AnalyticsClient/AnalyticsClient.h"
#include "Platform/AnalyticsClient/SocialNetworkSdk.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Time.h"
#include "Platform/Preferences/Preferences.h"
#include "Support/TestWorld.h"

namespace {

// Holds one object in spite of its name; the tests that use it look at which scenes are loaded,
// not at what is in them.
mg::Json Empty() {
    return mg::Json::parse(R"({"objects":[{"name":"Thing"}]})");
}

// Checks done before each frame, so a condition that already holds costs no frame. It gives up
// without reporting after maxFrames, by default 600 frames or 10 seconds of game time, so the
// caller's later checks have to notice a timeout.
void SceneLoadingRunUntil(GameRuntime& r, const std::function<bool()>& done, int maxFrames = 600) {
    for (int i = 0; i < maxFrames && !done(); ++i)
        r.Frame(1.f / 60.f);
}

// Builds the runtime with preferences kept in memory. The caller still has to call Start, and can
// change state between the two steps. The returned temporary is constructed directly in the
// caller's variable, without a copy or move.
GameRuntime Runtime(const std::string& start) {
    RuntimeOptions o;
    o.memoryPreferences = true;
    o.startScene = start;
    return GameRuntime(o);
}

}  // namespace

TEST(SimpleSceneManager, ASecondLoadOfAPendingNameIsIgnoredAndItsCallbackDropped) {
    mgtest::TestWorld w;
    w.Load("Base", Empty());
    w.source().Add("Extra", Empty());
    mg::LogCapture log;
    int first = 0, second = 0;
    SimpleSceneManager::LoadAdditively("Extra", [&] { ++first; });
    SimpleSceneManager::LoadAdditively("Extra", [&] { ++second; });
    EXPECT_TRUE(SimpleSceneManager::IsLoadPending("Extra"));
    w.Frames(10);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
    // Both requests write the log line, but only one load runs: the count is 2 while the scenes
    // are just Base and Extra.
    EXPECT_EQ(log.Count("Loading Extra"), 2);
    EXPECT_EQ(w.scenes().sceneCount(), 2);
    EXPECT_EQ(SimpleSceneManager::GetLoadingAsyncOperation("Extra"), nullptr);
    // Progress falls back to 0 once the load is finished and its operation forgotten, so 0 does
    // not mean that the scene is absent.
    EXPECT_EQ(SimpleSceneManager::GetLoadingProgress("Extra"), 0.f);
    // Loaded already: not loaded twice.
    SimpleSceneManager::LoadAdditively("Extra", [&] { ++first; });
    w.Frames(10);
    EXPECT_EQ(w.scenes().sceneCount(), 2);

    int unloaded = 0;
    SimpleSceneManager::Unload("Extra", [&] { ++unloaded; });
    SimpleSceneManager::Unload("Extra", [&] { ++unloaded; });
    // The repeated unload logs an error and its callback is dropped. The capture has been open
    // since before the first load, so a count of 1 also shows that the repeated loads logged no
    // error.
    EXPECT_EQ(log.CountLevel(mg::LogLevel::Error), 1);
    w.Frames(2);
    EXPECT_EQ(unloaded, 1);
    EXPECT_EQ(w.scenes().sceneCount(), 1);
}

TEST(ScenesService, LoadBehindALoadingScreenCallsBackBeforeHidingAndUnloadsTheScreenLast) {
    mgtest::TestWorld w;
    w.Load("Base", Empty());
    w.source().Add("Target", Empty());
    w.source().Add("Screen", Empty());
    // Writes the order of the calls it receives into trace, which the test must set before use
    // because the pointer has no initial value. Shown answers at once, while Hide keeps its
    // callback so that the test decides when hiding is over.
    struct FakeScreen : ILoadingScreen {
        std::vector<std::string>* trace;
        std::string Scene() const override { return "Screen"; }
        void Shown(Callback cb) override {
            trace->push_back("shown");
            cb();
        }
        void Hide(Callback cb) override {
            trace->push_back("hide");
            pendingHide = cb;
        }
        void AddProgress(std::shared_ptr<mg::AsyncOperation> op) override {
            trace->push_back(op ? "progress" : "no-progress");
        }
        Callback pendingHide;
    };
    std::vector<std::string> trace;
    auto screen = std::make_shared<FakeScreen>();
    screen->trace = &trace;
    ScenesService::LoadScene("Target", screen, [&] { trace.push_back("loaded"); });
    w.Frames(20);
    EXPECT_EQ(trace, (std::vector<std::string>{"shown", "progress", "loaded", "hide"}));
    EXPECT_NE(w.scenes().GetSceneByName("Screen"), nullptr);  // still up until hidden
    ASSERT_TRUE(screen->pendingHide);
    auto hidden = std::move(screen->pendingHide);  // the callback holds the screen: break the cycle
    // Moving from a callable need not leave it empty, so the member is cleared explicitly.
    screen->pendingHide = nullptr;
    // Reporting the end of hiding is what lets the Screen scene be unloaded; the frames after it
    // give the unload time to finish.
    hidden();
    w.Frames(2);
    EXPECT_EQ(w.scenes().GetSceneByName("Screen"), nullptr);
    EXPECT_NE(w.scenes().GetSceneByName("Target"), nullptr);
}

TEST(LoadingScreen, WithoutAViewNothingIsLoaded) {
    mgtest::TestWorld w;
    w.Load("Base", Empty());
    mg::LogCapture log;
    auto screen = LoadingScreen::Create();
    w.Frames(30);
    EXPECT_FALSE(screen->inited());
    // Just Base is loaded, so there is no view to find, and after thirty frames the screen has
    // neither initialised nor opened another scene.
    EXPECT_EQ(w.scenes().sceneCount(), 1);
    EXPECT_TRUE(log.Contains("No loading screen view is loaded"));
}

TEST(LoadingScene, GhostModeTextStaysOnlyInGhostMode) {
    for (auto mode : {MaulgrimBehaviourEnum::Normal, MaulgrimBehaviourEnum::Ghost}) {
        GameRuntime r = Runtime("SC_MainMenu");
        ASSERT_TRUE(r.Start(nullptr));
        // Set before SC_Loading is requested, so the mode is already in place when the text object
        // starts.
        EnemyBehaviourController::instance()->CurrentState = mode;
        r.engine().scenes().LoadScene("SC_Loading");
        r.Frame(1.f / 60.f);
        mg::GameObject* text =
            r.engine().scenes().GetSceneByName("SC_Loading")->FindObject("LoadingCanvas/GhostModeText");
        // The text must be found in both modes, so the lookup has to return inactive objects too.
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->activeSelf(), mode == MaulgrimBehaviourEnum::Ghost);
    }
}

TEST(LoadingScene, TheMenusDirectStartThroughTheServiceLoadsTheGameSceneOnce) {
    GameRuntime r = Runtime("SC_MainMenu");
    ASSERT_TRUE(r.Start(nullptr));
    int gameLoads = 0;
    auto sub = r.engine().scenes().sceneLoaded.Subscribe([&](mg::Scene& s, mg::LoadSceneMode) {
        if (s.name() == "SC_Game") ++gameLoads;
    });
    {
        // The screen is made while only the menu is loaded, so it has no view to show yet and says so.
        mg::LogCapture log;
        ScenesService::LoadScene("SC_Game", LoadingScreen::Create(), nullptr);
        // Equal counts mean that the missing view message accounts for all the errors logged while
        // the load was being requested.
        EXPECT_EQ(log.Count("No loading screen view is loaded"), log.CountLevel(mg::LogLevel::Error));
    }
    SceneLoadingRunUntil(r, [&] { return r.engine().scenes().GetSceneByName("SC_Game") != nullptr; });
    // The menu is unloaded by the test itself, so that SC_Game can be the one scene left at the
    // end.
    r.engine().scenes().UnloadSceneAsync("SC_MainMenu");
    for (int i = 0; i < 120; ++i)
        r.Frame(1.f / 60.f);
    EXPECT_EQ(gameLoads, 1);
    EXPECT_EQ(mg::Time::timeScale(), 0.f);  // waiting for the tap
    auto* view = r.engine().FindFirst<LodingScreenUIController>();
    ASSERT_NE(view, nullptr);
    // Takes the place of the tap. Afterwards the loading scene must close, and the second look at
    // gameLoads shows that leaving the screen does not load the game again.
    view->Continue();
    for (int i = 0; i < 60; ++i)
        r.Frame(1.f / 60.f);
    EXPECT_EQ(r.engine().scenes().LoadedSceneNames(), std::vector<std::string>{"SC_Game"});
    EXPECT_EQ(gameLoads, 1);
}

TEST(ApplicationStartPoint, ServicesStartAroundTheSplash) {
    GameRuntime r = Runtime("SC_EntryPoint");
    // The initialized flags are static and could still be set by an earlier test, so they are
    // cleared before Start.
    mg::AnalyticsClient::ResetForTests();
    mg::SocialNetworkSdk::ResetForTests();
    ASSERT_TRUE(r.Start(nullptr));
    r.Frame(1.f / 60.f);
    EXPECT_TRUE(mg::AnalyticsClient::initialized());
    // The two services start at different times: analytics is up after the first frame, the social
    // SDK only later.
    EXPECT_FALSE(mg::SocialNetworkSdk::initialized());
    SceneLoadingRunUntil(r, [] { return mg::SocialNetworkSdk::initialized(); });
    EXPECT_TRUE(mg::SocialNetworkSdk::initialized());
    // The menu load was requested in the same step; it opens at the end of that frame.
    r.Frame(1.f / 60.f);
    EXPECT_EQ(r.engine().scenes().GetActiveScene()->name(), "SC_MainMenu");
    // The key says number, but the stored value is a scene name, and it is the scene that was
    // left, not the menu now active.
    EXPECT_EQ(mg::Preferences::GetString("SceneNumber"), "SC_EntryPoint");
}
