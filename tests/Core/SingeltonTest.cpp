#include <gtest/gtest.h>

#include <cstdint>

#include "Core/CrossSceneSingelton.h"
#include "Core/EnemyBehaviourController.h"
#include "Core/RootController.h"
#include "Core/SceneNameSaver.h"
#include "Core/SceneSingelton.h"
#include "Platform/SceneData/ComponentRegistry.h"
#include "Storage/PlayerData.h"
#include "Support/MemoryPreferences.h"
#include "Support/TestWorld.h"

namespace {

class ProbeSceneController : public SceneSingelton<ProbeSceneController> {
    MG_COMPONENT(ProbeSceneController)
public:
    void Awake() override { InitSingelton(); }
};

struct SingeltonRegistered {
    SingeltonRegistered() { mg::ComponentRegistry::Instance().Register<ProbeSceneController>(); }
} g_singeltonRegistered;

mg::Json SingeltonScene(const char* extra = "") {
    return mg::Json::parse(
        std::string(R"({"objects":[{"name":"RootController","components":[{"type":"RootController"}]})") +
        extra + "]}");
}

}  // namespace

TEST(CrossSceneSingelton, FirstAccessCreatesOnePersistentNamedObject) {
    // A scene root brings up the settings services, which read the profile.
    mgtest::MemoryPreferences prefs;
    mgtest::TestWorld w;
    w.Load("SC_MainMenu", SingeltonScene());
    PlayerData* first = PlayerData::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->gameObject().name(), "(singleton) PlayerData");
    EXPECT_EQ(PlayerData::Instance(), first);
    w.Load("SC_Loading", SingeltonScene());
    w.Frames(1);
    EXPECT_EQ(PlayerData::Instance(), first);
    EXPECT_EQ(w.engine().Count<PlayerData>(), 1);
    EXPECT_EQ(first->gameObject().scene(), &w.scenes().DontDestroyOnLoadScene());
}

TEST(CrossSceneSingelton, AnInstanceInASceneIsUsedButNotKept) {
    // A scene root brings up the settings services, which read the profile.
    mgtest::MemoryPreferences prefs;
    mgtest::TestWorld w;
    w.Load("SC_MainMenu", SingeltonScene(R"(,{"name":"Saver","components":[{"type":"SceneNameSaver"}]})"));
    SceneNameSaver* found = SceneNameSaver::Instance();
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->gameObject().name(), "Saver");
    // Unloading that scene destroys the service for the rest of the run.
    w.Load("SC_Loading", SingeltonScene());
    w.Frames(1);
    EXPECT_EQ(SceneNameSaver::Instance(), nullptr);
    w.Load("SC_MainMenu", SingeltonScene());
    EXPECT_EQ(SceneNameSaver::Instance(), nullptr);
    EXPECT_EQ(w.engine().Count<SceneNameSaver>(), 0);
}

TEST(SceneSingelton, LoadingTheGameSceneAgainReplacesTheInstance) {
    // A scene root brings up the settings services, which read the profile.
    mgtest::MemoryPreferences prefs;
    mgtest::TestWorld w;
    const char* probe = R"(,{"name":"Probe","components":[{"type":"ProbeSceneController"}]})";
    w.Load("SC_Game", SingeltonScene(probe));
    mg::Ref<ProbeSceneController> first(ProbeSceneController::Instance());
    ASSERT_TRUE(first);
    // The allocator may put the new instance where the old one was: ids tell them apart, addresses don't.
    const std::uint64_t firstId = first->InstanceId();
    w.Load("SC_MainMenu", SingeltonScene());
    EXPECT_TRUE(ProbeSceneController::InstanceRef().RefersToDestroyed());
    w.Load("SC_Game", SingeltonScene(probe));
    ProbeSceneController* second = ProbeSceneController::Instance();
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(first.RefersToDestroyed());
    EXPECT_NE(second->InstanceId(), firstId);
    EXPECT_TRUE(ProbeSceneController::InstanceRef());
}

TEST(RootController, KnownScenesBuildTheirModulesAndUnknownOnesLogRedButStillNotify) {
    // A scene root brings up the settings services, which read the profile.
    mgtest::MemoryPreferences prefs;
    mgtest::TestWorld w;
    int ready = 0;
    auto sub = RootController::OnModuleAreReady.Subscribe([&] { ++ready; });
    mg::LogCapture log;
    w.Load("SC_Game", SingeltonScene());
    EXPECT_EQ(ready, 1);
    EXPECT_FALSE(log.Contains("No root module"));
    w.Load("Basement", SingeltonScene());
    EXPECT_EQ(ready, 2);
    EXPECT_TRUE(log.Contains("<color=red>No root module created for this scene!</color>"));
    EXPECT_EQ(RootController::GetControllerByType<int>(), nullptr);
}

TEST(EnemyBehaviourController, TheFirstOneAndItsModeSurviveReopeningItsScene) {
    // A scene root brings up the settings services, which read the profile.
    mgtest::MemoryPreferences prefs;
    mgtest::TestWorld w;
    const char* ebc = R"(,{"name":"EBC","components":[{"type":"EnemyBehaviourController"}]})";
    w.Load("SC_MainMenu", SingeltonScene(ebc));
    EnemyBehaviourController* first = EnemyBehaviourController::instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->CurrentState, MaulgrimBehaviourEnum::Normal);
    first->CurrentState = MaulgrimBehaviourEnum::Ghost;
    w.Load("SC_Loading", SingeltonScene());
    w.Load("SC_MainMenu", SingeltonScene(ebc));
    w.Frames(1);
    EXPECT_EQ(w.engine().Count<EnemyBehaviourController>(), 1);
    EXPECT_EQ(EnemyBehaviourController::instance(), first);
    EXPECT_EQ(EnemyBehaviourController::CurrentMode(), MaulgrimBehaviourEnum::Ghost);
}
