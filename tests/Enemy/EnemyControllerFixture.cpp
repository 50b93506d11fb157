/*
 * Builds the scenes that the enemy tests run in and the world object that holds them. Small
 * functions return JSON for the enemy, a hiding place and the whole scene; the world's constructor
 * resets shared services, sets difficulty and random seed, subscribes to analytics and then loads
 * that JSON. The order matters, because the loaded objects start from whatever global state they
 * find. Afterwards the tests reach the enemy and player through accessors and move them with the
 * two placing methods.
 */
#include "Enemy/EnemyControllerFixture.h"

#include <stdexcept>

#include "Core/ComplexityController.h"
#include "Core/EnemyBehaviourController.h"
#include "Enemy/EnemyController.h"
#include "Platform/AnalyticsClient/AnalyticsClient.h"
#include "Platform/Animation/Animator.h"
#include "Platform/Core/Engine.h"
#include "Platform/Core/Random.h"
#include "Platform/Core/Time.h"
#include "Platform/Core/Transform.h"
#include "Platform/Device/Device.h"
#include "Platform/Navigation/NavMeshAgent.h"
#include "Platform/Physics/CharacterController.h"
#include "Player/HideComponent.h"
#include "Player/PlayerController.h"
#include "Player/PlayerInteraction.h"

