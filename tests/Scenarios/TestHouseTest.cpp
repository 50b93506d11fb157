/*
 * Plays the test house the way a player does, by stick, look and context button, and checks what
 * it answers: items, locks, keypad, locker, stairs, noise and the enemy's paths. SetUp loads the
 * scene and holds the enemy still; a test then places the player with StandFacing or walks it with
 * Axis, presses through PressContext and reads the result off the world. Frames must run between
 * an input and its check, so the helpers that place or press step the world themselves. The last
 * test repeats the key walk through GameRuntime and a script.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "App/GameRuntime.h"
#include "App/InputCommands.h"
#include "App/ScriptDriver.h"
#include "Enemy/EnemyController.h"
#include "Platform/Audio/AudioClip.h"
#include "Platform/Audio/AudioSource.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Time.h"
#include "Platform/Core/Transform.h"
#include "Platform/Device/Device.h"
#include "Platform/Input/InputSystem.h"
#include "Platform/Navigation/NavMeshHit.h"
#include "Platform/Navigation/NavMeshPath.h"
#include "Platform/Navigation/Navigation.h"
#include "Platform/Physics/CharacterController.h"
#include "Platform/Preferences/Preferences.h"
#include "Platform/Preferences/PreferencesStore.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/UISystem.h"
#include "Player/HideComponent.h"
#include "Player/PlayerController.h"
#include "Player/PlayerInteraction.h"
#include "Support/MemoryPreferences.h"
#include "Support/ServiceStandIns.h"
#include "Support/TestWorld.h"
#include "UI/InventoryUIController.h"
#include "World/CodeLock.h"
#include "World/InvolveDoor.h"
#include "World/InvolveLock.h"
#include "World/NumbericCodeGenerator.h"
#include "World/PickUpComponent.h"

namespace {

const char* const kTestHouseContextButton = "PlayScreen/Screen/Play/Interact";

// The shipped test house, started, with a fresh profile and the player driven like a thumb would.
class TestHouse : public ::testing::Test {
protected:
    void SetUp() override {
        mg::Device::ResetForTests();
        mg::LogCapture log;
        // A fatal failure here skips the test body, yet gtest still calls TearDown, so Axis has to
        // work without an input system.
        ASSERT_NE(w.LoadNamed("TestHouse"), nullptr) << w.engine().failure();
        w.Frames(2);
        for (const auto& line : log.Lines())
            if (line.level == mg::LogLevel::Error) ADD_FAILURE() << "while loading: " << line.message;
        mg::Time::SetTimeScale(1.f);
        player = w.Find("Player")->GetComponent<PlayerController>();
        ASSERT_NE(player, nullptr);
        // These walks are about the house; its Maulgrim (TestHouseHuntTest's) stands still for them.
        if (auto* enemy = EnemyController::Instance()) enemy->Deactivate();
    }
    void TearDown() override {
        Axis("Horizontal", 0.f);
        Axis("Vertical", 0.f);
        Axis("Y", 0.f);
    }

    // The value holds until the next call: a test sets it once, runs its frames and sets it back
    // to 0 to stop.
    static void Axis(const char* name, float value) {
        if (auto* input = mg::InputSystem::Current()) input->SetAxisSource(name, "test", value);
    }
    // A missing path is recorded as a failure, but the test goes on and gets null. Where absence
    // is a valid answer, as in ContextButtonShown, w.Find is used instead.
    mg::GameObject* Obj(const std::string& path) {
        mg::GameObject* g = w.Find(path);
        EXPECT_NE(g, nullptr) << path;
        return g;
    }
    template <class T>
    T* Get(const std::string& path) {
        mg::GameObject* g = Obj(path);
        return g ? g->GetComponent<T>() : nullptr;
    }
    mg::Transform& body() { return player->transform(); }
    mg::Transform& camera() { return w.Find("Player/Camera")->transform(); }
    PlayerInteraction& interaction() { return *player->Interaction(); }

    // Walks up (in one step, as a teleport) and turns body and view onto `target`.
    void StandFacing(mg::Vector3 feet, mg::Vector3 target) {
        // The controller is off for the jump and on again before the frame runs, so the player can
        // walk from the new spot.
        auto* cc = player->GetComponent<mg::CharacterController>();
        cc->SetEnabled(false);
        body().SetPosition(feet);
        mg::Vector3 eye = feet + mg::Vector3(0.f, camera().localPosition().y, 0.f);
        mg::Vector3 d = target - eye;
        // Yaw counts from +z towards +x. From feet at x 8.5 to a target at x 7.45 with the same z,
        // d.x is -1.05 and d.z is 0, so the yaw is -90 degrees.
        float yaw = glm::degrees(std::atan2(d.x, d.z));
        // The sign is turned because a negative pitch looks up: a target 1 above the eye at a flat
        // distance of 1 gives -45.
        float pitch = -glm::degrees(std::atan2(d.y, glm::length(mg::Vector2(d.x, d.z))));
        body().SetLocalEulerAngles({0.f, yaw, 0.f});
        camera().SetLocalEulerAngles({pitch, 0.f, 0.f});
        cc->SetEnabled(true);
        w.Frames(1);
    }
    void StandFacing(mg::Vector3 feet, const std::string& path) {
        StandFacing(feet, Obj(path)->transform().position());
    }

    bool ContextButtonShown() {
        mg::GameObject* b = w.Find(kTestHouseContextButton);
        return b && b->activeInHierarchy();
    }
    std::string ContextPicture() { return Get<mg::Image>(kTestHouseContextButton)->sprite; }
    // A finger on the play screen's context button.
    bool PressContext() {
        // A finger can't press a hidden button, so that counts as not pressed. The frame after a
        // press lets the caller check its first effects at once.
        if (!ContextButtonShown()) return false;
        bool pressed = mg::UISystem::Current()->PressWidget(*w.Find(kTestHouseContextButton)) != nullptr;
        w.Frames(1);
        return pressed;
    }
    // Checks that the view rests on this very item before pressing, since the button acts on
    // whatever is in view. The half second lets the pick-up finish. An ASSERT in here ends only
    // this helper; the calling test goes on.
    void Take(const std::string& path, mg::Vector3 standAt) {
        StandFacing(standAt, path);
        ASSERT_EQ(interaction().GetPickUpComponent(), Get<PickUpComponent>(path)) << path;
        ASSERT_TRUE(PressContext()) << path;
        w.Seconds(0.5f);
    }

    // The player's voice line now sounding, by clip path; empty when silent.
    std::string Voice() {
        auto* source = player->GetComponent<mg::AudioSource>();
        return source->isPlaying() && source->clip ? source->clip->path() : "";
    }
    static std::string Sounding(mg::AudioSource* source) {
        return source && source->isPlaying() && source->clip ? source->clip->path() : "";
    }

    // The preferences are declared before the world, so they exist before it is built and outlast
    // it when the fixture is destroyed.
    mgtest::MemoryPreferences prefs;
    mgtest::TestWorld w;
    PlayerController* player = nullptr;
};

// Distance on the floor plan, with height left out. (1, 5, 2) and (4, 0, 6) are 5 apart: the root
// of 3*3 + 4*4.
float TestHouseFlat(mg::Vector3 a, mg::Vector3 b) {
    return glm::length(mg::Vector2(a.x - b.x, a.z - b.z));
}

bool Contains(const std::string& s, const std::string& part) {
    return s.find(part) != std::string::npos;
}

const mg::Vector3 kAtKey{1.8f, 1.2f, 3.0f};
const mg::Vector3 kAtLivingDoor{4.0f, 1.2f, 5.6f};

TEST_F(TestHouse, WalkingToTheKeyWithTheStickAndTakingItWithTheContextButton) {
    mg::GameObject* key = Obj("Items/Key");
    mg::Vector3 keyAt = key->transform().position();

    // The player starts facing the table: push the stick until the key is within reach.
    Axis("Vertical", 0.7f);
    // The frame limit turns a blocked walk into a failed check below instead of an endless loop.
    for (int i = 0; i < 600 && TestHouseFlat(body().position(), keyAt) > 1.5f; ++i)
        w.Frames(1);
    Axis("Vertical", 0.f);
    ASSERT_LE(TestHouseFlat(body().position(), keyAt), 1.5f) << "the walk is blocked";
    // Then look down onto it.
    Axis("Y", -4.f);
    for (int i = 0; i < 300 && interaction().GetPickUpComponent() == nullptr; ++i)
        w.Frames(1);
    Axis("Y", 0.f);
    ASSERT_EQ(interaction().GetPickUpComponent(), key->GetComponent<PickUpComponent>());
    ASSERT_TRUE(ContextButtonShown());
    EXPECT_TRUE(Contains(ContextPicture(), "pickup")) << ContextPicture();

    ASSERT_TRUE(PressContext());
    EXPECT_TRUE(Contains(Voice(), "player_pickup")) << Voice();
    w.Seconds(0.5f);
    EXPECT_FALSE(key->activeSelf()) << "the key leaves the world";
    auto* inventory = Get<InventoryUIController>("PlayScreen/Inventory");
    ASSERT_EQ(interaction().FoundItems().size(), 1u);
    EXPECT_EQ(interaction().FoundItems()[0], key->GetComponent<PickUpComponent>()->SharedItem());
    EXPECT_TRUE(inventory->HasItemInInventory(*interaction().FoundItems()[0]));
    EXPECT_EQ(interaction().FoundItems()[0]->Name(), "Key");
}

TEST_F(TestHouse, TheLockedDoorRefusesWithoutItsKeyAndOpensWithIt) {
    auto* door = Get<InvolveDoor>("Doors/LivingRoomDoor");
    const std::string leaf = "Doors/LivingRoomDoor/Hinge/Leaf";
    StandFacing(kAtLivingDoor, leaf);
    // The press goes through although the door is locked: a refusal is the voice line and the
    // hint, not a dead button.
    ASSERT_TRUE(PressContext());
    EXPECT_TRUE(Contains(Voice(), "player_locked")) << Voice();
    EXPECT_TRUE(w.Find("PlayScreen/Screen/Play/Necessary")->activeInHierarchy()) << "the missing-item hint";
    EXPECT_EQ(Get<mg::Image>("PlayScreen/Screen/Play/Necessary")->sprite, "sprites/items/key.png");
    EXPECT_FALSE(door->IsOpened());

    Take("Items/Key", kAtKey);
    w.Seconds(2.f);
    StandFacing(kAtLivingDoor, leaf);
    ASSERT_TRUE(PressContext());
    EXPECT_TRUE(door->IsOpened());
    EXPECT_EQ(Sounding(door->GetComponent<mg::AudioSource>()), "sounds/world/door_open.ogg");
    w.Seconds(1.2f);
    EXPECT_GT(std::abs(w.Find("Doors/LivingRoomDoor/Hinge")->transform().localEulerAngles().y), 80.f);
}

TEST_F(TestHouse, TheKeypadRefusesAWrongCodeAndOpensOnTheOneFromBothNoteHalves) {
    // The digits are joined below in the order FoundItems lists the halves, so half 1 is taken
    // before half 2.
    Take("Items/NoteHalf1", {1.3f, 1.2f, 2.3f});
    Take("Items/NoteHalf2", {9.9f, 1.2f, 5.2f});
    // Read the halves: their descriptions carry the digits.
    std::string code;
    ASSERT_EQ(interaction().FoundItems().size(), 2u);
    for (const auto& half : interaction().FoundItems())
        for (char c : half->Description())
            if (std::isdigit(static_cast<unsigned char>(c))) code += c;
    ASSERT_EQ(code.size(), 6u);
    EXPECT_EQ(code, Get<NumbericCodeGenerator>("Code")->GeneratedCode());

    auto* door = Get<InvolveDoor>("Doors/StairDoor");
    auto* lock = Get<CodeLock>("Keypad");
    auto type = [&](const std::string& digits) {
        for (char c : digits) {
            StandFacing({11.2f, 1.2f, 1.55f}, std::string("Keypad/Key") + c);
            ASSERT_TRUE(PressContext()) << c;
        }
    };
    // Changes the first digit alone and makes sure it differs: 123456 becomes 223456, and 523456
    // becomes 123456.
    std::string wrong = code;
    wrong[0] = wrong[0] == '1' ? '2' : '1';
    type(wrong);
    EXPECT_EQ(Sounding(Get<mg::AudioSource>("Keypad/Wrong")), "sounds/world/keypad_wrong.ogg");
    EXPECT_FALSE(lock->IsOpen());
    EXPECT_FALSE(door->IsOpened());
    EXPECT_TRUE(door->Jamed());

    // Typed straight after the refusal, so a wrong code must leave the keypad ready for a new one.
    type(code);
    EXPECT_TRUE(lock->IsOpen());
    EXPECT_EQ(Sounding(Get<mg::AudioSource>("Keypad/Right")), "sounds/world/keypad_right.ogg");
    EXPECT_TRUE(door->IsOpened());
    EXPECT_FALSE(door->Jamed());
}

TEST_F(TestHouse, HidingInTheLockerAndLeavingIt) {
    auto* locker = Get<HideComponent>("Furniture/Locker");
    StandFacing({8.5f, 4.6f, 4.2f}, mg::Vector3(7.45f, 5.6f, 4.2f));
    ASSERT_EQ(interaction().GetHideComponent(), locker);
    // Kept in local space, since hiding moves the camera off the body and leaving has to put it
    // back in the same place on it.
    mg::Vector3 cameraBefore = camera().localPosition();

    ASSERT_TRUE(PressContext());
    EXPECT_EQ(player->HidenObject(), locker);
    EXPECT_TRUE(locker->HidedSome());
    EXPECT_LT(glm::distance(camera().position(), locker->HideInPoint()->position()), 1e-3f);
    w.Seconds(0.6f);
    ASSERT_TRUE(ContextButtonShown()) << "the leave button shows half a second later";
    EXPECT_TRUE(Contains(ContextPicture(), "unhide")) << ContextPicture();

    ASSERT_TRUE(PressContext());
    EXPECT_EQ(player->HidenObject(), nullptr);
    EXPECT_FALSE(locker->HidedSome());
    EXPECT_LT(glm::distance(camera().localPosition(), cameraBefore), 1e-3f);
    EXPECT_LT(TestHouseFlat(body().position(), locker->HideOutPoint()->position()), 0.05f);
}

TEST_F(TestHouse, ARunningPlayerMakesNoiseEveryFrameAndBreathesFromSixSecondsOn) {
    // Stand-in ears in place of the enemy's: only the noise is counted here.
    int& noise = mgtest::AddStandIn<mgtest::StandInEnemy>(w.engine(), "Ears").noises;
    auto* breath = Get<mg::AudioSource>("Player/Body");
    Axis("Vertical", 1.f);
    w.Frames(2);
    int before = noise;
    w.Frames(60);
    EXPECT_EQ(noise - before, 60) << "one noise a frame";
    // 62 frames have run, 62/60 or about 1.03 s, so this waits 4.77 s more and lands at 5.8 s of
    // running. The next wait ends at 6.15 s, so the two checks stand on either side of six
    // seconds.
    w.Seconds(5.8f - 62.f / 60.f);
    EXPECT_EQ(Sounding(breath), "") << "not yet";
    w.Seconds(0.35f);
    EXPECT_EQ(Sounding(breath), "sounds/player/breath.ogg");
}

TEST_F(TestHouse, ThePlayerClimbsTheStairsFromTheFirstFloorToTheSecond) {
    // The target shares x 12.8 with the feet, so the yaw is 0 and pushing the stick forward walks
    // along +z, up the stairs.
    StandFacing({12.8f, 1.2f, 0.6f}, mg::Vector3(12.8f, 2.8f, 6.f));
    EXPECT_EQ(player->InFloorCount(), 1);
    Axis("Vertical", 0.7f);
    for (int i = 0; i < 900 && body().position().z < 6.f; ++i)
        w.Frames(1);
    Axis("Vertical", 0.f);
    EXPECT_GE(body().position().z, 6.f) << "stuck on the stairs";
    EXPECT_NEAR(body().position().y, 4.6f, 0.08f);
    EXPECT_EQ(player->InFloorCount(), 2);
}

TEST_F(TestHouse, ThePatrolLoopRunsOverBothFloorsOnceTheDoorsStandOpen) {
    std::vector<mg::Vector3> points;
    for (int i = 1; i <= 6; ++i) {
        mg::NavMeshHit hit;
        mg::Vector3 p = Obj("EnemyWayPoints/P" + std::to_string(i))->transform().position();
        // A way point may lie up to 0.3 off the mesh; the snapped position is kept, so the paths
        // below start and end on it.
        ASSERT_TRUE(mg::Navigation::SamplePosition(p, 0.3f, hit)) << "P" << i << " is off the mesh";
        points.push_back(hit.position);
    }
    mg::NavMeshPath path;
    // With the doors shut, P1 and P6 must not be joined; otherwise the complete legs checked later
    // would say nothing about the doors.
    mg::Navigation::CalculatePath(points[0], points[5], path);
    EXPECT_NE(path.status(), mg::NavMeshPathStatus::PathComplete) << "closed doors cut the way";

    for (const char* door : {"LivingRoomDoor", "StudyDoor", "StairDoor", "BedroomDoor"})
        Get<InvolveDoor>(std::string("Doors/") + door)->OpenDoor();
    w.Seconds(2.f);
    for (std::size_t i = 0; i < points.size(); ++i) {
        mg::NavMeshPath leg;
        // The remainder closes the loop: for i = 5 the next index is 6 % 6 = 0, so the last leg
        // runs from P6 back to P1.
        mg::Navigation::CalculatePath(points[i], points[(i + 1) % points.size()], leg);
        EXPECT_EQ(leg.status(), mg::NavMeshPathStatus::PathComplete) << "P" << i + 1 << " onwards";
    }
}

TEST_F(TestHouse, TheLockTemplatesHangFromADoorsLockPoint) {
    auto* door = Get<InvolveDoor>("Doors/LivingRoomDoor");
    for (const char* name : {"Lock", "LockPadlock"}) {
        mg::LogCapture log;
        // Nothing here takes off the first lock, so the second round also hangs a lock on a door
        // that already has one.
        door->HandLock(name);
        ASSERT_TRUE(door->HaveLock()) << name;
        EXPECT_EQ(&door->Lock()->transform().parent()->gameObject(),
                  w.Find("Doors/LivingRoomDoor/Hinge/Leaf/LockPoint"));
        EXPECT_EQ(log.CountLevel(mg::LogLevel::Error), 0) << name;
    }
}

// The same walk as a script for the headless host: stick, look, then the context button by its field.
TEST(TestHouseScript, TheScriptDriverWalksToTheKeyAndPicksItUp) {
    // Built without the fixture, so nothing here switches the enemy off.
    RuntimeOptions options;
    options.memoryPreferences = true;
    options.startScene = "TestHouse";
    GameRuntime runtime(options);
    std::string error;
    ASSERT_TRUE(runtime.Start(&error)) << error;
    std::ostringstream out;
    ScriptDriver driver(runtime, out);
    InstallInputCommands(driver);
    // The script relies on fixed counts, 62 frames of walking and 96 of looking down, where the
    // fixture's test loops until the key is in reach. A change to the walking speed, the turn rate
    // or the start spot needs new counts.
    std::istringstream script(R"({"cmd":"frames","n":10}
{"cmd":"axis","name":"Vertical","value":0.7}
{"cmd":"frames","n":62}
{"cmd":"axis","name":"Vertical","value":0}
{"cmd":"axis","name":"Y","value":-4}
{"cmd":"frames","n":96}
{"cmd":"axis","name":"Y","value":0}
{"cmd":"press","ref":"GameScreenUIController._interactButton"}
{"cmd":"quit"})");
    EXPECT_EQ(driver.Run(script), 0) << out.str();
    EXPECT_TRUE(Contains(out.str(), "Pick up: Key")) << out.str();
    EXPECT_EQ(driver.lastResult().value("cmd", ""), "quit");
}

}  // namespace
