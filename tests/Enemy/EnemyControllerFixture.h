#pragma once

#include <string>
#include <vector>

#include "Enums/GameEnums.h"
#include "Platform/Core/Event.h"
#include "Platform/Core/Math.h"
#include "Player/PlayerFixture.h"
#include "Support/TestWorld.h"

namespace mg {
class Animator;
}
class EnemyController;
class HideComponent;
class PlayerController;

namespace mgtest {

/// How an enemy test world starts: the player far off in a corner, the enemy at the origin
/// facing +Z, a route, and whatever else the test adds.
struct EnemySetup {
    GameQuality quality = GameQuality::Normal;
    bool ghost = false;
    std::uint64_t seed = 7;
    mg::Vector3 enemyPosition{0.f, 0.f, 0.f};
    mg::Vector3 playerPosition{-20.f, 0.f, -20.f};
    std::vector<mg::Vector3> wayPoints{{0.f, 0.f, 20.f}, {20.f, 0.f, 20.f}};
    /// Side of the square navigable floor centred on the origin.
    float floorSize = 50.f;
    mg::Json extraObjects = mg::Json::array();
    /// A whole scene to load instead of the one built from the fields above.
    mg::Json scene = nullptr;
};

/// The enemy as its template would carry it: agent, capsule, voice, body with an animator.
mg::Json EnemyObject(const mg::Vector3& position, const std::vector<std::string>& wayPointPaths);
/// A hiding place of `kind` at `position` with its in point under it and its out point 1 unit to -X;
/// beds get a liftable frame and every kind a door animator.
mg::Json HidingPlaceObject(const std::string& name, HidenObjectName kind, const mg::Vector3& position);
/// Floor, navigation settings, player, enemy, route ("Route/P<i>"), UI hub.
mg::Json EnemyScene(const EnemySetup& setup);

/// A loaded enemy scene with a fresh store, and the deaths the player reported.
struct EnemyWorld {
    explicit EnemyWorld(const EnemySetup& setup = {});
    ~EnemyWorld();

    EnemyController& enemy();
    PlayerController& player();
    mg::Animator& body();
    HideComponent& hide(const std::string& name);

    /// Moves the enemy (agent included) and turns it to `yaw` degrees about Y.
    void PlaceEnemy(const mg::Vector3& position, float yaw = 0.f);
    /// Moves the player as a teleport does, and turns it to `yaw` degrees.
    void PlacePlayer(const mg::Vector3& position, float yaw = 0.f);
    void Frames(int n, float dt = 1.f / 60.f) { w.Frames(n, dt); }
    void Seconds(float s, float dt = 1.f / 60.f) { w.Seconds(s, dt); }

    struct Death {
        std::string killer;
        double time;
    };
    /// Filled from the player's death analytics: one entry per Death() call.
    std::vector<Death> deaths;

    MemoryPreferences prefs;
    TestWorld w;
    mg::Subscription analytics;
};

}  // namespace mgtest
