#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iostream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "Enemy/EnemyController.h"
#include "Enemy/EnemyControllerFixture.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Time.h"
#include "Platform/Core/Transform.h"
#include "Platform/Navigation/NavMeshAgent.h"
#include "Platform/Navigation/Navigation.h"
#include "Player/FirstPersonController.h"
#include "Player/HideComponent.h"
#include "Player/PlayerController.h"
#include "Player/PlayerInteraction.h"

namespace {

using mg::Vector3;

constexpr float kStep = 1.f / 30.f;
constexpr double kRunSeconds = 30.0 * 60.0;
// The enemy must reach a way point or the player at least this often.
constexpr double kStuckLimit = 60.0;

bool Finite(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// The test house's walls, stairs and upper floor, with our player, enemy and three hiding places.
mg::Json SoakScene() {
    std::ifstream in(MAULGRIM_TEST_FIXTURES "/house.json");
    std::stringstream text;
    text << in.rdbuf();
    mg::Json house = mg::Json::parse(text.str());
    mg::Json objects = mg::Json::array();
    for (auto& o : house["objects"]) {
        const std::string name = o["name"];
        // Its door has no hinge to open with, so the doorway is left open; ours replace the rest.
        if (name == "Player" || name == "Enemy" || name == "Door") continue;
        objects.push_back(o);
    }
    mg::Json player = mgtest::PlayerScene()["objects"][1];
    player["position"] = {1.5, 0, 3};
    objects.push_back(player);
    const std::vector<Vector3> route{{1, 0, 1},  {4.5f, 0, 5}, {8, 0, 1.5f},
                                     {10, 0, 5}, {8, 3, 5.3f}, {3, 0, 2.5f}};
    mg::Json points = mg::Json::array();
    std::vector<std::string> paths;
    for (std::size_t i = 0; i < route.size(); ++i) {
        points.push_back(
            {{"name", "P" + std::to_string(i)}, {"position", {route[i].x, route[i].y, route[i].z}}});
        paths.push_back("Route/P" + std::to_string(i));
    }
    objects.push_back({{"name", "Route"}, {"children", points}});
    objects.push_back(mgtest::EnemyObject({10, 0, 4}, paths));
    objects.push_back(mgtest::HidingPlaceObject("HideBed", HidenObjectName::Bad, {4, 0.25f, 3.5f}));
    objects.push_back(mgtest::HidingPlaceObject("HideLocker", HidenObjectName::Shelf, {10, 1, 1}));
    objects.push_back(mgtest::HidingPlaceObject("HideTable", HidenObjectName::Table, {8, 0.5f, 4}));
    objects.push_back({{"name", "UI"}, {"components", {{{"type", "UIController"}}}}});
    return {{"objects", objects}};
}

// A restless player: walks or runs to random spots, hides, waits, uses a fear ward now and then.
class SoakPlayer {
public:
    explicit SoakPlayer(mgtest::EnemyWorld& world) : _world(world), _rng(20261222) {
        for (const char* name : {"HideBed", "HideLocker", "HideTable"})
            _hides.push_back(&world.hide(name));
    }

    enum class State { Walking, Waiting, Hidden, Caught, Dead, Stunning };

    void Step(double now) {
        auto& p = _world.player();
        auto& e = _world.enemy();
        switch (_state) {
            case State::Walking:
                // Seen and chased: now and then it runs for the nearest cover instead.
                if (e.IsDetectPlayer() && !_hiding && Uniform(0, 1) < 0.03f) {
                    _target = Nearest(p.transform().position());
                    GoTo(_target->HideOutPoint()->position(), true);
                    _hiding = true;
                }
                Walk(p);
                break;
            case State::Waiting:
                if (now >= _until) Choose(now);
                break;
            case State::Hidden:
                if (now >= _until) Leave(p, now);
                break;
            case State::Caught:
                break;
            case State::Dead:
                if (now >= _until) Respawn(p, e, now);
                break;
            case State::Stunning:
                if (now >= _until) {
                    e.UnStun();
                    _state = State::Waiting;
                    _until = now;
                }
                break;
        }
        if (_state == State::Walking && _arrived) {
            if (_hiding)
                Hide(now);
            else
                Choose(now);
        }
    }

    // The kill took the controls: nothing more until the death.
    void Caught() { _state = State::Caught; }
    void Died(double now) {
        _state = State::Dead;
        _until = now + 3.0;
    }
    State state() const { return _state; }
    int hides = 0;
    int pulledOut = 0;
    int wards = 0;

private:
    float Uniform(float a, float b) { return std::uniform_real_distribution<float>(a, b)(_rng); }

    Vector3 RandomSpot() {
        // Mostly the two rooms, sometimes the landing upstairs.
        if (Uniform(0, 1) < 0.1f) return {Uniform(6.5f, 10.5f), 3.f, 5.3f};
        return {Uniform(0.5f, 11.f), 0.f, Uniform(0.5f, 5.5f)};
    }

    HideComponent* Nearest(const Vector3& from) const {
        HideComponent* best = _hides.front();
        for (auto* h : _hides)
            if (mg::Math::Distance(h->transform().position(), from) <
                mg::Math::Distance(best->transform().position(), from))
                best = h;
        return best;
    }

    void GoTo(const Vector3& target, bool run) {
        _running = run;
        _arrived = false;
        _corner = 0;
        const Vector3 from = _world.player().transform().position();
        if (!mg::Navigation::CalculatePath(from, target, _path) || _path.corners().empty()) _arrived = true;
    }

    void Walk(PlayerController& p) {
        Vector3 pos = p.transform().position();
        if (mgtest::FollowCorners(_path.corners(), _corner, pos, (_running ? 3.7f : 1.5f) * kStep))
            _arrived = true;
        p.transform().SetPosition(pos);
        if (_running) p.MakeNoize(false);
    }

    void Choose(double now) {
        const float roll = Uniform(0, 1);
        auto& e = _world.enemy();
        if (roll < 0.04f && !e.IsFreezed()) {
            // A fear ward: stunned now, released 5 s later, as the play screen does it.
            e.Stun();
            ++wards;
            _state = State::Stunning;
            _until = now + 5.0;
        } else if (roll < 0.3f) {
            _target = _hides[static_cast<std::size_t>(Uniform(0, 2.999f))];
            GoTo(_target->HideOutPoint()->position(), Uniform(0, 1) < 0.5f);
            _state = State::Walking;
            _hiding = true;
        } else if (roll < 0.4f) {
            _state = State::Waiting;
            _until = now + Uniform(0.f, 3.f);
        } else {
            GoTo(RandomSpot(), Uniform(0, 1) < 0.4f);
            _state = State::Walking;
        }
        if (_state == State::Walking && _arrived && _hiding) Hide(now);
    }

    void Hide(double now) {
        _hiding = false;
        auto& p = _world.player();
        _target->Hide(p.transform());
        if (auto* mover = p.Mover()) mover->SetEnabled(false);
        ++hides;
        _state = State::Hidden;
        _until = now + Uniform(1.f, 16.f);
    }

    void Leave(PlayerController& p, double now) {
        // As the interaction does it: too close, and the enemy pulls the player out instead.
        if (PlayerInteraction::enemyIsInDistanceTo(p.transform(), 2.7f)) {
            PlayerInteraction::enemyMaulgrimKillOnShelter();
            ++pulledOut;
            _state = State::Waiting;
            _until = now + 10.0;  // the death comes in well under this
            return;
        }
        _target->UnHide();
        if (auto* mover = p.Mover()) mover->SetEnabled(false);
        Choose(now);
    }

    void Respawn(PlayerController& p, EnemyController& e, double now) {
        if (auto* hidden = p.HidenObject()) hidden->UnHide();
        p.EnableControls();
        mgtest::Revive(p);
        if (auto* mover = p.Mover()) mover->SetEnabled(false);
        // The game reloads the chapter here; the soak puts both back and goes on.
        auto& spawn = _world.w.Find("Route/P0")->transform();
        e.ChangePosition(spawn);
        e.Activate();
        Vector3 spot = RandomSpot();
        for (int i = 0; i < 20 && mg::Math::Distance(spot, spawn.position()) < 6.f; ++i)
            spot = RandomSpot();
        p.transform().SetPosition(spot);
        _hiding = false;
        _state = State::Waiting;
        _until = now + 1.0;
    }

    mgtest::EnemyWorld& _world;
    std::mt19937 _rng;
    std::vector<HideComponent*> _hides;
    HideComponent* _target = nullptr;
    State _state = State::Waiting;
    double _until = 0.0;
    bool _running = false;
    bool _arrived = true;
    bool _hiding = false;
    mg::NavMeshPath _path;
    std::size_t _corner = 0;
};

TEST(EnemySoakTest, HuntsARestlessPlayerForHalfAnHourAtInsaneWithoutStallingOrLosingADeath) {
    mgtest::EnemyWorld world({.quality = GameQuality::Insane, .seed = 424243, .scene = SoakScene()});
    auto& e = world.enemy();
    auto& p = world.player();
    if (auto* mover = p.Mover()) mover->SetEnabled(false);
    int hits = 0;
    auto sub = e.OnHitPlayer.Subscribe([&hits](DeathType) { ++hits; });
    SoakPlayer player(world);

    int kills = 0;
    int chaseFrames = 0;
    int searches = 0;
    int spared = 0;
    bool wasSpared = false;
    int wayPointsReached = 0;
    bool wasSearching = false;
    double killStarted = -1.0;
    std::size_t deathsSeen = 0;
    mg::GameObject* heading = e.CurrentWayPoint();
    double lastProgress = mg::Time::time();

    const int frames = static_cast<int>(kRunSeconds / kStep);
    for (int i = 0; i < frames; ++i) {
        const double now = mg::Time::time();
        player.Step(now);
        world.Frames(1, kStep);

        const Vector3 at = e.transform().position();
        ASSERT_TRUE(Finite(at)) << "frame " << i;
        ASSERT_TRUE(Finite(p.transform().position())) << "frame " << i;
        ASSERT_TRUE(Finite(e.transform().forward())) << "frame " << i;

        if (e.IsDetectPlayer()) ++chaseFrames;
        if (e.ShelterKillChanceDone() && !wasSpared) ++spared;
        wasSpared = e.ShelterKillChanceDone();
        if (e.IsSearching() && !wasSearching) ++searches;
        wasSearching = e.IsSearching();
        if (e.CurrentWayPoint() != heading) {
            heading = e.CurrentWayPoint();
            ++wayPointsReached;
            lastProgress = now;
        }
        if (mg::Math::Distance(at, p.transform().position()) < 3.f) lastProgress = now;

        // Frozen on its own (not by a ward, not while the player lies dead) means a kill began.
        if (e.IsFreezed() && killStarted < 0.0 && player.state() != SoakPlayer::State::Stunning &&
            player.state() != SoakPlayer::State::Dead) {
            ++kills;
            killStarted = now;
            player.Caught();
            lastProgress = now;
        }

        if (world.deaths.size() > deathsSeen) {
            ASSERT_EQ(world.deaths.size(), deathsSeen + 1) << "one death per kill";
            ASSERT_GE(killStarted, 0.0) << "a death without a kill";
            deathsSeen = world.deaths.size();
            killStarted = -1.0;
            player.Died(now);
            lastProgress = now;
        }
        if (killStarted >= 0.0) {
            ASSERT_LT(now - killStarted, 5.0)
                << "a kill that never killed, frame " << i << ", hidden " << (p.HidenObject() != nullptr);
        }
        ASSERT_LT(now - lastProgress, kStuckLimit)
            << "the enemy is stuck at " << at.x << "," << at.y << "," << at.z;
    }

    EXPECT_EQ(static_cast<int>(world.deaths.size()), kills - (killStarted >= 0.0 ? 1 : 0));
    int inTheOpen = 0;
    for (const auto& d : world.deaths)
        if (d.killer == "Maulgrim") ++inTheOpen;
    EXPECT_EQ(inTheOpen, hits) << "every blow reached the player's death";
    // The run must have exercised the hunt, not just a quiet patrol.
    EXPECT_GT(kills, 10);
    EXPECT_GT(inTheOpen, 0);
    EXPECT_GT(static_cast<int>(world.deaths.size()), inTheOpen) << "some players were pulled out of hiding";
    EXPECT_GT(chaseFrames, 1000);
    EXPECT_GT(searches, 10);
    EXPECT_GT(wayPointsReached, 10);
    EXPECT_GT(player.hides, 10);
    EXPECT_GT(player.wards, 0);
    const int shelterDeaths = static_cast<int>(world.deaths.size()) - inTheOpen;
    EXPECT_GT(shelterDeaths, player.pulledOut) << "some were found by the roll";
    EXPECT_GT(spared, 0) << "and some survived it";
    std::cout << "[soak] kills " << kills << ", deaths " << world.deaths.size() << " (" << inTheOpen
              << " in the open), searches " << searches << ", way points " << wayPointsReached << ", hides "
              << player.hides << ", pulled out on leaving " << player.pulledOut << ", wards " << player.wards
              << ", spared by the roll " << spared << "\n";
}

}  // namespace
