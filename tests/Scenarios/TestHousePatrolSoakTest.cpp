/*
 * Lets the enemy patrol the TestHouse scene for many minutes of game time and checks that way
 * points it can walk to keep being reached and that ones it cannot are dropped in time. PatrolSoak
 * loads the scene, supplies random input and can put both characters back after a kill. The test
 * loop steps the world, restarts after kills and counts time on a patrol clock that stands still
 * while the enemy is in another mode. Both limits are measured on that clock. Each seed gets a new
 * PatrolSoak and ends with a printed summary.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iostream>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "Core/ComplexityController.h"
#include "Enemy/EnemyController.h"
#include "Platform/AnalyticsClient/AnalyticsClient.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Random.h"
#include "Platform/Core/Time.h"
#include "Platform/Core/Transform.h"
#include "Platform/Device/Device.h"
#include "Platform/Input/InputSystem.h"
#include "Platform/Navigation/NavMeshAgent.h"
#include "Platform/Navigation/NavMeshHit.h"
#include "Platform/Navigation/NavMeshPath.h"
#include "Platform/Navigation/Navigation.h"
#include "Platform/UI/UISystem.h"
#include "Player/FirstPersonController.h"
#include "Player/HideComponent.h"
#include "Player/PlayerController.h"
#include "Player/PlayerFixture.h"
#include "Support/MemoryPreferences.h"
#include "Support/TestWorld.h"
#include "UI/UIController.h"
#include "World/InvolveDoor.h"

// The sanitizer and Debug builds run many times slower: they soak fewer minutes and one seed.
#if defined(__SANITIZE_ADDRESS__)
#define MG_SLOW_BUILD 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define MG_SLOW_BUILD 1
#endif
#endif
#if !defined(MG_SLOW_BUILD) && !defined(NDEBUG)
#define MG_SLOW_BUILD 1
#endif

namespace {

using mg::Vector3;

constexpr float kTestHousePatrolSoakStep = 1.f / 30.f;
#ifdef MG_SLOW_BUILD
constexpr double kSoakSeconds = 8.0 * 60.0;
const std::vector<std::uint64_t> kSeeds{1};
#else
constexpr double kSoakSeconds = 30.0 * 60.0;
const std::vector<std::uint64_t> kSeeds{1, 2, 3};
#endif
// Each way point that can be walked to is reached at least this often, in patrol time.
constexpr double kReachEvery = 4.0 * 60.0;
// Walking the house end to end takes some 10 s; then the enemy has the give-up time to get on.
constexpr double kWalkAcross = 12.0;
// Reachability is asked of the mesh this often; the doors change slower than that.
constexpr int kReachCheckFrames = 15;
const char* const kTestHousePatrolSoakContextButton = "PlayScreen/Screen/Play/Interact";

// Ignores height; the caller compares y on its own so that a point on the floor above does not
// count as reached.
double TestHousePatrolSoakFlat(const Vector3& a, const Vector3& b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

// The shipped house as it starts, doors as they stand, and a thumb that does nothing or anything.
class PatrolSoak {
public:
    // The seed feeds two generators, the game's and the thumb's, so the random input draws nothing
    // from the game's sequence. If the scene does not load, player and enemy stay null, so scene
    // has to be checked first.
    explicit PatrolSoak(std::uint64_t seed) : _thumb(static_cast<std::uint32_t>(seed)) {
        mg::Device::ResetForTests();
        mg::AnalyticsClient::ResetForTests();
        ComplexityController::SetComplexity(GameQuality::Normal);
        mg::Random::Seed(seed);
        mg::LogCapture log;
        scene = w.LoadNamed("TestHouse");
        if (!scene) return;
        w.Frames(2, kTestHousePatrolSoakStep);
        for (const auto& line : log.Lines())
            if (line.level == mg::LogLevel::Error) ADD_FAILURE() << "while loading: " << line.message;
        mg::Time::SetTimeScale(1.f);
        player = PlayerController::Instance();
        enemy = EnemyController::Instance();
        playerStart = player->transform().position();
        for (const auto& point : enemy->WayPoints()) {
            mg::NavMeshHit hit;
            const Vector3 at = point->transform().position();
            // Way points are moved onto the mesh, looking up to 3 m around, so that distances are
            // taken to a place the agent can stand. An entry is kept for each point even when
            // nothing is found, as the test indexes both lists alike.
            onMesh.push_back(mg::Navigation::SamplePosition(at, 3.f, hit) ? hit.position : at);
        }
    }
    ~PatrolSoak() {
        for (const char* axis : {"Horizontal", "Vertical", "H", "Y"})
            Axis(axis, 0.f);
    }

    /// A random thumb: the stick and the look held for a while, the context button now and then.
    void Fidget(double now) {
        // Until the next change is due the axes keep their last values. The button is tried when
        // the draw is above 0.3, about 35 times in 100, and the next change comes 0.5 to 2 s
        // later: a draw of 0 gives 0.5 + 0.75 = 1.25 s.
        if (now < _nextFidget) return;
        std::uniform_real_distribution<float> u(-1.f, 1.f);
        Axis("Horizontal", u(_thumb));
        Axis("Vertical", u(_thumb));
        Axis("H", 0.3f * u(_thumb));
        Axis("Y", 0.f);
        if (u(_thumb) > 0.3f) {
            mg::GameObject* button = w.Find(kTestHousePatrolSoakContextButton);
            if (button && button->activeInHierarchy()) mg::UISystem::Current()->PressWidget(*button);
        }
        _nextFidget = now + 0.5 + 1.5 * (u(_thumb) + 1.f) / 2.f;
    }

    /// The chapter restart without the reload: both back where they started.
    void PutBack() {
        if (auto* hub = UIController::Instance()) {
            hub->DisableDeathPanel();
            hub->ShownGamePlay();
        }
        if (auto* hidden = player->HidenObject()) hidden->UnHide();
        player->EnableControls();
        mgtest::Revive(*player);
        player->transform().SetPositionAndRotation(playerStart, mg::Math::Identity());
        enemy->ChangePosition(w.Find("EnemyWayPoints/P3")->transform());
        enemy->Activate();
    }

    // Hides the player directly, without the context button, and is needed again after each
    // PutBack, which brings the player out.
    void HideAway() {
        mg::GameObject* locker = w.Find("Furniture/Locker");
        ASSERT_NE(locker, nullptr);
        locker->GetComponent<HideComponent>()->Hide(player->transform());
        if (auto* mover = player->Mover()) mover->SetEnabled(false);
    }

    /// Patrolling: none of the other modes holds.
    bool Patrolling() const {
        // Patrol time counts only in frames where this holds, so a mode left out here would run
        // against the way point limits.
        const auto& e = *enemy;
        return !e.IsFreezed() && !e.IsOpeningDoor() && !e.IsDetectPlayer() && !e.IsSearching() &&
               !e.IsNoticing() && !e.IdleStance && !e.fearWardUsed && !e.stopMove;
    }

    bool Reachable(std::size_t i) {
        // A partial path that ends short of the point does not count, and the answer holds only
        // for where the enemy stands now.
        return mg::Navigation::CalculatePath(enemy->transform().position(), onMesh[i], _path) &&
               _path.status() == mg::NavMeshPathStatus::PathComplete;
    }

    static void Axis(const char* name, float value) {
        if (auto* input = mg::InputSystem::Current()) input->SetAxisSource(name, "soak", value);
    }

    mgtest::MemoryPreferences prefs;
    mgtest::TestWorld w;
    mg::Scene* scene = nullptr;
    PlayerController* player = nullptr;
    EnemyController* enemy = nullptr;
    Vector3 playerStart{0.f};
    // Same order and length as the enemy's WayPoints at loading.
    std::vector<Vector3> onMesh;

private:
    std::mt19937 _thumb;
    double _nextFidget = 0.0;
    mg::NavMeshPath _path;
};

// Three of the four combinations are run; random input with the doors open is not.
struct Run {
    bool input;
    // Every door but the front one opened at the start, the whole route in play, and the player
    // waiting in the locker: in sight, it would be hunted down on every round.
    bool doorsOpen;
};

class TestHousePatrolSoak : public ::testing::TestWithParam<Run> {};

TEST_P(TestHousePatrolSoak, EveryReachableWayPointComesRoundAndUnreachableOnesAreGivenUp) {
    const bool input = GetParam().input;
    for (const std::uint64_t seed : kSeeds) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        PatrolSoak soak(seed);
        ASSERT_NE(soak.scene, nullptr) << soak.w.engine().failure();
        auto& e = *soak.enemy;
        const std::size_t count = soak.onMesh.size();
        ASSERT_GE(count, 2u);
        if (GetParam().doorsOpen) {
            for (const char* door : {"LivingRoomDoor", "StudyDoor", "StairDoor", "BedroomDoor"}) {
                mg::GameObject* object = soak.w.Find(std::string("Doors/") + door);
                ASSERT_NE(object, nullptr) << door;
                object->GetComponent<InvolveDoor>()->OpenDoor();
            }
            soak.HideAway();
        }
        // The agent may halt at its stopping distance from the target, so a reach has to allow for
        // that and a little over.
        const double reachedWithin = e.Agent()->stoppingDistance + 0.05;
        // With a give-up time of 10 s, for instance, the limit would be 22 s.
        const double giveUpWithin = kWalkAcross + e.WayPointGiveUpTime();

        double patrol = 0.0;
        std::vector<bool> reachable(count, false);
        std::vector<double> since(count, 0.0);  // patrol time of the last reach (or of becoming reachable)
        std::vector<int> reached(count, 0);
        double longestGap = 0.0;
        std::vector<double> longestGapOf(count, 0.0);
        double longestGiveUp = 0.0;
        int givenUp = 0;
        int deaths = 0;
        int killed = 0;
        auto analytics =
            mg::AnalyticsClient::OnEventSent().Subscribe([&killed](const mg::AnalyticsEvent& event) {
                if (event.eventId.rfind("EnemyCaught:", 0) == 0) ++killed;
            });
        // The reachable flag starts true for each new heading and, once a check turns it false,
        // stays so until the heading changes. The time is counted from when the heading was taken
        // up, not from that check.
        mg::GameObject* heading = e.CurrentWayPoint();
        double headingSince = 0.0;
        bool headingReachable = true;

        const int frames = static_cast<int>(kSoakSeconds / kTestHousePatrolSoakStep);
        for (int frame = 0; frame < frames; ++frame) {
            const double now = mg::Time::time();
            if (input) soak.Fidget(now);
            soak.w.Frames(1, kTestHousePatrolSoakStep);
            // Kills are only counted in the event handler and dealt with here, after the frame, so
            // the restart does not run inside the event. Setting deaths to killed at the end also
            // takes in events sent during the wait.
            if (killed > deaths) {
                // Blood, then the game-over window; the soak restarts the chapter in place.
                soak.w.Seconds(2.5f, kTestHousePatrolSoakStep);
                soak.PutBack();
                if (GetParam().doorsOpen) soak.HideAway();
                deaths = killed;
                continue;
            }
            if (!soak.Patrolling()) continue;
            patrol += kTestHousePatrolSoakStep;

            const Vector3 at = e.transform().position();
            ASSERT_TRUE(std::isfinite(at.x) && std::isfinite(at.y) && std::isfinite(at.z));
            if (frame % kReachCheckFrames == 0) {
                for (std::size_t i = 0; i < count; ++i) {
                    const bool open = soak.Reachable(i);
                    // A point that becomes reachable starts its gap now: if its door opens at 300
                    // s of patrol, the gap begins at 0 and not at 300, which would break the 240 s
                    // limit at once.
                    if (open && !reachable[i]) since[i] = patrol;
                    reachable[i] = open;
                }
            }
            for (std::size_t i = 0; i < count; ++i) {
                if (TestHousePatrolSoakFlat(at, soak.onMesh[i]) <= reachedWithin &&
                    std::abs(at.y - soak.onMesh[i].y) < 0.5f) {
                    // Standing at a point counts as one visit. On successive patrol frames the gap
                    // is one step, about 0.033 s, below the 0.05 s bar; after a frame out of range
                    // it is two steps, about 0.067 s, and a new visit is counted.
                    if (patrol - since[i] > kTestHousePatrolSoakStep * 1.5) ++reached[i];
                    since[i] = patrol;
                }
                if (!reachable[i]) continue;
                const double gap = patrol - since[i];
                longestGap = std::max(longestGap, gap);
                longestGapOf[i] = std::max(longestGapOf[i], gap);
                ASSERT_LE(gap, kReachEvery)
                    << "way point " << i << " not reached in " << gap << " s of patrol; the enemy is at "
                    << at.x << "," << at.y << "," << at.z;
            }

            mg::GameObject* current = e.CurrentWayPoint();
            if (current != heading) {
                if (!headingReachable) {
                    ++givenUp;
                    longestGiveUp = std::max(longestGiveUp, patrol - headingSince);
                }
                heading = current;
                headingSince = patrol;
                headingReachable = true;
            }
            if (frame % kReachCheckFrames == 0) {
                const auto& points = e.WayPoints();
                for (std::size_t i = 0; i < count; ++i)
                    if (points[i].Get() == current && !reachable[i]) headingReachable = false;
            }
            if (!headingReachable) {
                ASSERT_LE(patrol - headingSince, giveUpWithin)
                    << "an unreachable way point held the patrol; the enemy is at " << at.x << "," << at.y
                    << "," << at.z;
            }
        }

        int reachableCount = 0;
        for (std::size_t i = 0; i < count; ++i) {
            // Judged by the last reachability check of the run, so points shut off at the end are
            // not required to have been reached.
            if (!reachable[i]) continue;
            ++reachableCount;
            EXPECT_GT(reached[i], 0) << "way point " << i;
        }
        EXPECT_GT(reachableCount, 0);
        // The bar is a quarter of the run, 450 s of 30 minutes, as time spent chasing, searching
        // or frozen does not count.
        EXPECT_GT(patrol, kSoakSeconds / 4) << "the run must be mostly patrol";
        std::cout << "[patrol soak] " << (input ? "random input" : "no input")
                  << (GetParam().doorsOpen ? ", doors open" : ", doors as they stand") << ", seed " << seed
                  << ": " << patrol << " s of patrol in " << kSoakSeconds << " s; reached";
        for (std::size_t i = 0; i < count; ++i)
            std::cout << " P" << i + 1 << (reachable[i] ? "" : "(unreachable)") << "=" << reached[i] << "x/"
                      << longestGapOf[i] << "s";
        std::cout << "; longest gap " << longestGap << " s; " << givenUp << " given up, longest "
                  << longestGiveUp << " s; deaths " << deaths << "\n";
    }
}

INSTANTIATE_TEST_SUITE_P(Input, TestHousePatrolSoak,
                         ::testing::Values(Run{false, false}, Run{true, false}, Run{false, true}),
                         [](const auto& info) {
                             // The two parts give names such as NoInputDoorsOpen, a different one
                             // for each combination.
                             return std::string(info.param.input ? "RandomInput" : "NoInput") +
                                    (info.param.doorsOpen ? "DoorsOpen" : "DoorsAsTheyStand");
                         });

}  // namespace
