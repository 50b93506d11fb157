/*
 * Tests navigation on a house with a door and an upper floor, and on a bare floor that is cut into
 * tiles. The fixtures load a scene, the mesh is built from it when first needed, and it then
 * follows scene changes and the door's obstacle. Path queries fill a path whose status tells
 * whether the target itself was reached, and agents walk such paths as frames run. Many distances
 * are measured flat, in x and z, with height checked apart under a wider tolerance, because the
 * mesh only approximates the floor's height.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "Platform/Core/Engine.h"
#include "Platform/Core/Log.h"
#include "Platform/Navigation/NavMeshAgent.h"
#include "Platform/Navigation/NavMeshObstacle.h"
#include "Platform/Navigation/Navigation.h"
#include "Platform/Navigation/NavigationSystem.h"
#include "Platform/Physics/HouseFixture.h"
#include "Support/TestWorld.h"

namespace {

using mg::NavMeshPathStatus;
using mg::Vector3;

// Height is left out on purpose: a point on the mesh may sit up to about 0.1 off the real floor,
// which would swamp the tight limits of 0.02 to 0.05 used with this.
float NavigationFlat(const Vector3& a, const Vector3& b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

// GoogleTest makes a new fixture for each test, so a door opened or an agent moved in one test
// does not carry over to the next. The accessors dereference what they find by name, so the house
// scene has to contain a "Door" and an "Enemy" with an agent.
class HouseNavigation : public ::testing::Test {
protected:
    void SetUp() override { w.Load("House", mgtest::HouseScene()); }
    mg::GameObject& Door() { return *w.Find("Door"); }
    mg::NavMeshAgent& Agent() { return *w.Find("Enemy")->GetComponent<mg::NavMeshAgent>(); }
    mgtest::TestWorld w;
};

TEST_F(HouseNavigation, IsBuiltFromTheSceneOnFirstUse) {
    auto* nav = w.engine().GetSystem<mg::NavigationSystem>();
    ASSERT_NE(nav, nullptr);
    // Asks for the build directly. The other tests may skip this step, since a path query builds
    // the mesh by itself.
    ASSERT_TRUE(nav->EnsureBuilt());
    EXPECT_EQ(nav->tileCount(), 2);
    EXPECT_GT(nav->polygonCount(), 4);
    EXPECT_FLOAT_EQ(nav->settings().agentRadius, 0.3f);
}

TEST_F(HouseNavigation, FollowsTheScenesThatAreLoaded) {
    mg::NavMeshPath path;
    EXPECT_TRUE(mg::Navigation::CalculatePath({1, 0, 2}, {4.8f, 0, 4.5f}, path));
    // Loading replaces the house, so the query that has just succeeded finds no floor under either
    // end.
    w.Load("Empty", mg::Json::parse(R"({"objects":[]})"));
    EXPECT_FALSE(mg::Navigation::CalculatePath({1, 0, 2}, {4.8f, 0, 4.5f}, path))
        << "no walkable geometry left";
    EXPECT_FALSE(w.engine().GetSystem<mg::NavigationSystem>()->hasMesh());
    w.Load("House", mgtest::HouseScene());
    EXPECT_TRUE(mg::Navigation::CalculatePath({1, 0, 2}, {4.8f, 0, 4.5f}, path));
    EXPECT_EQ(path.status(), NavMeshPathStatus::PathComplete);
}

TEST_F(HouseNavigation, PathsAreCompletePartialOrInvalid) {
    struct Case {
        const char* label;
        Vector3 from, to;
        bool doorOpen;
        NavMeshPathStatus status;
    };
    // The two ends are treated differently. A target off the mesh still gives a partial path
    // towards it, while a start that is off the mesh, or 5 units above the floor, leaves nowhere
    // to begin and gives an invalid one.
    const Case cases[] = {
        {"across the first room", {1, 0, 2}, {4.8f, 0, 4.5f}, false, NavMeshPathStatus::PathComplete},
        {"beyond the closed door", {2, 0, 3}, {9, 0, 2}, false, NavMeshPathStatus::PathPartial},
        {"through the open doorway", {2, 0, 3}, {9, 0, 2}, true, NavMeshPathStatus::PathComplete},
        {"up the stairs to the upper floor", {2, 0, 3}, {8, 3, 5.3f}, true, NavMeshPathStatus::PathComplete},
        {"to a point outside the house", {2, 0, 3}, {20, 0, 3}, true, NavMeshPathStatus::PathPartial},
        {"from a point outside the house", {30, 0, 30}, {2, 0, 3}, true, NavMeshPathStatus::PathInvalid},
        {"from high above the floor", {3, 5, 3}, {2, 0, 3}, true, NavMeshPathStatus::PathInvalid},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The obstacle cuts the mesh only while it is enabled, so switching it off opens the
        // doorway without turning the panel. The cases share one world, which is why each sets the
        // state both ways.
        Door().GetComponent<mg::NavMeshObstacle>()->SetEnabled(!c.doorOpen);
        mg::NavMeshPath path;
        bool found = mg::Navigation::CalculatePath(c.from, c.to, path);
        EXPECT_EQ(path.status(), c.status);
        // A partial path also counts as found, so a caller has to read the status to learn whether
        // the target can be reached.
        EXPECT_EQ(found, c.status != NavMeshPathStatus::PathInvalid);
        if (c.status == NavMeshPathStatus::PathInvalid) {
            EXPECT_TRUE(path.corners().empty());
            // An invalid path has no corners, and reading front() or back() of an empty list is
            // undefined.
            continue;
        }
        ASSERT_GE(path.corners().size(), 2u);
        EXPECT_LT(NavigationFlat(path.corners().front(), c.from), 0.05f);
        float endGap = NavigationFlat(path.corners().back(), c.to);
        if (c.status == NavMeshPathStatus::PathComplete) {
            EXPECT_LT(endGap, 0.05f);
        } else {
            EXPECT_GT(endGap, 0.5f);
        }
    }
}

TEST_F(HouseNavigation, APartialPathStopsShortOfTheClosedDoor) {
    mg::NavMeshPath path;
    ASSERT_TRUE(mg::Navigation::CalculatePath({2, 0, 3}, {9, 0, 2}, path));
    ASSERT_EQ(path.status(), NavMeshPathStatus::PathPartial);
    // The door stands at x = 6 and the mesh keeps the agent's radius of 0.3 away from it, so the
    // last corner must lie below 5.7.
    EXPECT_LT(path.corners().back().x, 6.f - 0.3f) << "ends in the first room, clear of the panel";
    // Up the stairs: the path climbs through the doorway and ends on the upper floor.
    Door().GetComponent<mg::NavMeshObstacle>()->SetEnabled(false);
    ASSERT_TRUE(mg::Navigation::CalculatePath({2, 0, 3}, {8, 3, 5.3f}, path));
    EXPECT_NEAR(path.corners().back().y, 3.f, 0.1f);
    bool viaDoorway = false;
    // Looks for a corner within 0.5 of the door's plane and between z = 2.4 and 3.6. Only corners
    // are examined, so this relies on the route bending in the doorway; a route running straight
    // through might leave no corner there.
    for (auto& c : path.corners())
        viaDoorway = viaDoorway || (std::abs(c.x - 6.f) < 0.5f && c.z > 2.4f && c.z < 3.6f);
    EXPECT_TRUE(viaDoorway);
}

TEST_F(HouseNavigation, ADoorSwungOpenStopsCuttingAndCutsAgainWhereItRests) {
    mg::NavMeshPath path;
    mg::Navigation::CalculatePath({2, 0, 3}, {9, 0, 2}, path);
    ASSERT_EQ(path.status(), NavMeshPathStatus::PathPartial);
    // No frame runs between this turn and the next query, so the query itself has to notice that
    // the door has moved and lift the old cut.
    Door().transform().SetLocalEulerAngles({0, -90, 0});
    mg::Navigation::CalculatePath({2, 0, 3}, {9, 0, 2}, path);
    EXPECT_EQ(path.status(), NavMeshPathStatus::PathComplete) << "a moving door cuts nothing";
    // Gives the obstacle time to count as resting, after which it cuts the mesh at its new place.
    w.Seconds(1.f);
    // At rest along the wall in the first room: the doorway stays open, the floor by the panel does not.
    mg::Navigation::CalculatePath({2, 0, 3}, {9, 0, 2}, path);
    EXPECT_EQ(path.status(), NavMeshPathStatus::PathComplete);
    mg::NavMeshHit hit;
    EXPECT_FALSE(mg::Navigation::SamplePosition({5.4f, 0, 2.4f}, 0.2f, hit)) << "cut under the resting panel";
    Door().transform().SetLocalEulerAngles({0, 0, 0});
    // Closing is a move as well, so the doorway is blocked only after the door has come to rest
    // again.
    w.Seconds(1.f);
    mg::Navigation::CalculatePath({2, 0, 3}, {9, 0, 2}, path);
    EXPECT_EQ(path.status(), NavMeshPathStatus::PathPartial) << "closed again";
}

TEST_F(HouseNavigation, SamplePositionFindsTheNearestMeshPointWithinTheRadiusOnly) {
    struct Case {
        const char* label;
        Vector3 point;
        float radius;
        bool found;
        float distance;
    };
    // The radius is a distance in 3D: from 1 unit above the floor a radius of 2 finds it and 0.5
    // does not. The mesh also keeps clear of walls, so from inside the partition its nearest point
    // is 0.4 away, beyond a radius of 0.2 but within 1.
    const Case cases[] = {
        {"above the floor", {3, 1, 3}, 2.f, true, 1.f},
        {"above the floor, too far", {3, 1, 3}, 0.5f, false, 0},
        {"on the floor", {3, 0, 3}, 0.1f, true, 0.f},
        {"inside the partition", {6, 0, 1.2f}, 0.2f, false, 0},
        {"inside the partition, wide enough", {6, 0, 1.2f}, 1.f, true, 0.4f},
        {"on the upper floor", {8, 3.5f, 5.3f}, 1.f, true, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        mg::NavMeshHit hit;
        EXPECT_EQ(mg::Navigation::SamplePosition(c.point, c.radius, hit), c.found);
        EXPECT_EQ(hit.hit, c.found);
        if (!c.found) continue;
        // The tolerance is loose here because the mesh height is approximate. The next check is
        // tight because it compares the reported distance with the reported position.
        EXPECT_NEAR(hit.distance, c.distance, 0.06f);
        EXPECT_NEAR(hit.distance, mg::Math::Distance(hit.position, c.point), 1e-4f);
        EXPECT_LE(hit.distance, c.radius);
    }
}

TEST_F(HouseNavigation, TheQueryLogKeepsEachQueryAsAskedAndReplaysItUncounted) {
    auto* nav = w.engine().GetSystem<mg::NavigationSystem>();
    ASSERT_TRUE(nav->EnsureBuilt());
    std::vector<mg::NavigationQuery> log;
    nav->SetQueryLog(&log);
    // Counts are compared with this starting value, as the counter need not be zero at this point.
    const std::uint64_t before = nav->queryCount();
    mg::NavMeshPath path;
    EXPECT_TRUE(mg::Navigation::CalculatePath({1, 0, 2}, {4.8f, 0, 4.5f}, path));
    mg::NavMeshHit hit;
    EXPECT_FALSE(mg::Navigation::SamplePosition({3, 1, 3}, 0.5f, hit));
    std::uint64_t polygon = 0;
    Vector3 onMesh, moved;
    // Finds the polygon and the point on the mesh that the following move starts from. It counts
    // as a query too, which makes the four log entries: path, sample, locate and move.
    ASSERT_TRUE(nav->Locate({1, 0, 2}, polygon, onMesh));
    EXPECT_TRUE(nav->MoveAlongSurface(polygon, onMesh, onMesh + Vector3(0.5f, 0, 0), moved));
    // The log is a local vector that the system reaches through a pointer, so it is detached
    // before the vector goes out of scope and before the replays below.
    nav->SetQueryLog(nullptr);
    ASSERT_EQ(log.size(), 4u);
    EXPECT_EQ(nav->queryCount() - before, 4u);
    EXPECT_EQ(log[0].kind, mg::NavigationQuery::Kind::CalculatePath);
    EXPECT_EQ(log[0].to, Vector3(4.8f, 0, 4.5f));
    EXPECT_EQ(log[1].kind, mg::NavigationQuery::Kind::SamplePosition);
    EXPECT_FLOAT_EQ(log[1].maxDistance, 0.5f);
    EXPECT_EQ(log[3].kind, mg::NavigationQuery::Kind::MoveAlongSurface);
    EXPECT_NE(log[3].polygon, 0u);
    // The same results as the live calls gave, in order; the sample with radius 0.5 misses again
    // when replayed.
    const bool found[] = {true, false, true, true};
    for (std::size_t i = 0; i < log.size(); ++i)
        EXPECT_EQ(nav->Replay(log[i]), found[i]) << i;
    EXPECT_EQ(nav->queryCount() - before, 4u) << "replays are not counted";
    // A move logged on a polygon that a re-cut has since removed has nowhere to start.
    mg::NavigationQuery stale = log[3];
    // Zero names no polygon, so it stands in for one that is gone.
    stale.polygon = 0;
    EXPECT_FALSE(nav->Replay(stale));
}

TEST_F(HouseNavigation, TheAgentSteersCornerByCornerAndStopsAtTheEnd) {
    mg::NavMeshAgent& agent = Agent();
    // The body is placed through its transform and not with Warp, so SetDestination has to plan
    // from where the transform is now.
    w.Find("Enemy")->transform().SetPosition({1, 0, 4.5f});
    // Around the table: more than one turn.
    const Vector3 goal{3.3f, 0, 4.5f};
    ASSERT_TRUE(agent.SetDestination(goal));
    EXPECT_TRUE(agent.hasPath());
    EXPECT_FALSE(agent.pathPending());
    // A copy, so the corners can still be compared while the agent walks on and its own path may
    // change.
    const auto corners = agent.path().corners();
    ASSERT_GE(corners.size(), 3u);
    // Corner 0 is the starting point, so the first one to steer for is corner 1.
    EXPECT_EQ(agent.steeringTarget(), corners[1]);
    EXPECT_NEAR(agent.remainingDistance(), agent.path().length(), 0.05f);

    bool sawSecondCorner = false;
    float topSpeed = 0.f;
    // The velocity is also zero before the agent has picked up speed, so a halt counts as arrival
    // only after the first few frames. The limit of 300 frames ends the loop if the agent never
    // stops.
    for (int i = 0; i < 300 && !(agent.velocity() == Vector3(0.f) && i > 5); ++i) {
        w.Frames(1);
        topSpeed = std::max(topSpeed, mg::Math::Magnitude(agent.velocity()));
        sawSecondCorner = sawSecondCorner || agent.steeringTarget() == corners[2];
    }
    EXPECT_TRUE(sawSecondCorner);
    EXPECT_LE(topSpeed, agent.speed + 1e-3f);
    // An agent that never moved would pass the upper limit, so a lower one is needed as well.
    EXPECT_GT(topSpeed, 1.f);
    Vector3 at = w.Find("Enemy")->transform().position();
    EXPECT_LT(NavigationFlat(at, goal), 0.02f);
    EXPECT_NEAR(at.y, 0.f, 0.1f);
    EXPECT_EQ(agent.velocity(), Vector3(0.f));
    EXPECT_LT(agent.remainingDistance(), 0.02f);
    // Further frames would show an agent that creeps or overshoots after it has arrived.
    w.Frames(10);
    EXPECT_EQ(agent.velocity(), Vector3(0.f)) << "stays stopped";
    EXPECT_LT(NavigationFlat(w.Find("Enemy")->transform().position(), goal), 0.02f);
}

TEST_F(HouseNavigation, TheAgentTurnsItsBodyOnlyWhenAskedTo) {
    for (bool turn : {true, false}) {
        SCOPED_TRACE(turn);
        mg::GameObject* enemy = w.Find("Enemy");
        mg::NavMeshAgent& agent = Agent();
        agent.updateRotation = turn;
        // Both rounds use the same enemy, so its place and facing are reset before the second one.
        enemy->transform().SetPosition({1, 0, 1});
        enemy->transform().SetRotation(mg::Math::Identity());  // facing +z
        ASSERT_TRUE(agent.SetDestination({3, 0, 1}));          // straight along +x
        w.Seconds(2.f);
        float yaw = enemy->transform().eulerAngles().y;
        // Turning from +z to +x is a yaw of 90 degrees. With updateRotation off the body keeps its
        // yaw of 0 on the same walk.
        EXPECT_NEAR(yaw, turn ? 90.f : 0.f, 1.f);
    }
}

TEST_F(HouseNavigation, StoppedOrDisabledAgentsStayPut) {
    mg::GameObject* enemy = w.Find("Enemy");
    mg::NavMeshAgent& agent = Agent();
    ASSERT_TRUE(agent.SetDestination({5, 0, 1}));
    w.Seconds(0.5f);
    // Stopping brakes the agent but keeps its path, so clearing the flag later resumes the walk
    // without a new SetDestination.
    agent.isStopped = true;
    w.Seconds(1.f);
    EXPECT_EQ(agent.velocity(), Vector3(0.f)) << "braked to a halt";
    Vector3 held = enemy->transform().position();
    w.Seconds(0.5f);
    // Exact equality is meant: a stopped agent must not drift at all.
    EXPECT_EQ(enemy->transform().position(), held);
    EXPECT_TRUE(agent.hasPath());
    agent.isStopped = false;
    w.Seconds(3.f);
    EXPECT_LT(NavigationFlat(enemy->transform().position(), {5, 0, 1}), 0.02f);

    // Disabled, teleported and enabled again (how the enemy is moved): it stands where it was put.
    agent.SetEnabled(false);
    {
        // The refused call is expected to log exactly one error. The braces limit the capture to
        // that call.
        mg::LogCapture log;
        EXPECT_FALSE(agent.SetDestination({1, 0, 1}));
        EXPECT_EQ(log.CountLevel(mg::LogLevel::Error), 1);
    }
    // Moved while disabled and only then enabled, so the agent has to take up the new place. An
    // agent that still held its old path would head back towards (5, 0, 1).
    enemy->transform().SetPosition({2, 0, 2});
    agent.SetEnabled(true);
    w.Seconds(0.5f);
    EXPECT_LT(NavigationFlat(enemy->transform().position(), {2, 0, 2}), 0.02f);
    EXPECT_FALSE(agent.hasPath());
}

TEST_F(HouseNavigation, AGivenPathIsFollowedAndResetPathDropsIt) {
    mg::NavMeshAgent& agent = Agent();
    mg::NavMeshPath path;
    ASSERT_TRUE(mg::Navigation::CalculatePath({1, 0, 1}, {2, 0, 5.5f}, path));
    ASSERT_TRUE(agent.SetPath(path));
    EXPECT_EQ(agent.pathStatus(), NavMeshPathStatus::PathComplete);
    // No target was named here, so the destination is taken from the last corner of the given
    // path.
    EXPECT_EQ(agent.destination(), path.corners().back());
    w.Seconds(4.f);
    EXPECT_LT(NavigationFlat(w.Find("Enemy")->transform().position(), {2, 0, 5.5f}), 0.02f);
    agent.ResetPath();
    EXPECT_FALSE(agent.hasPath());
    EXPECT_EQ(agent.remainingDistance(), 0.f);
    // A path that no query has filled is invalid.
    mg::NavMeshPath none;
    EXPECT_FALSE(agent.SetPath(none)) << "an invalid path is refused";
}

TEST_F(HouseNavigation, WarpPutsTheAgentOnTheMeshAndAPartialTargetIsApproached) {
    mg::NavMeshAgent& agent = Agent();
    // The point is half a unit above the floor, and the warp drops the agent onto the mesh. A
    // point far from any mesh is refused.
    ASSERT_TRUE(agent.Warp({3, 0.5f, 3}));
    EXPECT_NEAR(w.Find("Enemy")->transform().position().y, 0.f, 0.1f);
    EXPECT_FALSE(agent.Warp({30, 0, 30}));
    // Beyond the closed door: the agent walks to the near side and stops there.
    ASSERT_TRUE(agent.SetDestination({9, 0, 2}));
    EXPECT_EQ(agent.pathStatus(), NavMeshPathStatus::PathPartial);
    w.Seconds(4.f);
    EXPECT_EQ(agent.velocity(), Vector3(0.f));
    // The partial path ends before x = 5.7, so an agent that halts at its end stays on the near
    // side of the door.
    EXPECT_LT(w.Find("Enemy")->transform().position().x, 5.8f);
}

// A bare 50 x 50 floor cut into 12.8-unit tiles (64 voxels of 0.2) from its corner at (-25, -25):
// four tiles meet at (0.6, 0.6) and at (13.4, 13.4).
class OpenFloorNavigation : public ::testing::Test {
protected:
    // The third tile edge from the floor's corner: -25 + 3 * 12.8 = 13.4.
    static constexpr float kTileCorner = 13.4f;
    // The one float between the neighbouring tiles' rounded edges there: inside neither tile.
    static constexpr float kSeam = 13.400001f;
    // The box is 0.2 thick and centred at y = -0.1, which puts its top, the walkable surface, at y
    // = 0.
    void SetUp() override {
        w.Load("Floor", mg::Json::parse(R"({"objects": [
            {"name": "Floor", "position": [0, -0.1, 0],
             "components": [{"type": "BoxCollider", "size": [50, 0.2, 50], "navigationStatic": true}]},
            {"name": "NavigationSettings", "components": [{"type": "NavigationSettings", "agentRadius": 0.3,
             "agentHeight": 1.8, "agentClimb": 0.3, "cellSize": 0.2, "cellHeight": 0.1}]},
            {"name": "Walker", "components": [{"type": "NavMeshAgent", "speed": 3.5, "acceleration": 8}]}
        ]})"));
    }
    mg::GameObject& Walker() { return *w.Find("Walker"); }
    mg::NavMeshAgent& Agent() { return *Walker().GetComponent<mg::NavMeshAgent>(); }
    mgtest::TestWorld w;
};

// Flat distance from `p` to the segment a-b.
float OffLine(const Vector3& p, const Vector3& a, const Vector3& b) {
    glm::vec2 ab(b.x - a.x, b.z - a.z), ap(p.x - a.x, p.z - a.z);
    // Clamping keeps the nearest point on the segment, so past an end the distance is to that end.
    // With a = (0, 0), b = (2, 0) and p = (1, 1) in x and z, t is 2 / 4 = 0.5 and the distance is
    // 1. The ends must differ, or this divides zero by zero.
    float t = std::clamp(glm::dot(ap, ab) / glm::dot(ab, ab), 0.f, 1.f);
    return glm::length(ap - ab * t);
}

TEST_F(OpenFloorNavigation, TheAgentWalksStraightThroughThePointWhereFourTilesMeet) {
    const float c = kTileCorner;
    struct Case {
        const char* label;
        Vector3 from, to;
    };
    // The routes cross or follow tile edges. The other diagonal runs from (7.4, 19.4) to (19.4,
    // 7.4) with the corner at its middle, and the route from (-5, -5) crosses the corner at (0.6,
    // 0.6). The last one, at z = 24.4, keeps just inside the mesh, which ends about 0.3 short of
    // the floor's edge at 25.
    const Case cases[] = {
        {"up the diagonal", {0, 0, 0}, {20, 0, 20}},
        {"down the diagonal", {20, 0, 20}, {0, 0, 0}},
        {"across the other diagonal", {c - 6, 0, c + 6}, {c + 6, 0, c - 6}},
        {"through the corner near the middle", {-5, 0, -5}, {6.2f, 0, 6.2f}},
        {"along a tile edge over the corner", {c, 0, 2}, {c, 0, 22}},
        {"along the seam between two tiles", {kSeam, 0, 2}, {kSeam, 0, 22}},
        {"away from the corner itself", {kSeam, 0, kSeam}, {c + 5, 0, c - 3}},
        {"along the floor's edge over a seam", {8, 0, 24.4f}, {20, 0, 24.4f}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.label);
        mg::NavMeshAgent& agent = Agent();
        // The cases share one agent, so each begins by putting it at its own start.
        ASSERT_TRUE(agent.Warp(k.from));
        ASSERT_TRUE(agent.SetDestination(k.to));
        EXPECT_EQ(agent.pathStatus(), NavMeshPathStatus::PathComplete);
        EXPECT_NEAR(agent.path().length(), NavigationFlat(k.from, k.to), 0.05f) << "a straight path";
        const float dt = 1.f / 60.f;
        Vector3 last = Walker().transform().position();
        float worstStep = 0.f, worstOffLine = 0.f;
        // The limit is 15 seconds of frames. The longest route is about 28.3 units, which takes
        // some 8.5 seconds at speed 3.5 with speeding up and braking, so a run that hits the limit
        // means a stuck agent.
        for (int i = 0; i < 900 && NavigationFlat(last, k.to) > 0.01f; ++i) {
            w.Frames(1, dt);
            Vector3 at = Walker().transform().position();
            worstStep = std::max(worstStep, NavigationFlat(at, last));
            worstOffLine = std::max(worstOffLine, OffLine(at, k.from, k.to));
            EXPECT_NEAR(at.y, 0.f, 0.1f);
            last = at;
        }
        // A step may be at most 3.5 / 60, about 0.058. A jump across a tile edge would show up
        // here even if the agent still reached its goal.
        EXPECT_LE(worstStep, agent.speed * dt + 1e-3f) << "no step outruns the agent";
        EXPECT_LT(worstOffLine, 0.05f) << "stays in the straight corridor";
        EXPECT_LT(NavigationFlat(last, k.to), 0.02f) << "reaches the goal";
    }
}

TEST_F(OpenFloorNavigation, MovesOverTheSurfaceNeverGoFartherThanAsked) {
    auto& nav = *w.engine().GetSystem<mg::NavigationSystem>();
    const Vector3 corner{kSeam, 0, kSeam};
    // From all round the corner: onto it, and across it to the far side.
    for (int i = 0; i < 16; ++i) {
        SCOPED_TRACE(i);
        // Sixteen steps of 22.5 degrees make a full circle, so the starting points fall in all
        // four tiles around the corner.
        float angle = i * 22.5f * mg::Math::kDeg2Rad;
        Vector3 offset{0.03f * std::cos(angle), 0, 0.03f * std::sin(angle)};
        std::uint64_t polygon = 0;
        Vector3 from;
        // Locate may shift the point slightly to bring it onto the mesh, so the distances below
        // are measured from the point it returns.
        ASSERT_TRUE(nav.Locate(corner + offset, polygon, from));
        for (const Vector3& to : {corner, corner - offset}) {
            // Each move gets its own copy of the polygon, so the second target also starts from
            // the located one whatever the first call did to its copy.
            std::uint64_t walking = polygon;
            Vector3 result;
            ASSERT_TRUE(nav.MoveAlongSurface(walking, from, to, result));
            // The move asked for is about 0.03 to the corner or 0.06 across it, and the result may
            // not lie farther away than that.
            EXPECT_LE(NavigationFlat(result, from), NavigationFlat(to, from) + 1e-4f);
            EXPECT_LT(NavigationFlat(result, to), 1e-3f) << "nothing in the way on an open floor";
            EXPECT_NEAR(result.y, 0.f, 0.15f);
            EXPECT_TRUE(nav.IsValid(walking));
        }
    }
}

TEST_F(OpenFloorNavigation, PathsFromToAndAlongTheTileSeamsAreStraight) {
    const float c = kTileCorner;
    struct Case {
        const char* label;
        Vector3 from, to;
    };
    // A point on the seam lies inside neither tile, so as a start or an end it has to be matched
    // to a tile beside it. That must not bend the path or shift its ends noticeably.
    const Case cases[] = {
        {"through the corner", {0, 0, 0}, {20, 0, 20}},
        {"from the corner", {c, 0, c}, {20, 0, 18}},
        {"from the seam's corner", {kSeam, 0, kSeam}, {2, 0, 20}},
        {"to the seam's corner", {2, 0, 3}, {kSeam, 0, kSeam}},
        {"along the seam", {kSeam, 0, 2}, {kSeam, 0, 22}},
        {"across the seam", {kSeam - 3, 0, kSeam}, {kSeam + 3, 0, kSeam}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.label);
        mg::NavMeshPath path;
        ASSERT_TRUE(mg::Navigation::CalculatePath(k.from, k.to, path));
        EXPECT_EQ(path.status(), NavMeshPathStatus::PathComplete);
        ASSERT_GE(path.corners().size(), 2u);
        EXPECT_LT(NavigationFlat(path.corners().front(), k.from), 0.01f);
        EXPECT_LT(NavigationFlat(path.corners().back(), k.to), 0.01f);
        EXPECT_NEAR(path.length(), NavigationFlat(k.from, k.to), 0.01f);
        for (const Vector3& corner : path.corners()) {
            // The length alone would miss a slight bend: on a path of 20 units, a corner 0.2 off
            // the line at the middle adds only about 0.004. So the corners are checked against the
            // line too.
            EXPECT_LT(OffLine(corner, k.from, k.to), 0.01f);
            EXPECT_NEAR(corner.y, 0.f, 0.1f);
        }
        mg::NavMeshHit hit;
        // A target on the seam must also be found by sampling, and practically where it was asked
        // for.
        EXPECT_TRUE(mg::Navigation::SamplePosition(k.to, 0.3f, hit));
        EXPECT_LT(NavigationFlat(hit.position, k.to), 0.01f);
    }
}

}  // namespace
