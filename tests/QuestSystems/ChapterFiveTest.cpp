#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Analytics/AnalyticHelperService.h"
#include "Core/ComplexityController.h"
#include "Core/EnemyBehaviourController.h"
#include "Enemy/EnemyController.h"
#include "FearWards/FearWardsData.h"
#include "Platform/AnalyticsClient/AnalyticsClient.h"
#include "Platform/Animation/Animation.h"
#include "Platform/Audio/AudioClip.h"
#include "Platform/Audio/AudioSource.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Time.h"
#include "Platform/Core/Transform.h"
#include "Platform/Navigation/NavMeshAgent.h"
#include "Platform/Physics/CharacterController.h"
#include "Platform/Preferences/Preferences.h"
#include "Platform/Preferences/PreferencesStore.h"
#include "Platform/Rendering/ParticleSystem.h"
#include "Platform/UI/Text.h"
#include "Platform/UI/UISystem.h"
#include "Player/EventTrigger.h"
#include "Player/PlayerAudioController.h"
#include "Player/PlayerController.h"
#include "Player/PlayerInteraction.h"
#include "QuestSystems/ChapterFive.h"
#include "QuestSystems/GameActions.h"
#include "QuestSystems/Quest.h"
#include "QuestSystems/QuestSystem.h"
#include "Storage/PlayerData.h"
#include "Storage/SaveManagementHelper.h"
#include "Support/MemoryPreferences.h"
#include "Support/TempDir.h"
#include "Support/TestWorld.h"
#include "UI/GameScreenUIController.h"
#include "UI/InventoryItem.h"
#include "UI/InventoryUIController.h"
#include "UI/Item.h"
#include "UI/TaskUIController.h"
#include "UI/WinScreenUIController.h"
#include "World/InvolveComponent.h"
#include "World/InvolveDoor.h"
#include "World/PickUpComponent.h"

namespace {

const std::vector<std::string> kLines = {
    "Open the main door: find what opens its two locks",
    "Find fuel for the lamp",
    "Set the statue on the plinth in the vestibule",
    "Find something to put out the fire upstairs",
    "Find a trap for the Maulgrim",
    "Go out onto the balcony: its door takes a key card",
    "Set the trap in the hall and lure the Maulgrim into it",
    "Set the silver and golden symbols into the main door",
};

// The shipped game scene with a run saved at chapter Five, played through the same pick-up and
// use calls the context button makes.
class ChapterFiveRun : public ::testing::Test {
protected:
    void SetUp() override { ComplexityController::SetComplexity(GameQuality::Normal); }
    void TearDown() override { mg::AnalyticsClient::ClearSentEvents(); }

    void Start(MaulgrimBehaviourEnum mode = MaulgrimBehaviourEnum::Normal,
               ChapterNumber at = ChapterNumber::Five) {
        mg::AnalyticsClient::ClearSentEvents();
        world = std::make_unique<mgtest::TestWorld>();
        world->engine().CreateGameObject("PlayMode")->AddComponent<EnemyBehaviourController>()->CurrentState =
            mode;
        if (!mg::Preferences::HasKey("ChapterFive")) {
            SaveManagementHelper::ClearSave();
            SaveManagementHelper::SetProgress(at);
        }
        {
            // Without chapter Two in the building, chapter Three's after-state takes a green key
            // nobody handed over, and says so.
            mg::LogCapture quiet;
            ASSERT_NE(world->LoadNamed("SC_Game"), nullptr) << world->engine().failure();
            world->Frames(2);
        }
        mg::Time::SetTimeScale(1.f);
        while (GameActions::Instance() && GameActions::Instance()->PlayerDriven() && mg::Time::time() < 20.f)
            world->Frames(1);
        qs = QuestSystem::Instance();
        player = PlayerController::Instance();
        enemy = EnemyController::Instance();
        ASSERT_NE(qs, nullptr);
        ASSERT_NE(player, nullptr);
        ASSERT_NE(enemy, nullptr);
    }

    mg::GameObject* Find(const std::string& path) { return world->Find(path); }
    const Item& ItemOf(const std::string& path) {
        return Find(path)->GetComponent<PickUpComponent>()->GetItem();
    }
    ChapterFive* Five() { return Find("Quests/ChapterFive")->GetComponent<ChapterFive>(); }

    /// Chapter Four's after-state, as far as chapter Five stands on it: the lamp found, the silver
    /// symbol in hand, the pantry, workshop and studio unlocked and the back door free. Done here
    /// only where no chapter before has done it.
    void AsChapterFourLeftIt() {
        mg::LogCapture quiet;  // the unlocked doors take keys that nobody holds out of the inventory
        if (!player->LampFound()) player->FindLamp();
        if (auto* silver = Find("Items/SilverSymbol"); silver && !InInventory("Items/SilverSymbol")) {
            silver->SetActive(false);
            player->AddFound(silver->GetComponent<PickUpComponent>()->SharedItem());
        }
        for (const char* path : {"Doors/PantryDoor", "Doors/WorkshopDoor", "Doors/StudioDoor"}) {
            auto* door = Find(path)->GetComponent<InvolveDoor>();
            if (door->Lock() || !door->HaveInvolvePermission()) door->RemoveLock();
        }
        if (auto* back = Find("Doors/BackDoor")->GetComponent<InvolveDoor>(); back->Jamed()) back->Wedge();
    }