namespace mgtest {
namespace {

const std::string kAnimator = MAULGRIM_TEST_FIXTURES "/enemy/animator.json";
// The enemy's own layer. Its ray mask below is the complement of this bit, so its sight rays pass
// through its own capsule instead of stopping there.
constexpr int kEnemyLayer = 11;

mg::Json Vec(const mg::Vector3& v) {
    return mg::Json::array({v.x, v.y, v.z});
}

// A voice set without lines is a content error, so each of the fixture's sets has one line per language.
mg::Json Voices() {
    const std::string line = MAULGRIM_TEST_FIXTURES "/audio/tone_1s.wav";
    return {{"_voicesEn", mg::Json::array({line})}, {"_voicesRu", mg::Json::array({line})}};
}

mg::Json Source(const std::string& name) {
    return {{"name", name}, {"components", {{{"type", "AudioSource"}, {"playOnAwake", false}}}}};
}

}  // namespace

// References between objects are written as paths from the scene root, such as "Enemy/Voice", so
// the names of the children and of the enemy itself must match them.
mg::Json EnemyObject(const mg::Vector3& position, const std::vector<std::string>& wayPointPaths) {
    return {{"name", "Enemy"},
            {"tag", "Enemy"},
            {"layer", kEnemyLayer},
            {"position", Vec(position)},
            {"components",
             {{{"type", "CapsuleCollider"}, {"center", {0, 1, 0}}, {"radius", 0.3}, {"height", 2.0}},
              {{"type", "NavMeshAgent"}, {"speed", 2.0}, {"acceleration", 20}, {"angularSpeed", 360}},
              {{"type", "EnemyAudioController"},
               {"_audioSource", "Enemy/Voice"},
               {"_footStepsSource", "Enemy/Steps"},
               {"_intoTrapVoice", Voices()},
               {"_patrollingVoices", Voices()},
               {"_detectPlayerVoices", Voices()},
               {"_attackPlayerVoices", Voices()},
               {"_lostPlayerVoices", Voices()}},
              // The caption of the doors it opens, as the shipped enemy has it.
              {{"type", "SoundCaption"},
               {"_text", {{"_textEn", "A door opens"}, {"_textRu", "Открывается дверь"}}},
               {"_onPlay", false},
               {"_range", 15}},
              {{"type", "EnemyController"},
               {"_player", "Player"},
               {"_raycastMask", ~(1 << kEnemyLayer)},
               {"_wayPoints", wayPointPaths}}}},
            {"children",
             {{{"name", "Body"},
               {"components",
                {{{"type", "Animator"}, {"controller", kAnimator}}, {{"type", "EnemyAnimations"}}}}},
              Source("Voice"),
              Source("Steps")}}};
}

mg::Json HidingPlaceObject(const std::string& name, HidenObjectName kind, const mg::Vector3& position) {
    const bool bed = kind == HidenObjectName::Bad;
    // The collider is centred on the object, so the caller has to pass half this height as the
    // position's y to stand it on the floor: 0.25 for a bed, 1 for the others.
    const float height = bed ? 0.5f : 2.f;
    mg::Json components = {{{"type", "BoxCollider"}, {"size", {1.0, height, 1.0}}},
                           {{"type", "HideComponent"},
                            {"_hideInPoint", name + "/In"},
                            {"_HideOutPoint", name + "/Out"},
                            {"_hidenName", kind == HidenObjectName::Bad     ? "Bad"
                                           : kind == HidenObjectName::Table ? "Table"
                                                                            : "Shelf"}}};
    // Child positions are relative, so subtracting the parent's y brings them back to the floor. A
    // locker at y 1 gets its out point at -1, world height 0, and its in point at -0.95, world
    // height 0.05.
    mg::Json children = {{{"name", "In"}, {"position", {0, -position.y + 0.05, 0}}},
                         {{"name", "Out"}, {"position", {-1.0, -position.y, 0}}}};
    if (bed) {
        // Index 1 is the HideComponent in the list above; putting another component before it
        // would send this reference to the wrong one.
        components[1]["_bad"] = name + "/Frame";
        children.push_back(
            {{"name", "Frame"}, {"components", {{{"type", "Animator"}, {"controller", kAnimator}}}}});
    } else {
        components.push_back({{"type", "Animator"}, {"controller", kAnimator}});
    }
    return {{"name", name},
            {"layer", 8},
            {"position", Vec(position)},
            {"components", components},
            {"children", children}};
}

mg::Json EnemyScene(const EnemySetup& setup) {
    mg::Json scene = PlayerScene();
    mg::Json& objects = scene["objects"];
    // The player fixture's floor, made walkable for the enemy and sized to the test.
    objects[0]["components"][0]["size"] = {setup.floorSize, 0.2, setup.floorSize};
    objects[0]["components"][0]["navigationStatic"] = true;
    objects[1]["position"] = Vec(setup.playerPosition);
    objects.push_back({{"name", "NavigationSettings"},
                       {"components",
                        {{{"type", "NavigationSettings"},
                          {"agentRadius", 0.3},
                          {"agentHeight", 1.8},
                          {"agentClimb", 0.3},
                          {"cellSize", 0.2},
                          {"cellHeight", 0.1}}}}});
    // The way points are built once as children of "Route" and once as paths, in the same order,
    // so "Route/P0" is the first entry the enemy is given.
    mg::Json route = mg::Json::array();
    std::vector<std::string> paths;
    for (std::size_t i = 0; i < setup.wayPoints.size(); ++i) {
        const std::string name = "P" + std::to_string(i);
        route.push_back({{"name", name}, {"position", Vec(setup.wayPoints[i])}});
        paths.push_back("Route/" + name);
    }
    objects.push_back({{"name", "Route"}, {"children", route}});
    objects.push_back(EnemyObject(setup.enemyPosition, paths));
    objects.push_back({{"name", "UI"}, {"components", {{{"type", "UIController"}}}}});
    for (const auto& o : setup.extraObjects)
        objects.push_back(o);
    return scene;
}

EnemyWorld::EnemyWorld(const EnemySetup& setup) {
    mg::Device::ResetForTests();
    mg::AnalyticsClient::ResetForTests();
    // Difficulty and seed are set before any load, so components that read them while starting see
    // this test's values.
    ComplexityController::SetComplexity(setup.quality);
    mg::Random::Seed(setup.seed);
    // The mode object is loaded in a scene of its own first, so ghost mode is already in force
    // when the enemy starts.
    if (setup.ghost) {
        w.Load("Mode",
               mg::Json::parse(
                   R"({"objects":[{"name":"Mode","components":[{"type":"EnemyBehaviourController"}]}]})"));
        EnemyBehaviourController::instance()->CurrentState = MaulgrimBehaviourEnum::Ghost;
    }
    // Subscribed before the enemy scene loads. Events without the prefix are ignored, and the
    // killer is the text after the last colon, so "EnemyCaught:a:b" is stored as "b" with the
    // current game time.
    analytics = mg::AnalyticsClient::OnEventSent().Subscribe([this](const mg::AnalyticsEvent& e) {
        const std::string prefix = "EnemyCaught:";
        if (e.eventId.rfind(prefix, 0) != 0) return;
        deaths.push_back({e.eventId.substr(e.eventId.rfind(':') + 1), mg::Time::time()});
    });
    w.Load("Enemy", setup.scene.is_null() ? EnemyScene(setup) : setup.scene);
    w.Frames(1);
    // The hub holds the game still until the loading screen's continue; these tests play at once.
    mg::Time::SetTimeScale(1.f);
}

// The callback holds a pointer to this object and appends to its list, so it is detached before
// the world and the other members are torn down.
EnemyWorld::~EnemyWorld() {
    analytics.Reset();
}

EnemyController& EnemyWorld::enemy() {
    auto* e = EnemyController::Instance();
    if (!e) throw std::runtime_error("no enemy in the scene");
    return *e;
}

PlayerController& EnemyWorld::player() {
    auto* p = PlayerController::Instance();
    if (!p) throw std::runtime_error("no player in the scene");
    return *p;
}

mg::Animator& EnemyWorld::body() {
    return *w.Find("Enemy/Body")->GetComponent<mg::Animator>();
}

HideComponent& EnemyWorld::hide(const std::string& name) {
    return *w.Find(name)->GetComponent<HideComponent>();
}

void EnemyWorld::PlaceEnemy(const mg::Vector3& position, float yaw) {
    auto& e = enemy();
    auto* agent = e.Agent();
    // The agent is off while the transform jumps, so it does not pull the enemy back or walk the
    // distance; switching it on again lets it start from the new place.
    agent->SetEnabled(false);
    e.transform().SetPositionAndRotation(position, mg::Math::Euler(0.f, yaw, 0.f));
    agent->SetEnabled(true);
}

void EnemyWorld::PlacePlayer(const mg::Vector3& position, float yaw) {
    auto& p = player();
    auto* cc = p.GetComponent<mg::CharacterController>();
    // The character controller is switched off around the jump for the same reason, but a player
    // without one is still moved.
    if (cc) cc->SetEnabled(false);
    p.transform().SetPositionAndRotation(position, mg::Math::Euler(0.f, yaw, 0.f));
    if (cc) cc->SetEnabled(true);
}

}  // namespace mgtest
