/*
 * Plays the game through its own components, with every object named by its hierarchy path. Find
 * turns a path into an object; Take and Use call the object's component and the player, then run
 * one frame so the game reacts before the next call. The query methods read inventory, tasks,
 * hints and descriptions without running frames. The chapter methods chain these steps, so their
 * order matters: Use can offer only what was found before it. A failed ASSERT leaves just the
 * helper it stands in, and the caller goes on.
 */
#include "Support/ChapterPlay.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>

#include "Platform/AnalyticsClient/AnalyticsClient.h"
#include "Platform/Core/Engine.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Scene.h"
#include "Platform/Core/SceneManager.h"
#include "Platform/Core/Transform.h"
#include "Platform/Physics/CharacterController.h"
#include "Platform/UI/Text.h"
#include "Player/PlayerController.h"
#include "Player/PlayerInteraction.h"
#include "QuestSystems/Quest.h"
#include "QuestSystems/QuestSystem.h"
#include "UI/InventoryItem.h"
#include "UI/InventoryUIController.h"
#include "UI/Item.h"
#include "UI/TaskUIController.h"
#include "World/InvolveComponent.h"
#include "World/InvolveDoor.h"
#include "World/PickUpComponent.h"

namespace mgtest {

// Loaded scenes are searched in index order and the kept-across-loads scene last, so on equal
// paths the first loaded scene wins. Null when no scene has the path.
mg::GameObject* ChapterPlay::Find(const std::string& path) const {
    auto& scenes = _engine.scenes();
    for (int i = 0; i < scenes.sceneCount(); ++i)
        if (auto* g = scenes.GetSceneAt(i)->FindObject(path)) return g;
    return scenes.DontDestroyOnLoadScene().FindObject(path);
}

void ChapterPlay::Take(const std::string& path) {
    mg::GameObject* go = Find(path);
    ASSERT_NE(go, nullptr) << path;
    auto* pickUp = go->GetComponent<PickUpComponent>();
    ASSERT_NE(pickUp, nullptr) << path;
    // An item that is inactive, itself or through a parent, is out of a player's reach. Without
    // this check the calls below would pick it up all the same.
    ASSERT_TRUE(go->activeInHierarchy()) << path << " is not in the world";
    auto* player = PlayerController::Instance();
    ASSERT_NE(player, nullptr);
    pickUp->Up();
    player->Interaction()->AddFoundItem(pickUp->SharedItem());
    player->PickUp(pickUp);
    Frames(1);
}

bool ChapterPlay::Use(InvolveComponent* involve) {
    auto* player = PlayerController::Instance();
    if (!involve || !player) return false;
    // What the player found, as the interaction offers it: the picked-up and the given alike.
    for (auto& item : player->Interaction()->FoundItems())
        if (involve->GetInvolvePermission(*item)) break;
    // The loop's outcome is not kept; the object itself is asked. One that already has permission
    // therefore passes even when the player has found nothing. Refusals return before Involve, so
    // they run no frame.
    if (!involve->HaveInvolvePermission()) return false;
    // A jammed door only makes the player say so.
    if (auto* door = involve->gameObject().GetComponent<InvolveDoor>(); door && door->Jamed()) return false;
    involve->Involve(true, [] {});
    player->Involve(involve);
    Frames(1);
    return true;
}

// A missing object fails the test, while an object with no InvolveComponent only gives false. The
// search goes up through the parents, so the path may name a part of the usable thing.
bool ChapterPlay::Use(const std::string& path) {
    mg::GameObject* go = Find(path);
    EXPECT_NE(go, nullptr) << path;
    return go && Use(go->GetComponentInParent<InvolveComponent>());
}

bool ChapterPlay::InInventory(const std::string& path) const {
    return InventoryCount(path) > 0;
}

// Matches by Identificator, not by object, so two objects sharing one identifier are counted
// together. The object at the path must still be findable after its pick-up; otherwise the count
// is 0.
int ChapterPlay::InventoryCount(const std::string& path) const {
    auto* inventory = _engine.FindFirst<InventoryUIController>();
    mg::GameObject* go = Find(path);
    if (!inventory || !go || !go->GetComponent<PickUpComponent>()) return 0;
    const std::string& id = go->GetComponent<PickUpComponent>()->GetItem().Identificator();
    int n = 0;
    for (auto* icon : inventory->Items())
        n += icon && icon->GetItem().Identificator() == id;
    return n;
}

std::vector<std::string> ChapterPlay::TaskLines() const {
    std::vector<std::string> out;
    // Only a bullet at the very start is cut: "- Open the door" becomes "Open the door", while
    // "Open - now" stays whole.
    if (auto* tasks = _engine.FindFirst<TaskUIController>())
        for (auto* t : tasks->Lines())
            out.push_back(t->text.substr(t->text.rfind("- ", 0) == 0 ? 2 : 0));
    return out;
}

std::vector<std::string> ChapterPlay::Hint() const {
    std::vector<std::string> out;
    auto* qs = QuestSystem::Instance();
    auto* quest = qs ? qs->CurrentQuest() : nullptr;
    if (!quest || !quest->CurrentFindingObjs()) return out;
    // A reference whose object was destroyed still gets an entry, so the list stays as long as the
    // quest's own. With no quest system, quest or finding list the result is empty.
    for (auto& ref : *quest->CurrentFindingObjs())
        out.push_back(ref ? ref->name() : "(gone)");
    return out;
}

std::string ChapterPlay::CodeOn(const std::string& path) const {
    std::string code;
    mg::GameObject* go = Find(path);
    if (!go || !go->GetComponent<PickUpComponent>()) return code;
    // All digits are joined in reading order, so "4 then 07" gives "407"; any other number in the
    // text would join the code too. The cast is needed because isdigit is undefined for negative
    // char values.
    for (char c : go->GetComponent<PickUpComponent>()->GetItem().Description())
        if (std::isdigit(static_cast<unsigned char>(c))) code += c;
    return code;
}

// Each character names a child of the keypad: code "40" uses Key4, then Key0, with a frame after
// each. The first refused key ends the typing before the wait.
void ChapterPlay::Type(const std::string& keypad, const std::string& code) {
    for (char c : code)
        ASSERT_TRUE(Use(keypad + "/Key" + std::string(1, c))) << keypad << " key " << c;
    Seconds(1.5f);  // the door swings open
}

void ChapterPlay::PlayChapterOneToTheSymbol() {
    // Lines 1 and 6 are each removed twice on the way; the task list says so and goes on.
    mg::LogCapture log;
    Take("Items/OfficeKey");
    ASSERT_TRUE(Use("Doors/OfficeDoor"));
    Take("Items/Note1Lock1");
    Take("Items/Note2Lock1");
    // CodeOn looks the note up by path and does not check that the player holds it.
    Type("Keypads/KeypadCorridor", CodeOn("Items/FullNote"));
    Take("Items/KeyBronze");
    ASSERT_TRUE(Use("Doors/StoreroomDoor"));
    Take("Items/BronzeSymbol");
}

void ChapterPlay::EndChapterOne() {
    ASSERT_TRUE(Use("ChapterLocks/BronzeMainLock"));
    // Slightly more than the three seconds the change takes, so the check below does not fall on
    // the boundary frame.
    Seconds(3.2f);
    // The chapter change opens the task window, which holds the game until it is closed.
    auto* tasks = _engine.FindFirst<TaskUIController>();
    ASSERT_TRUE(tasks && tasks->IsOpen()) << "chapter Two opens with its tasks";
    tasks->Hide();
    Frames(1);
}

void ChapterPlay::Face(const mg::Vector3& feet, const mg::Vector3& target) {
    auto* player = PlayerController::Instance();
    ASSERT_NE(player, nullptr);
    auto* cc = player->GetComponent<mg::CharacterController>();
    mg::Transform* cameraTransform = player->transform().Find("Camera");
    ASSERT_NE(cameraTransform, nullptr);
    mg::Transform& camera = *cameraTransform;
    // The controller is off while the position is written directly, and on again once the turn is
    // set. A player without one is placed just the same.
    if (cc) cc->SetEnabled(false);
    player->transform().SetPosition(feet);
    // The look direction starts at the eye, not the feet: feet at height 0 and a camera at local
    // height 1.6 aim from 1.6. This counts on an upright, unscaled body.
    const mg::Vector3 d = target - (feet + mg::Vector3(0.f, camera.localPosition().y, 0.f));
    // The body takes only the yaw, measured from +z towards +x: d = (1, 0, 0) gives atan2(1, 0),
    // which is 90 degrees.
    player->transform().SetLocalEulerAngles({0.f, glm::degrees(std::atan2(d.x, d.z)), 0.f});
    // The camera takes only the pitch. A positive turn about x looks down, hence the minus: d =
    // (0, 1, 1) rises 45 degrees and gives -45.
    camera.SetLocalEulerAngles({-glm::degrees(std::atan2(d.y, std::hypot(d.x, d.z))), 0.f, 0.f});
    if (cc) cc->SetEnabled(true);
}

void ChapterPlay::Stand(const mg::Vector3& feet, const mg::Vector3& target) {
    Face(feet, target);
    Frames(2);
}

// Both kinds go into one list in sending order, and other events are dropped. A progression with
// status "Start" and parts "A" and "B" reads "Start:A:B"; design ids count only when they begin
// with one of the two prefixes.
std::vector<std::string> ChapterPlay::StepMarks() {
    std::vector<std::string> out;
    for (const auto& e : mg::AnalyticsClient::SentEvents()) {
        if (e.kind == mg::AnalyticsEvent::Kind::Design) {
            if (e.eventId.rfind("TimeComplete", 0) == 0 || e.eventId.rfind("Difficulty", 0) == 0)
                out.push_back(e.eventId);
        } else if (e.kind == mg::AnalyticsEvent::Kind::Progression) {
            std::string s = mg::AnalyticsStatusName(e.status);
            for (const auto& p : e.progression)
                s += ":" + p;
            out.push_back(s);
        }
    }
    return out;
}

}  // namespace mgtest