    std::vector<std::string> TaskLines() {
        std::vector<std::string> out;
        for (auto* t : world->engine().FindFirst<TaskUIController>()->Lines())
            out.push_back(t->text.substr(t->text.rfind("- ", 0) == 0 ? 2 : 0));
        return out;
    }
    std::vector<std::string> Lines(std::initializer_list<int> indices) {
        std::vector<std::string> out;
        for (int i : indices)
            out.push_back(kLines[i]);
        return out;
    }
    std::vector<std::string> Hint() {
        std::vector<std::string> out;
        auto* quest = qs->CurrentQuest();
        if (!quest || !quest->CurrentFindingObjs()) return out;
        for (auto& ref : *quest->CurrentFindingObjs())
            out.push_back(ref ? ref->name() : "(gone)");
        return out;
    }
    std::set<std::string> Route() {
        std::set<std::string> out;
        for (auto& ref : enemy->WayPoints())
            out.insert(ref ? ref->transform().parent()->gameObject().name() + "/" + ref->name() : "(gone)");
        return out;
    }

    void Take(const std::string& path) {
        auto* go = Find(path);
        ASSERT_TRUE(go && go->activeInHierarchy()) << path << " is not in the world";
        auto* pickUp = go->GetComponent<PickUpComponent>();
        pickUp->Up();
        player->Interaction()->AddFoundItem(pickUp->SharedItem());
        player->PickUp(pickUp);
        world->Frames(1);
    }
    /// Offers what the player has found, as the context button does; false when it stays locked.
    bool Use(const std::string& path) {
        auto* go = Find(path);
        if (!go || !go->activeInHierarchy()) return false;
        auto* involve = go->GetComponentInParent<InvolveComponent>();
        for (auto& item : player->Interaction()->FoundItems())
            if (involve->GetInvolvePermission(*item)) break;
        if (!involve->HaveInvolvePermission()) return false;
        involve->Involve(true, [] {});
        player->Involve(involve);
        world->Frames(1);
        return true;
    }
    bool InInventory(const std::string& path) {
        return world->engine().FindFirst<InventoryUIController>()->HasItemInInventory(ItemOf(path));
    }
    bool Opened(const std::string& door) { return Find(door)->GetComponent<InvolveDoor>()->IsOpened(); }
    bool WinShown() {
        auto* panel = Find("EndWindows/Win/Panel");
        return panel && panel->activeInHierarchy();
    }

    std::vector<std::string> StepMarks() {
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

    /// The trap's volume reports the Maulgrim's entry as the physics would.
    void EnemyEntersTheTrap() {
        auto* trap = Find("Triggers/TrapEvent");
        ASSERT_TRUE(trap && trap->activeInHierarchy()) << "the trap is not armed";
        qs->OnEventTriggerEnter(trap->GetComponent<EventTrigger>());
        world->Frames(1);
    }

    void PlayToTheTrap() {
        enemy->Deactivate();
        AsChapterFourLeftIt();
        Take("Items/BottleKerosene");
        Take("Items/Statue");
        ASSERT_TRUE(Use("Obstacles/StatueLock"));
        {
            // Taken before the fire is out, the card takes off a line that is not there yet.
            mg::LogCapture log;
            Take("Items/KeyCard3");
            EXPECT_TRUE(log.Contains("Cant found same text to destroy!"));
        }
        Take("Items/FireExtinguisher");
        ASSERT_TRUE(Use("Obstacles/Fire"));
        Take("Items/Hammer");
        Take("Items/Trap");
        ASSERT_TRUE(Use("Obstacles/TrapPoint"));
    }
    void PlayToTheMainDoor() {
        PlayToTheTrap();
        ASSERT_TRUE(Use("Obstacles/GlassObstacle"));
        EnemyEntersTheTrap();
        Take("Items/GoldenSymbol");
    }
    void SetBothSymbols() {
        ASSERT_TRUE(Use("Doors/MainDoor/LockPoints/LockPoint0/SilverMainLock"));
        ASSERT_TRUE(Use("Doors/MainDoor/LockPoints/LockPoint1/GoldMainLock"));
    }

    mgtest::MemoryPreferences prefs;
    std::unique_ptr<mgtest::TestWorld> world;
    QuestSystem* qs = nullptr;
    PlayerController* player = nullptr;
    EnemyController* enemy = nullptr;
};

TEST_F(ChapterFiveRun, Smoke) {
    Start();
    EXPECT_EQ(qs->CurrentQuestId(), "ChapterFive");
    EXPECT_EQ(TaskLines(), Lines({0, 1, 2}));
    EXPECT_EQ(Hint(), std::vector<std::string>{"BottleKerosene"});
    PlayToTheMainDoor();
    SetBothSymbols();
    world->Seconds(5.5f);
    EXPECT_TRUE(WinShown());
}

}  // namespace
