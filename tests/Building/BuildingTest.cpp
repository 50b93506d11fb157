/*
 * Checks that the shipped game scene can be walked and played as levels/building.json describes
 * it. The fixture loads SC_Game for each test, waits for the player to get control and parks the
 * enemy at its start. The tests turn rooms, way points and doors from the JSON into world points
 * and ask the navigation mesh whether they are walkable and joined, mostly after opening the
 * doors. Others hide the player through the on-screen button or look up the named objects, and the
 * last runs the level generator in its check mode.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Enemy/EnemyController.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Time.h"
#include "Platform/Core/Transform.h"
#include "Platform/Device/Device.h"
#include "Platform/Navigation/NavMeshHit.h"
#include "Platform/Navigation/NavMeshPath.h"
#include "Platform/Navigation/Navigation.h"
#include "Platform/Physics/CharacterController.h"
#include "Platform/UI/UISystem.h"
#include "Player/HideComponent.h"
#include "Player/PlayerController.h"
#include "Player/PlayerInteraction.h"
#include "QuestSystems/GameActions.h"
#include "Support/MemoryPreferences.h"
#include "Support/RunCommand.h"
#include "Support/TestWorld.h"
#include "World/InvolveDoor.h"

namespace {

using nlohmann::json;

const char* const kBuildingContextButton = "PlayScreen/Screen/Play/Interact";

// A missing or broken file makes parse throw, which happens while the fixture is being built,
// before SetUp.
json Level() {
    std::ifstream in(std::string(MAULGRIM_SOURCE_CONTENT) + "/levels/building.json");
    return json::parse(in);
}

// The room's extent on the ground plane, with floor as the height its storey gives it.
struct BuildingRoom {
    std::string name;
    float x0, x1, z0, z1, floor;
};

// Rooms carry no height of their own: the storey name is looked up in "storeys", so a room must
// name one listed there.
std::vector<BuildingRoom> Rooms(const json& level) {
    std::vector<BuildingRoom> rooms;
    for (const auto& r : level["rooms"])
        rooms.push_back({r["name"], r["x"][0], r["x"][1], r["z"][0], r["z"][1],
                         level["storeys"][r["storey"].get<std::string>()]["floor"]});
    return rooms;
}

// The shipped game scene, loaded headless on a fresh profile, the Maulgrim standing still.
class Building : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running, so the tests may use player without
    // checking it.
    void SetUp() override {
        mg::Device::ResetForTests();
        mg::LogCapture log;
        ASSERT_NE(w.LoadNamed("SC_Game"), nullptr) << w.engine().failure();
        w.Frames(2);
        for (const auto& line : log.Lines())
            if (line.level == mg::LogLevel::Error || line.level == mg::LogLevel::Warning)
                ADD_FAILURE() << "while loading: " << line.message;
        // The clock must run for the wake-up to play out. The wait below gives up after 900 frames
        // without reporting a failure itself.
        mg::Time::SetTimeScale(1.f);
        // Chapter One opens with the wake-up; the player is free once it hands back control.
        for (int i = 0; i < 900 && GameActions::Instance() && GameActions::Instance()->PlayerDriven(); ++i)
            w.Frames(1);
        player = PlayerController::Instance();
        ASSERT_NE(player, nullptr);
        // Back where it starts: the wake-up walked it into the dining room.
        if (auto* enemy = EnemyController::Instance()) {
            // Stopped before it is moved, so it does not set off again from the new place; it
            // stays inactive for the whole test.
            enemy->Deactivate();
            enemy->ChangePosition(w.Find("Points/EnemyStart")->transform());
        }
    }

    // A missing object is recorded as a failure and gives the origin, so the caller carries on
    // instead of crashing.
    mg::Vector3 At(const std::string& path) {
        mg::GameObject* g = w.Find(path);
        EXPECT_NE(g, nullptr) << path;
        return g ? g->transform().position() : mg::Vector3(0.f);
    }
    /// The mesh point under `p`, which must lie within `reach` of it.
    bool OnMesh(mg::Vector3 p, float reach, mg::Vector3& out) {
        // On failure out is left untouched, so callers must check the result before using it.
        mg::NavMeshHit hit;
        if (!mg::Navigation::SamplePosition(p, reach, hit)) return false;
        out = hit.position;
        return true;
    }
    // Any status other than PathComplete counts as not reaching the target.
    bool Reaches(mg::Vector3 from, mg::Vector3 to) {
        mg::NavMeshPath path;
        mg::Navigation::CalculatePath(from, to, path);
        return path.status() == mg::NavMeshPathStatus::PathComplete;
    }
    void OpenEveryDoor() {
        // Out of chapter One's order: the code door's reaction finds its task line missing
        // and says so, as the task list does.
        mg::LogCapture log;
        for (InvolveDoor* door : w.engine().FindAll<InvolveDoor>())
            door->OpenDoor();
        w.Seconds(2.f);  // the swing, then the carvers settle
    }

    mg::Transform& body() { return player->transform(); }
    mg::Transform& camera() { return w.Find("Player/Camera")->transform(); }
    // Puts the player's feet at a point and turns body and camera so that the view's centre falls
    // on target. The body takes the turn about the vertical axis and the camera the tilt.
    void StandFacing(mg::Vector3 feet, mg::Vector3 target) {
        auto* cc = player->GetComponent<mg::CharacterController>();
        // The controller is off while the body is placed by hand and back on before the next frame
        // runs.
        cc->SetEnabled(false);
        body().SetPosition(feet);
        mg::Vector3 eye = feet + mg::Vector3(0.f, camera().localPosition().y, 0.f);
        mg::Vector3 d = target - eye;
        // Angle 0 looks along +z: a target straight along +x gives atan2(1, 0), a turn of 90
        // degrees.
        body().SetLocalEulerAngles({0.f, glm::degrees(std::atan2(d.x, d.z)), 0.f});
        // The sign is flipped because a positive tilt looks down: with d = (0, -1, 1) atan2 gives
        // -45 and the camera gets +45.
        camera().SetLocalEulerAngles(
            {-glm::degrees(std::atan2(d.y, glm::length(mg::Vector2(d.x, d.z)))), 0.f, 0.f});
        cc->SetEnabled(true);
        // One frame lets the interaction notice what the player now looks at.
        w.Frames(1);
    }
    // False when the button is missing, hidden or takes no press. A hidden button is how the game
    // shows there is nothing to use.
    bool PressContext() {
        mg::GameObject* b = w.Find(kBuildingContextButton);
        if (!b || !b->activeInHierarchy()) return false;
        bool pressed = mg::UISystem::Current()->PressWidget(*b) != nullptr;
        w.Frames(1);
        return pressed;
    }

    // Declared before w, so the preferences are in place before the world is built and are still
    // there while it is torn down.
    mgtest::MemoryPreferences prefs;
    mgtest::TestWorld w;
    PlayerController* player = nullptr;
    json level = Level();
};

TEST_F(Building, EveryRoomIsReachedFromThePlayerStartOnceTheDoorsStandOpen) {
    mg::Vector3 start;
    ASSERT_TRUE(OnMesh(At("Player"), 0.5f, start)) << "the player starts off the mesh";
    OpenEveryDoor();
    auto rooms = Rooms(level);
    // A lower bound, so that a level file with few or no rooms cannot pass by leaving the loop
    // nothing to check.
    ASSERT_GE(rooms.size(), 20u);
    for (const BuildingRoom& r : rooms) {
        // The room's middle, or its own probe where furniture stands there.
        mg::Vector3 probe{(r.x0 + r.x1) / 2, r.floor, (r.z0 + r.z1) / 2};
        // "probe" holds x and z; the height still comes from the storey.
        for (const auto& j : level["rooms"])
            if (j["name"] == r.name && j.contains("probe")) probe = {j["probe"][0], r.floor, j["probe"][1]};
        mg::Vector3 inside;
        ASSERT_TRUE(OnMesh(probe, 1.f, inside)) << r.name << " has no floor to walk on";
        // The sample may land up to 1 m from the probe, possibly across a wall or on another
        // level, so the point found must itself lie within the room and near its floor.
        EXPECT_TRUE(inside.x > r.x0 && inside.x < r.x1 && inside.z > r.z0 && inside.z < r.z1 &&
                    std::abs(inside.y - r.floor) < 0.3f)
            << r.name << ": the nearest walkable floor is outside it";
        EXPECT_TRUE(Reaches(start, inside)) << r.name << " cannot be walked to";
    }
}

TEST_F(Building, TheMaulgrimReachesEveryWayPointAndEachStandsClearOfWalls) {
    OpenEveryDoor();
    mg::Vector3 enemy;
    ASSERT_TRUE(OnMesh(At("Enemy"), 0.5f, enemy));
    int points = 0;
    for (const auto& [group, g] : level["wayPoints"].items()) {
        ASSERT_GE(g["points"].size(), 2u) << group << ": random choice needs two points";
        for (std::size_t i = 0; i < g["points"].size(); ++i) {
            // Way points are numbered from 1 in the scene, so index 0 is P1.
            std::string path = "EnemyWayPoints/" + group + "/P" + std::to_string(i + 1);
            mg::Vector3 p = At(path), on;
            // On the mesh itself: the mesh keeps the Maulgrim's radius from every wall.
            ASSERT_TRUE(OnMesh(p, 0.3f, on)) << path << " is off the mesh";
            // The search reach of 0.3 is wider than the 0.05 allowed here, so a point slightly off
            // the mesh is found and reported as too near a wall. Height is left out of the
            // distance.
            EXPECT_LT(glm::length(mg::Vector2(on.x - p.x, on.z - p.z)), 0.05f)
                << path << " stands too near a wall";
            EXPECT_TRUE(Reaches(enemy, on)) << path << " cannot be reached";
            ++points;
        }
    }
    EXPECT_GE(points, 20);
}

TEST_F(Building, ADoorClosedCutsThePathThroughIt) {
    OpenEveryDoor();
    mg::LogCapture log;  // the code door reopened: chapter One's reaction finds its lines gone
    int checked = 0;
    for (const auto& d : level["doors"]) {
        // The door marked "main" is not tested; a door without the key counts as an ordinary one.
        if (d.value("main", false)) continue;
        std::string name = d["name"];
        auto* door = w.Find("Doors/" + name)->GetComponent<InvolveDoor>();
        ASSERT_NE(door, nullptr) << name;
        float y = level["storeys"][d["storey"].get<std::string>()]["floor"];
        float at = d["at"], c = d["center"];
        // A line of "x" means the wall stands at a fixed x, so the doorway is crossed along x.
        // With at = 4 and center = 2, the two points are (3.1, y, 2) and (4.9, y, 2).
        bool alongX = d["line"] == "x";
        // A step either side of the doorway, on the mesh.
        mg::Vector3 a = alongX ? mg::Vector3(at - 0.9f, y, c) : mg::Vector3(c, y, at - 0.9f);
        mg::Vector3 b = alongX ? mg::Vector3(at + 0.9f, y, c) : mg::Vector3(c, y, at + 0.9f);
        mg::Vector3 ma, mb;
        // The reach of 0.6 is less than the 0.9 step, so neither sample can slip to the other side
        // of the doorway.
        ASSERT_TRUE(OnMesh(a, 0.6f, ma) && OnMesh(b, 0.6f, mb)) << name << ": no floor beside the doorway";
        mg::NavMeshPath open;
        mg::Navigation::CalculatePath(ma, mb, open);
        ASSERT_EQ(open.status(), mg::NavMeshPathStatus::PathComplete) << name << " open does not let through";
        // The points start 1.8 apart and each may shift by 0.6, so they are at most 3.0 apart. A
        // path over 3.5 must have gone another way.
        EXPECT_LT(open.length(), 3.5f) << name << " open: the way goes round";

        door->CloseDoor();
        w.Seconds(2.f);
        mg::NavMeshPath shut;
        mg::Navigation::CalculatePath(ma, mb, shut);
        // The other doors are open, so a room with a second way in stays connected; a detour
        // longer than 6 therefore also proves this door shut.
        EXPECT_TRUE(shut.status() != mg::NavMeshPathStatus::PathComplete || shut.length() > 6.f)
            << name << " closed still lets the Maulgrim through";
        // Opened again so that the next door is measured with the others open.
        door->OpenDoor();
        w.Seconds(2.f);
        ++checked;
    }
    EXPECT_GE(checked, 20);
}

// Goes through the whole exchange for each place: stand at its way out, aim at it, press to get
// in, press to get out, and end where it began.
TEST_F(Building, EveryHidingPlaceTakesThePlayerInAndLetsThemOut) {
    std::vector<HideComponent*> places = w.engine().FindAll<HideComponent>();
    int beds = 0, lockers = 0, tables = 0;
    for (HideComponent* place : places) {
        const std::string name = place->gameObject().name();
        mg::Vector3 out = place->HideOutPoint()->position();
        mg::Vector3 middle = place->transform().position();
        // The transform's own height is raised to aim into the body of the object: 1.0 for a
        // Shelf, 0.35 for the lower kinds.
        middle.y += place->HidenName() == HidenObjectName::Shelf ? 1.0f : 0.35f;
        StandFacing(out, middle);
        ASSERT_EQ(player->Interaction()->GetHideComponent(), place)
            << name << " cannot be aimed at from its way out";
        ASSERT_TRUE(PressContext()) << name;
        EXPECT_EQ(player->HidenObject(), place) << name;
        // It is the camera that must be at the hide-in point; the body's position is not checked
        // while hidden.
        EXPECT_LT(glm::distance(camera().position(), place->HideInPoint()->position()), 1e-3f) << name;
        w.Seconds(0.6f);
        ASSERT_TRUE(PressContext()) << name << ": no way out";
        EXPECT_EQ(player->HidenObject(), nullptr) << name;
        // Compares x and z alone, so a small difference in standing height does not matter.
        EXPECT_LT(glm::length(mg::Vector2(body().position().x - out.x, body().position().z - out.z)), 0.05f)
            << name;
        mg::Vector3 free;
        EXPECT_TRUE(OnMesh(out, 0.5f, free)) << name << ": its way out is not on walkable floor";
        // Each comparison adds 0 or 1. The checks after the loop need one of each kind, so a scene
        // without hiding places fails.
        beds += place->HidenName() == HidenObjectName::Bad;
        lockers += place->HidenName() == HidenObjectName::Shelf;
        tables += place->HidenName() == HidenObjectName::Table;
    }
    EXPECT_GE(beds, 1);
    EXPECT_GE(lockers, 1);
    EXPECT_GE(tables, 1);
}

TEST_F(Building, TheSharedObjectsAreInTheSceneWithTheChaptersThatTouchThem) {
    struct Case {
        const char* object;
        std::vector<std::string> chapters;
    };
    // The chapter lists are compared as vectors, so their order in the level file counts too.
    const std::vector<Case> required = {
        {"Items/GreenKey", {"Two", "Three"}},
        {"Doors/GreenDoor", {"Two", "Three"}},
        {"Items/Crowbar", {"Three", "Four"}},
        {"Doors/MainDoor", {"Two", "Four", "Five"}},
    };
    for (const Case& c : required) {
        // Without this flag an object absent from the shared list would go unnoticed, as the
        // comparison below would never run.
        bool listed = false;
        for (const auto& s : level["shared"])
            if (s["object"] == c.object) {
                listed = true;
                EXPECT_EQ(s["chapters"].get<std::vector<std::string>>(), c.chapters) << c.object;
            }
        EXPECT_TRUE(listed) << c.object << " is not in the shared list";
    }
    for (const auto& s : level["shared"])
        EXPECT_NE(w.Find(s["object"]), nullptr) << s["object"] << " is not in the scene";
}

TEST_F(Building, EveryObjectTheChaptersAreGivenIsInTheScene) {
    int named = 0;
    for (const auto& [owner, fields] : level["chapterFields"].items()) {
        // Entries that are not objects hold no fields to look up and are passed over.
        if (!fields.is_object()) continue;
        for (const auto& [field, target] : fields.items()) {
            // A pick-up a chapter holds as a component is written {"ref": path}; a quest part
            // written out field by field {"record": {field: path, ...}}.
            std::vector<std::string> paths;
            // Gathers the paths of the different forms into one list. The record form is tested
            // before the plain object, which must have "ref" or at() throws; what remains is a
            // single path string.
            if (target.is_array())
                paths = target.get<std::vector<std::string>>();
            else if (target.is_object() && target.contains("record"))
                for (const auto& [name, path] : target.at("record").items())
                    paths.push_back(path);
            else if (target.is_object())
                paths = {target.at("ref")};
            else
                paths = {target};
            for (const std::string& path : paths) {
                EXPECT_NE(w.engine().scenes().GetActiveScene()->FindObject(path), nullptr)
                    << owner << "." << field << ": no " << path;
                ++named;
            }
        }
    }
    // Guards against the fields being skipped or emptied, which would let the loops pass without
    // checking much.
    EXPECT_GE(named, 100);
}

// The committed scene is the generator's output, so regenerating the building loses nothing.
TEST(BuildingScene, IsWhatTheLevelDescriptionMakes) {
    // The generator lives in tools, beside the content folder, hence the step up.
    const std::string root = std::string(MAULGRIM_SOURCE_CONTENT) + "/..";
    // Needs python3 on the PATH. The verdict is the exit code, and 2>&1 brings the script's error
    // text into the failure message.
    mgtest::CommandResult r = mgtest::RunCommand("python3 " + root + "/tools/make-building.py --check 2>&1");
    EXPECT_EQ(r.exitCode, 0) << r.output;
}

}  // namespace
