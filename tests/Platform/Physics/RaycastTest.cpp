/*
 * Asks physics queries, mostly static calls that take no world, about loaded scenes and checks
 * which collider they report and how far away. HouseRays loads a new house for each test, so the
 * distances in the tables come from its layout. The tests cover rays, sphere casts and overlaps
 * with layer masks and triggers, then camera rays, mesh colliders, leaving out the asker's own
 * object, and the query log. Those that change the scene query again after each change, because a
 * collider's pose and settings must be current at the next query.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Platform/Core/Engine.h"
#include "Platform/Core/Log.h"
#include "Platform/Physics/BoxCollider.h"
#include "Platform/Physics/CharacterController.h"
#include "Platform/Physics/HouseFixture.h"
#include "Platform/Physics/Physics.h"
#include "Platform/Physics/PhysicsWorld.h"
#include "Platform/Rendering/Camera.h"
#include "Support/TestWorld.h"

namespace {

// A layer mask has one bit for each layer: `1 << 8` picks layer 8, `~` of it picks all the others,
// and -1 sets every bit.
constexpr int kFurniture = 1 << 8;
constexpr int kDoor = 1 << 9;

std::string NameOf(const mg::RaycastHit& hit) {
    return hit.gameObject ? hit.gameObject->name() : "<none>";
}

class HouseRays : public ::testing::Test {
protected:
    void SetUp() override { w.Load("House", mgtest::HouseScene()); }
    mgtest::TestWorld w;
};

struct RayCase {
    const char* label;
    mg::Vector3 origin;
    mg::Vector3 direction;
    float maxDistance;
    int mask;
    bool hitTriggers;
    const char* expected;  // nullptr: no hit
    // In world units from the origin, whatever the length of `direction`.
    float distance;
};

TEST_F(HouseRays, ReportTheNearestHitOnTheLayersOfTheMask) {
    // Many distances share a few planes. The door's near face is at x = 5.96, so a ray from 2 goes
    // 3.96 and one from 0.5 goes 5.46. The capsule's near edge is at 1.2, which is 0.7 from 0.5. A
    // ray from 6.5 meets the trigger at 8 after 1.5 and East at 12 after 5.5. The limit of 3.9
    // ends 0.06 short of the door.
    const RayCase cases[] = {
        {"the closed door is nearest", {2, 1, 3}, {1, 0, 0}, 50, -1, false, "Door", 3.96f},
        {"without the door layer the ray crosses the doorway",
         {2, 1, 3.2f},
         {1, 0, 0},
         50,
         ~kDoor,
         false,
         "Step7",
         8.8f},
        {"the player is hit from behind", {0.5f, 1, 3}, {1, 0, 0}, 50, -1, false, "Player", 0.7f},
        {"the player's layer masked out", {0.5f, 1, 3}, {1, 0, 0}, 50, ~(1 << 10), false, "Door", 5.46f},
        {"triggers are skipped by default", {6.5f, 1.2f, 2}, {1, 0, 0}, 50, -1, false, "East", 5.5f},
        {"triggers are hit on request", {6.5f, 1.2f, 2}, {1, 0, 0}, 50, -1, true, "RoomBTrigger", 1.5f},
        {"furniture is hit", {0.5f, 0.5f, 4.5f}, {1, 0, 0}, 50, -1, false, "Table", 0.9f},
        {"furniture masked out",
         {0.5f, 0.5f, 4.5f},
         {1, 0, 0},
         50,
         ~kFurniture,
         false,
         "PartitionNorth",
         5.4f},
        {"only furniture in the mask", {0.5f, 0.5f, 4.5f}, {1, 0, 0}, 50, kFurniture, false, "Table", 0.9f},
        {"down onto the upper floor", {8, 5, 5.3f}, {0, -1, 0}, 50, -1, false, "UpperFloor", 2.f},
        {"the length limits the ray", {2, 1, 3}, {1, 0, 0}, 3.9f, -1, false, nullptr, 0},
        {"an empty mask hits nothing", {2, 1, 3}, {1, 0, 0}, 50, 0, false, nullptr, 0},
        {"an unnormalised direction", {2, 1, 3}, {10, 0, 0}, 50, -1, false, "Door", 3.96f},
        {"a length without a limit", {2, 1, 3}, {1, 0, 0}, mg::Physics::kInfinity, -1, false, "Door", 3.96f},
    };
    for (const RayCase& c : cases) {
        SCOPED_TRACE(c.label);
        mg::RaycastHit hit;
        bool found = mg::Physics::Raycast(c.origin, c.direction, c.maxDistance, c.mask, hit, c.hitTriggers);
        // Ends the test on a wrong answer, since the hit's pointers are used below.
        ASSERT_EQ(found, c.expected != nullptr) << NameOf(hit);
        if (!found) continue;
        EXPECT_EQ(NameOf(hit), c.expected);
        EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
        // The direction (10, 0, 0) is normalised first, so the point is (5.96, 1, 3) and not ten
        // times as far.
        EXPECT_NEAR(mg::Math::Distance(hit.point, c.origin + mg::Math::Normalized(c.direction) * c.distance),
                    0.f, 1e-3f);
        EXPECT_LT(glm::dot(hit.normal, c.direction), 0.f) << "the normal faces the ray";
        EXPECT_EQ(hit.collider->gameObject().name(), c.expected);
        EXPECT_EQ(hit.transform(), &hit.gameObject->transform());
    }
}

TEST_F(HouseRays, FollowCollidersThatMoveOrChange) {
    mg::GameObject* door = w.Find("Door");
    mg::RaycastHit hit;
    // Swung open into the first room: the ray passes where the panel was.
    door->transform().SetLocalEulerAngles({0, -90, 0});
    ASSERT_TRUE(mg::Physics::Raycast({2, 1, 3.2f}, {1, 0, 0}, 50, -1, hit));
    EXPECT_EQ(NameOf(hit), "Step7");
    door->transform().SetLocalEulerAngles({0, 0, 0});
    ASSERT_TRUE(mg::Physics::Raycast({2, 1, 3.2f}, {1, 0, 0}, 50, -1, hit));
    EXPECT_EQ(NameOf(hit), "Door");
    // A collider switched to a trigger stops blocking; a disabled one is gone.
    auto* box = door->GetComponent<mg::BoxCollider>();
    box->SetIsTrigger(true);
    ASSERT_TRUE(mg::Physics::Raycast({2, 1, 3.2f}, {1, 0, 0}, 50, -1, hit));
    EXPECT_EQ(NameOf(hit), "Step7");
    // The trigger flag is cleared first, so that only disabling can let the ray through.
    box->SetIsTrigger(false);
    box->SetEnabled(false);
    ASSERT_TRUE(mg::Physics::Raycast({2, 1, 3.2f}, {1, 0, 0}, 50, -1, hit));
    EXPECT_EQ(NameOf(hit), "Step7");
    box->SetEnabled(true);
    // SetSize takes full lengths. Half of 0.16 in front of a centre at x = 6 puts the face at
    // 5.92, hence 3.92 from x = 2.
    box->SetSize(mg::Vector3(0.08f, 2.2f, 1.2f) * 2.f);
    ASSERT_TRUE(mg::Physics::Raycast({2, 1, 3.2f}, {1, 0, 0}, 50, -1, hit));
    EXPECT_NEAR(hit.distance, 3.92f, 1e-3f);
    // A moved parent moves the colliders under it.
    w.Find("Furniture")->transform().SetPosition({0, 0, -1});
    // The table was met along z = 4.5 above; with its parent at z = -1 it is looked for along 3.5.
    ASSERT_TRUE(mg::Physics::Raycast({0.5f, 0.5f, 3.5f}, {1, 0, 0}, 50, -1, hit));
    EXPECT_EQ(NameOf(hit), "Table");
}

TEST_F(HouseRays, RaycastAllGivesOneHitPerColliderNearestFirst) {
    auto hits = mg::Physics::RaycastAll({0.5f, 0.5f, 4.5f}, {1, 0, 0}, 50, -1);
    std::vector<std::string> names;
    for (auto& h : hits)
        names.push_back(NameOf(h));
    EXPECT_EQ(names, (std::vector<std::string>{"Table", "PartitionNorth", "Step11", "East"}));
    // Strictly rising: a list out of order, or two hits at one distance, fails. Starting at 1
    // keeps an empty list from being indexed.
    for (std::size_t i = 1; i < hits.size(); ++i)
        EXPECT_LT(hits[i - 1].distance, hits[i].distance);
}

TEST_F(HouseRays, SphereCastDownFromThePlayersCapsuleFindsTheFloorNotThePlayer) {
    mg::RaycastHit hit;
    // The sphere starts inside the player's capsule and still doesn't report it. The distance is
    // how far the centre travels: from 0.9 down to a radius above the floor, 0.6. The hit comes
    // before length and mask here, unlike in Raycast.
    ASSERT_TRUE(mg::Physics::SphereCast({1.5f, 0.9f, 3}, 0.3f, {0, -1, 0}, hit, 1.f, -1));
    EXPECT_EQ(NameOf(hit), "Floor");
    EXPECT_NEAR(hit.distance, 0.6f, 0.01f);
    EXPECT_NEAR(hit.normal.y, 1.f, 1e-3f);
    EXPECT_NEAR(hit.point.y, 0.f, 0.01f);
    EXPECT_FALSE(mg::Physics::SphereCast({1.5f, 0.9f, 3}, 0.3f, {0, -1, 0}, hit, 0.5f, -1))
        << "too short to reach";
    // The table's top under a sphere beside the player; masked out, the floor beneath it.
    ASSERT_TRUE(mg::Physics::SphereCast({2, 2, 4.5f}, 0.2f, {0, -1, 0}, hit, 5.f, -1));
    EXPECT_EQ(NameOf(hit), "Table");
    ASSERT_TRUE(mg::Physics::SphereCast({2, 2, 4.5f}, 0.2f, {0, -1, 0}, hit, 5.f, ~kFurniture));
    EXPECT_EQ(NameOf(hit), "Floor");
}

TEST_F(HouseRays, OverlapSphereListsTouchedCollidersOnTheMask) {
    auto names = [](const std::vector<mg::Collider*>& cs) {
        std::vector<std::string> out;
        for (auto* c : cs)
            out.push_back(c->gameObject().name());
        return out;
    };
    EXPECT_EQ(names(mg::Physics::OverlapSphere({2, 0.5f, 4.5f}, 0.2f)), std::vector<std::string>{"Table"});
    EXPECT_TRUE(mg::Physics::OverlapSphere({2, 0.5f, 4.5f}, 0.2f, ~kFurniture).empty());
    // The trigger flag comes last, so the mask must be spelled out as -1 to reach it.
    EXPECT_EQ(names(mg::Physics::OverlapSphere({9, 1.2f, 2}, 0.2f, -1, true)),
              std::vector<std::string>{"RoomBTrigger"});
    EXPECT_TRUE(mg::Physics::OverlapSphere({9, 1.2f, 2}, 0.2f).empty()) << "triggers only on request";
}

TEST_F(HouseRays, ScreenPointsBecomeRaysThroughTheMainCamera) {
    mg::Engine& e = w.engine();
    // An untagged camera is made first, so that main() has to go by the tag and not by age.
    mg::GameObject* other = e.CreateGameObject("Other");
    other->AddComponent<mg::Camera>();
    mg::GameObject* eye = e.CreateGameObject("Eye");
    eye->SetTag("MainCamera");
    eye->transform().SetPosition({2, 1, 3});
    eye->transform().SetEulerAngles({0, 90, 0});  // looking along +x, at the door
    auto* cam = eye->AddComponent<mg::Camera>();
    ASSERT_EQ(mg::Camera::main(), cam);

    const mg::Vector2 screen(800, 600);
    mg::Ray center = cam->ScreenPointToRay({400, 300}, screen);
    EXPECT_NEAR(center.direction.x, 1.f, 1e-4f);
    EXPECT_NEAR(mg::Math::Distance(center.origin, {2.f + cam->nearClipPlane, 1, 3}), 0.f, 1e-4f);
    mg::RaycastHit hit;
    ASSERT_TRUE(mg::Physics::Raycast(center, 50, -1, hit));
    EXPECT_EQ(NameOf(hit), "Door");

    // The bottom-left pixel looks down and to the left (+z is left when facing +x).
    mg::Ray corner = cam->ScreenPointToRay({0, 0}, screen);
    // The bottom edge lies 30 degrees below the view direction, half the vertical view. The width
    // is 4/3 of the height, so the sideways slope is 0.577 * 4/3 = 0.770.
    float t = std::tan(30.f * mg::Math::kDeg2Rad);
    mg::Vector3 expected = mg::Math::Normalized({1, -t, t * 800.f / 600.f});
    EXPECT_NEAR(mg::Math::Distance(corner.direction, expected), 0.f, 1e-4f);
    // Round trip: a point 7 along a pixel's ray must project back to that pixel, at two opposite
    // corners as well as inside.
    for (mg::Vector2 px : {mg::Vector2(0, 0), mg::Vector2(123, 456), mg::Vector2(800, 600)}) {
        mg::Vector3 back = cam->WorldToScreenPoint(cam->ScreenPointToRay(px, screen).GetPoint(7.f), screen);
        EXPECT_NEAR(back.x, px.x, 1e-2f);
        EXPECT_NEAR(back.y, px.y, 1e-2f);
        EXPECT_GT(back.z, 0.f);
    }
    EXPECT_LT(cam->WorldToScreenPoint({-5, 1, 3}, screen).z, 0.f) << "behind the camera";

    cam->SetEnabled(false);
    EXPECT_EQ(mg::Camera::main(), nullptr) << "the untagged camera is never main";
}

TEST(MeshColliders, AreSolidFromEitherSideAndCheckedWhenLoaded) {
    mgtest::TestWorld w;
    // Two floor quads wound opposite ways, and a capsule standing on the second.
    w.Load("Mesh", mg::Json::parse(R"({"objects":[
        {"name":"Up","components":[{"type":"MeshCollider",
          "vertices":[[0,0,0],[4,0,0],[0,0,4],[4,0,4]],"triangles":[0,2,1,1,2,3]}]},
        {"name":"Down","position":[10,0,0],"scale":[2,1,2],"components":[{"type":"MeshCollider",
          "vertices":[[0,0,0],[4,0,0],[0,0,4],[4,0,4]],"triangles":[0,1,2,1,3,2]}]},
        {"name":"Crate","position":[2,0,-3],"components":[{"type":"MeshCollider","primitive":"Cube"}]},
        {"name":"Player","position":[15,0.5,5],"components":[{"type":"CharacterController",
          "center":[0,0.9,0],"radius":0.3,"height":1.8}]}]})"));
    for (const char* name : {"Up", "Down"}) {
        SCOPED_TRACE(name);
        // Down starts at x = 10 and is scaled by 2, so it spans 10 to 18.
        float x = std::string(name) == "Up" ? 2.f : 12.f;
        mg::RaycastHit hit;
        ASSERT_TRUE(mg::Physics::Raycast({x, 1, 1}, {0, -1, 0}, 5, -1, hit));
        EXPECT_EQ(NameOf(hit), name);
        EXPECT_NEAR(hit.distance, 1.f, 1e-4f);
        EXPECT_NEAR(hit.normal.y, 1.f, 1e-4f);
        ASSERT_TRUE(mg::Physics::Raycast({x, -1, 1}, {0, 1, 0}, 5, -1, hit));
        EXPECT_NEAR(hit.normal.y, -1.f, 1e-4f) << "the normal faces the ray from below too";
    }
    mg::RaycastHit hit;
    // Unscaled, the quad would end at x = 14 and z = 4, and this ray would miss.
    EXPECT_TRUE(mg::Physics::Raycast({17.5f, 1, 7.5f}, {0, -1, 0}, 5, -1, hit)) << "scaled with its object";
    ASSERT_TRUE(mg::Physics::Raycast({2, 0, -6}, {0, 0, 1}, 5, -1, hit));
    EXPECT_EQ(NameOf(hit), "Crate");
    // The crate is a unit cube centred at z = -3, so its near face is at -3.5, 2.5 from -6.
    EXPECT_NEAR(hit.distance, 2.5f, 1e-4f);

    auto* cc = w.Find("Player")->GetComponent<mg::CharacterController>();
    // Ten presses could sink it 2 units from a height of 0.5, so the quad has to stop it. The
    // player stands at (15, 5), again a place that only the scaled quad covers.
    for (int i = 0; i < 10; ++i)
        cc->Move({0, -0.2f, 0});
    EXPECT_TRUE(cc->isGrounded());
    EXPECT_NEAR(w.Find("Player")->transform().position().y, cc->skinWidth(), 0.01f);

    struct Bad {
        const char* component;
        const char* message;
    };
    for (Bad bad :
         {Bad{R"({"type":"MeshCollider","vertices":[[0,0,0],[1,0,0],[0,0,1]],"triangles":[0,1,7]})",
              "triangle index 7"},
          Bad{R"({"type":"MeshCollider","vertices":[[0,0,0],[1,0,0]],"triangles":[0,1]})", "in threes"},
          Bad{R"({"type":"MeshCollider","primitive":"Teapot"})", "unknown primitive 'Teapot'"}}) {
        // A new capture for each case, so a message from an earlier one cannot pass this one.
        mg::LogCapture log;
        w.source().Add("Bad", mg::Json::parse(std::string(R"({"objects":[{"name":"Wall","components":[)") +
                                              bad.component + "]}]}"));
        // One bad collider makes the load of the whole scene return null.
        EXPECT_EQ(w.LoadNamed("Bad"), nullptr);
        EXPECT_TRUE(log.Contains(bad.message)) << bad.message;
        EXPECT_TRUE(log.Contains("Wall")) << "names the object";
    }
}

TEST_F(HouseRays, QueriesMadeForAColliderNeverFindItNorItsObjectsOtherColliders) {
    mg::GameObject* player = w.Find("Player");
    auto* capsule = player->GetComponent<mg::CharacterController>();
    // A second collider on the player, in front of its capsule's left side.
    auto* box = player->AddComponent<mg::BoxCollider>();
    // Spans z = 3.5 to 3.7 with the player at z = 3, clear of the capsule, so the ray at z = 3.6
    // can meet the player only through this box.
    box->SetCenter({0, 1, 0.6f});
    box->SetSize({0.2f, 0.2f, 0.2f});
    mg::RaycastHit tableHit;
    ASSERT_TRUE(mg::Physics::Raycast({0.5f, 0.5f, 4.5f}, {1, 0, 0}, 50, -1, tableHit));
    // A collider of another object, to show that passing a `self` does not by itself hide the
    // player.
    const mg::Collider* table = tableHit.collider.Get();
    ASSERT_EQ(NameOf(tableHit), "Table");
    auto hitsPlayer = [&](const mg::Collider* self, int query) {
        mg::RaycastHit hit;
        switch (query) {
            case 0:
                return mg::Physics::Raycast({0.5f, 1, 3}, {1, 0, 0}, 50, -1, hit, false, self) &&
                       NameOf(hit) == "Player";
            case 1:
                return mg::Physics::Raycast({0.5f, 1, 3.6f}, {1, 0, 0}, 50, -1, hit, false, self) &&
                       NameOf(hit) == "Player";
            case 2:
                for (auto& h : mg::Physics::RaycastAll({0.5f, 1, 3}, {1, 0, 0}, 50, -1, false, self))
                    if (NameOf(h) == "Player") return true;
                return false;
            case 3:
                return mg::Physics::SphereCast({0.5f, 1, 3}, 0.2f, {1, 0, 0}, hit, 50, -1, false, self) &&
                       NameOf(hit) == "Player";
            case 4:
                // Counts as found if anything is touched: this small sphere at the capsule's
                // middle reaches neither the box nor the floor.
                return !mg::Physics::OverlapSphere({1.5f, 1, 3}, 0.1f, -1, false, self).empty();
            case 5:
                return mg::PhysicsWorld::Current()->CapsuleCast({0.5f, 0.9f, 3}, 0.2f, 1.f, {1, 0, 0}, 50,
                                                                self, hit) &&
                       NameOf(hit) == "Player";
        }
        return false;
    };
    const char* labels[] = {"ray at the capsule",   "ray at the second collider",
                            "ray listing all hits", "sphere sweep",
                            "sphere overlap",       "capsule sweep"};
    for (int q = 0; q < 6; ++q) {
        SCOPED_TRACE(labels[q]);
        // Without `self` each query must find the player, or the two false answers below would
        // prove nothing.
        EXPECT_TRUE(hitsPlayer(nullptr, q)) << "asked for nobody";
        EXPECT_TRUE(hitsPlayer(table, q)) << "asked for another object";
        EXPECT_FALSE(hitsPlayer(capsule, q)) << "asked for the capsule";
        // A query leaves out an object, not one collider: naming the box also hides the capsule,
        // and the other way round.
        EXPECT_FALSE(hitsPlayer(box, q)) << "asked for the object's other collider";
    }
}

TEST_F(HouseRays, TheQueryLogKeepsEachQueryAsAskedAndReplaysItUncounted) {
    mg::PhysicsWorld* world = mg::PhysicsWorld::Current();
    auto* capsule = w.Find("Player")->GetComponent<mg::CharacterController>();
    std::vector<mg::PhysicsQuery> log;
    // The world writes to this vector until the log is set back to null, so the vector must
    // outlive that.
    world->SetQueryLog(&log);
    // Other queries may have been counted already, so only the difference is compared.
    const std::uint64_t before = world->queryCount();
    mg::RaycastHit hit;
    EXPECT_TRUE(mg::Physics::Raycast({0.5f, 1, 3}, {1, 0, 0}, 50, ~kFurniture, hit, false, capsule));
    EXPECT_FALSE(mg::Physics::SphereCast({1.5f, 0.9f, 3}, 0.3f, {0, -1, 0}, hit, 0.5f, -1));
    EXPECT_FALSE(mg::Physics::Raycast({0, 1, 0}, {0, 0, 0}, 5, -1, hit)) << "no direction, still asked";
    world->SetQueryLog(nullptr);
    EXPECT_FALSE(mg::Physics::Raycast({0.5f, 1, 3}, {0, 0, 1}, 0.1f, -1, hit)) << "counted, not logged";
    EXPECT_EQ(world->queryCount() - before, 4u);
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0].kind, mg::PhysicsQuery::Kind::Raycast);
    EXPECT_EQ(log[0].origin, mg::Vector3(0.5f, 1, 3));
    EXPECT_EQ(log[0].layerMask, ~kFurniture);
    EXPECT_EQ(log[0].self.Get(), capsule);
    EXPECT_EQ(log[1].kind, mg::PhysicsQuery::Kind::SphereCast);
    EXPECT_FLOAT_EQ(log[1].radius, 0.3f);
    EXPECT_FLOAT_EQ(log[1].distance, 0.5f);
    EXPECT_EQ(log[1].self.Get(), nullptr);
    const bool found[] = {true, false, false};
    // The scene has not changed since, so each replay must give its first answer again. The log is
    // detached, so nothing can be appended to the vector during the loop.
    for (std::size_t i = 0; i < log.size(); ++i)
        EXPECT_EQ(world->Replay(log[i]), found[i]) << i;
    EXPECT_EQ(world->queryCount() - before, 4u) << "replays are not counted";
}

}  // namespace

TEST_F(HouseRays, ACollidersPoseFollowsEveryChangeAboveItHoweverManyTransformsMovedBetweenQueries) {
    mg::Engine& engine = w.engine();
    mg::GameObject* holder = engine.CreateGameObject("Holder");
    mg::GameObject* probe = engine.CreateGameObject("Probe");
    // A cube of 0.2 at its object's origin, so its top is 0.1 above wherever the object ends up.
    probe->AddComponent<mg::BoxCollider>()->SetSize({0.2f, 0.2f, 0.2f});
    probe->transform().SetParent(&holder->transform());
    std::vector<mg::GameObject*> crowd;
    for (int i = 0; i < 5000; ++i)
        crowd.push_back(engine.CreateGameObject("Crowd"));
    mg::GameObject* other = engine.CreateGameObject("Other");
    other->transform().SetPosition({0, 20, 0});
    // The probe sits at `at`, right below a ray that looks for it.
    auto probeAt = [](const mg::Vector3& at) {
        mg::RaycastHit hit;
        // The ray starts 1 above `at` and stops 0.05 above it. The probe's top is met at 0.9, and
        // a probe left at an old place is missed.
        return mg::Physics::Raycast(at + mg::Vector3(0, 1, 0), {0, -1, 0}, 0.95f, -1, hit) &&
               NameOf(hit) == "Probe";
    };
    struct Case {
        const char* label;
        std::function<void()> change;
        mg::Vector3 at;
    };
    // The cases run in this order, each from what the last one left. SetParent with false keeps
    // the local position, zero, so the probe jumps to (0, 20, 0); the default keeps the world
    // position. So `other` stays at (0, 20, 0) under a holder at (2, 10, 0), an offset of (-2, 10,
    // 0), and when the holder moves to (3, 10, 0) it goes to (1, 20, 0) with the probe.
    const std::vector<Case> cases = {
        {"the parent moves",
         [&] {
             holder->transform().SetPosition({0, 10, 0});
         },
         {0, 10, 0}},
        {"it moves again after a query saw the first move",
         [&] {
             holder->transform().SetPosition({1, 10, 0});
         },
         {1, 10, 0}},
        {"a no-op set changes nothing",
         [&] {
             holder->transform().SetPosition({1, 10, 0});
         },
         {1, 10, 0}},
        {"more transforms moved than the change log keeps",
         [&] {
             // The holder moves first, so its change is the oldest of 5001 when the next query
             // looks.
             holder->transform().SetPosition({2, 10, 0});
             for (std::size_t i = 0; i < crowd.size(); ++i)
                 crowd[i]->transform().SetPosition({0, 30.f + static_cast<float>(i), 0});
         },
         {2, 10, 0}},
        {"it changes parents", [&] { probe->transform().SetParent(&other->transform(), false); }, {0, 20, 0}},
        {"its new parent turns",
         [&] {
             other->transform().SetEulerAngles({0, 0, 180});
         },
         {0, 20, 0}},
        {"its new grandparent moves",
         [&] {
             other->transform().SetParent(&holder->transform());
             holder->transform().SetPosition({3, 10, 0});
         },
         {1, 20, 0}},
    };
    for (const Case& c : cases) {
        // A query follows each change, so the next case starts after the world has already looked
        // at the probe's last pose.
        c.change();
        EXPECT_TRUE(probeAt(c.at)) << c.label;
    }
}
