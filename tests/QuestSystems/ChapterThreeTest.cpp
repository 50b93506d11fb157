#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Analytics/AnalyticHelperService.h"
#include "Core/ComplexityController.h"
#include "Core/EnemyBehaviourController.h"
#include "Enemy/EnemyController.h"
#include "Menu/RestartChapterBtn.h"
#include "Platform/AnalyticsClient/AnalyticsClient.h"
#include "Platform/Audio/AudioClip.h"
#include "Platform/Audio/AudioSource.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Time.h"
#include "Platform/Core/Transform.h"
#include "Platform/Navigation/NavMeshAgent.h"
#include "Platform/Physics/CharacterController.h"
#include "Platform/Preferences/Preferences.h"
#include "Platform/Rendering/ParticleSystem.h"
#include "Platform/UI/Text.h"
#include "Platform/UI/UISystem.h"
#include "Player/PlayerAudioController.h"
#include "Player/PlayerController.h"
#include "Player/PlayerInteraction.h"
#include "QuestSystems/GameActions.h"
#include "QuestSystems/Quest.h"
#include "QuestSystems/QuestSystem.h"
#include "Storage/PlayerData.h"
#include "Storage/SaveManagementHelper.h"
#include "Support/ChapterPlay.h"
#include "Support/MemoryPreferences.h"
#include "Support/TestWorld.h"
#include "UI/GameScreenUIController.h"
#include "UI/InventoryItem.h"
#include "UI/InventoryUIController.h"
#include "UI/Item.h"
#include "UI/TaskUIController.h"
#include "World/InvolveComponent.h"
#include "World/InvolveDoor.h"
#include "World/PickUpComponent.h"

namespace {

const std::vector<std::string> kChapterThreeLines = {
    "Find what opens the copper lock in the hall",           "Find a crowbar, a blowtorch and fuel for it",
    "Burn off the boiler room's lock, find the archive key", "Open the archive upstairs with the key",
    "Set the copper symbol into the lock in the hall",
};
const std::string kChapterThreeHouse = "Get out of the house";

// The shipped game scene with a run saved at chapter Three, as the chapter window leaves it,
// played through the same pick-up and use calls the context button makes.
class ChapterThreeRun : public ::testing::Test {
protected:
    void SetUp() override { ComplexityController::SetComplexity(GameQuality::Normal); }
    void TearDown() override { mg::AnalyticsClient::ClearSentEvents(); }

    void Start(MaulgrimBehaviourEnum mode = MaulgrimBehaviourEnum::Normal,
               ChapterNumber at = ChapterNumber::Three) {
        mg::AnalyticsClient::ClearSentEvents();
        // A fresh game: no step left over from an earlier run in this process.
        AnalyticHelperService::ResetForTests();
        world = std::make_unique<mgtest::TestWorld>();
        world->engine().CreateGameObject("PlayMode")->AddComponent<EnemyBehaviourController>()->CurrentState =
            mode;
        SaveManagementHelper::ClearSave();
        SaveManagementHelper::SetProgress(at);
        ASSERT_NE(world->LoadNamed("SC_Game"), nullptr) << world->engine().failure();
        world->Frames(2);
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

    /// Chapter Two's after-state, as its end leaves the house: the green key in hand and the
    /// upper east door open.
    void AsChapterTwoLeftIt() {
        ASSERT_TRUE(InInventory("Items/GreenKey"));
        ASSERT_TRUE(Opened("Doors/UpperEastDoor"));
    }

    std::vector<std::string> TaskLines() {
        std::vector<std::string> out;
        for (auto* t : world->engine().FindFirst<TaskUIController>()->Lines())
            out.push_back(t->text.substr(t->text.rfind("- ", 0) == 0 ? 2 : 0));
        return out;
    }
    std::vector<std::string> Lines(std::initializer_list<int> indices) {
        std::vector<std::string> out{kChapterThreeHouse};
        for (int i : indices)
            out.push_back(kChapterThreeLines[i]);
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
        auto* involve = Find(path)->GetComponentInParent<InvolveComponent>();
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
    int InventoryCount(const std::string& path) {
        const Item& item = ItemOf(path);
        int n = 0;
        for (auto* entry : world->engine().FindFirst<InventoryUIController>()->Items())
            n += &entry->GetItem() == &item;
        return n;
    }
    bool Opened(const std::string& door) { return Find(door)->GetComponent<InvolveDoor>()->IsOpened(); }
    /// The chapter after Three is current: chapter Four, or the next the building holds.
    bool NextAfterThree() {
        if (!qs->CurrentQuest() || qs->CurrentQuestId() == "ChapterFourth") return true;
        return !Find("Quests/ChapterFourth") && qs->CurrentQuestId() == "ChapterFive";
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
    int Count(const std::string& mark) {
        const auto marks = StepMarks();
        return static_cast<int>(std::count(marks.begin(), marks.end(), mark));
    }

    void ClearTheBoards() {
        Take("Items/Crowbar");
        ASSERT_TRUE(Use("Obstacles/CowbarObstacle"));
    }
    void PlayToTheSymbol() {
        enemy->Deactivate();
        AsChapterTwoLeftIt();
        ClearTheBoards();
        Take("Items/Canister");
        Take("Items/Blowtorch");
        ASSERT_TRUE(Use("Doors/BoilerDoor"));
        Take("Items/HandLockKey");
        ASSERT_TRUE(Use("Doors/ArchiveDoor"));
        Take("Items/CopperSymbol");
    }

    mgtest::MemoryPreferences prefs;
    std::unique_ptr<mgtest::TestWorld> world;
    QuestSystem* qs = nullptr;
    PlayerController* player = nullptr;
    EnemyController* enemy = nullptr;
};

TEST_F(ChapterThreeRun, APlayerTakesTheChapterFromTheCrowbarToTheCopperLockAndItIsSaved) {
    Start();
    EXPECT_EQ(qs->CurrentQuestId(), "ChapterThree");
    EXPECT_EQ(TaskLines(), Lines({0, 1}));
    EXPECT_EQ(Hint(), std::vector<std::string>{"Crowbar"});
    EXPECT_EQ(Route(), (std::set<std::string>{"ChapterThreeDefault/P1", "ChapterThreeDefault/P2",
                                              "ChapterThreeDefault/P3", "ChapterThreeDefault/P4"}));
    EXPECT_FALSE(Find("Doors/BathroomDoor")->GetComponent<InvolveDoor>()->Jamed());
    for (const char* shown : {"Items/Crowbar", "Items/Canister", "Items/Blowtorch", "Items/HandLockKey"})
        EXPECT_TRUE(Find(shown)->activeSelf()) << shown;
    EXPECT_FALSE(Find("Items/BlowtorchFull")->activeSelf()) << "only ever handed over";
    // Held still, so that the walk-through is not cut short by it; the chapter's end wakes it.
    enemy->Deactivate();
    AsChapterTwoLeftIt();

    // Everything of the chapter is locked to its own item.
    for (const char* locked : {"Obstacles/CowbarObstacle", "Doors/BoilerDoor", "Doors/ArchiveDoor"})
        EXPECT_FALSE(Use(locked)) << locked;

    // The crowbar pries the kitchen's boards off and comes back to the hand.
    Take("Items/Crowbar");
    EXPECT_EQ(Hint(), std::vector<std::string>{"Canister"});
    ASSERT_TRUE(Use("Obstacles/CowbarObstacle"));
    EXPECT_TRUE(InInventory("Items/Crowbar"));
    world->Seconds(2.f);
    EXPECT_EQ(Find("Obstacles/CowbarObstacle"), nullptr) << "the boards are gone";

    Take("Items/Canister");
    EXPECT_EQ(Hint(), std::vector<std::string>{"Blowtorch"});
    Take("Items/Blowtorch");
    EXPECT_TRUE(InInventory("Items/BlowtorchFull"));
    EXPECT_FALSE(InInventory("Items/Canister"));
    EXPECT_FALSE(InInventory("Items/Blowtorch"));
    EXPECT_EQ(TaskLines(), Lines({0, 2}));
    EXPECT_EQ(Hint(), std::vector<std::string>{"HandLockKey"});

    // The full blowtorch burns the boiler room's lock off.
    ASSERT_TRUE(Use("Doors/BoilerDoor"));
    world->Seconds(1.5f);
    EXPECT_TRUE(Opened("Doors/BoilerDoor"));
    EXPECT_FALSE(InInventory("Items/BlowtorchFull"));

    Take("Items/HandLockKey");
    EXPECT_EQ(TaskLines(), Lines({0, 3}));
    EXPECT_EQ(Hint(), std::vector<std::string>{"Padlock"});
    ASSERT_TRUE(Use("Doors/ArchiveDoor"));
    world->Seconds(1.5f);
    EXPECT_TRUE(Opened("Doors/ArchiveDoor"));
    EXPECT_EQ(Hint(), std::vector<std::string>{"CopperSymbol"});

    // The green door takes the green key for good; taken once by the use and once by the
    // chapter (twice over), the removals that find nothing say so and go on.
    {
        mg::LogCapture log;
        ASSERT_TRUE(Use("Doors/GreenDoor"));
        EXPECT_TRUE(log.Contains("Not found inventory item to delete!"));
    }
    EXPECT_FALSE(InInventory("Items/GreenKey"));

    Take("Items/CopperSymbol");
    EXPECT_EQ(TaskLines(), Lines({0, 4}));
    EXPECT_EQ(Hint(), std::vector<std::string>{"CopperSymbolSightPoint"});

    mg::LogCapture end;
    ASSERT_TRUE(Use("ChapterLocks/CopperMainLock"));
    EXPECT_TRUE(
        Find("ChapterLocks/CopperMainLock/Particles")->GetComponent<mg::ParticleSystem>()->isPlaying());
    EXPECT_TRUE(Find("ChapterLocks/CopperMainLock/CopperSymbolFiller")->activeSelf());
    EXPECT_EQ(mg::Preferences::GetInt("NormalChapterThreeFearWardsAccrued"), 1);
    EXPECT_EQ(mg::Preferences::GetInt("FearWardCount"), 1);
    world->Seconds(2.8f);
    EXPECT_FALSE(mg::Preferences::HasKey("ChapterThree"));
    world->Seconds(0.4f);

    EXPECT_EQ(mg::Preferences::GetString("ChapterThree"), "Done");
    EXPECT_EQ(mg::Preferences::GetString("ContinueQuality"), "Normal");
    EXPECT_EQ(mg::Preferences::GetString("ReachedChapterThreeNormal"), "Yes");
    EXPECT_TRUE(mg::Preferences::HasKey("ShownChaperBtn"));
    EXPECT_EQ(mg::Preferences::GetString("ShowRateUs"), "True");
    EXPECT_EQ(mg::Preferences::GetInt("last_opened_chapter"), 4);
    EXPECT_TRUE(enemy->NoizeDetecting());
    world->Frames(3);
    // Chapter Four has begun with its first two lines.
    std::vector<std::string> next = Lines({});
    next.insert(next.end(), {"Find the silver symbol for the main door", "Find the oil lamp upstairs"});
    EXPECT_EQ(TaskLines(), next);
    for (const auto& line : end.Lines())
        EXPECT_TRUE(line.level != mg::LogLevel::Error && line.level != mg::LogLevel::Warning) << line.message;

    const std::vector<std::string> marks = {
        // Chapter Two's end-state at the scene's load, with the step a fresh game has (none).
        "TimeComplete:Difficulty0:Chapter2:Quest", "DifficultyStart:Difficulty0:Chapter2:Quest",
        "DifficultyFinish:Difficulty0:Chapter2:Quest",
        // Init at the scene's load: the time mark for step "01" as written, then step "02"; then
        // the Inits of chapters Four and Five, whose first time marks name the difficulty.
        "TimeComplete:Difficulty0:Chapter2:Quest01", "DifficultyStart:Difficulty0:Chapter2:Quest02",
        "TimeComplete:DifficultyNormal:Chapter2:Quest02", "TimeComplete:DifficultyNormal:Chapter2:Quest01",
        "DifficultyStart:Difficulty0:Chapter2:Quest02",
        // Starting.
        "start:Difficulty0:Chapter2:Quest02", "complete:Difficulty0:Chapter2:Quest02",
        // The full blowtorch.
        "TimeComplete:Difficulty0:Chapter2:Quest02", "DifficultyStart:Difficulty0:Chapter2:Quest03",
        "complete:Difficulty0:Chapter2:Quest03",
        // The hand-lock key.
        "TimeComplete:Difficulty0:Chapter2:Quest03", "DifficultyStart:Difficulty0:Chapter2:Quest04",
        "complete:Difficulty0:Chapter2:Quest04",
        // The symbol taken.
        "TimeComplete:Difficulty0:Chapter2:Quest04", "DifficultyStart:Difficulty0:Chapter2:Quest05",
        "complete:Difficulty0:Chapter2:Quest05",
        // The symbol set.
        "TimeComplete:Difficulty0:Chapter2:Quest05", "DifficultyFinish:Difficulty0:Chapter2:Quest05",
        "complete:Difficulty0:Chapter2:Quest05",
        // Chapter Four starts, on the step this chapter ended with.
        "start:Difficulty0:Chapter3:Quest05"};
    EXPECT_EQ(StepMarks(), marks);
    bool success = false;
    for (const auto& e : mg::AnalyticsClient::SentEvents())
        success |= e.eventId == "ActivateEntitySuccess:GameWindow:Involve entity CowbarObstacle";
    EXPECT_TRUE(success);
}

// A run saved at a hunting chapter wakes the player in the hall; the Maulgrim begins at chapter
// Two's first point in the kitchen (Two's start puts it there, and so does Two's end for the
// chapter after), and a player who stands still where they woke is not caught in the first seconds.
TEST_F(ChapterThreeRun, ARunSavedAtAHuntingChapterWakesThePlayerOutOfTheMaulgrimsSight) {
    struct Case {
        ChapterNumber at;
        const char* quest;
    };
    for (const Case& c :
         {Case{ChapterNumber::Two, "ChapterTwo"}, Case{ChapterNumber::Three, "ChapterThree"}}) {
        SCOPED_TRACE(c.quest);
        Start(MaulgrimBehaviourEnum::Normal, c.at);
        ASSERT_EQ(qs->CurrentQuestId(), c.quest);
        mg::Vector3 d = enemy->transform().position() -
                        Find("EnemyWayPoints/ChapterTwoDefault/P1")->transform().position();
        EXPECT_LT(std::hypot(d.x, d.z), 0.5f) << "it starts in the kitchen";
        EXPECT_FALSE(enemy->IsFreezed());
        world->Seconds(10.f);
        for (const auto& e : mg::AnalyticsClient::SentEvents())
            EXPECT_NE(e.eventId.rfind("EnemyCaught", 0), 0u) << e.eventId;
        EXPECT_EQ(qs->CurrentQuestId(), c.quest);
        world.reset();
    }
}

// Canister and blowtorch in either order: one full blowtorch, on the second pick-up.
TEST_F(ChapterThreeRun, TheBlowtorchAndTheCanisterInEitherOrderGiveOneFullBlowtorch) {
    struct Case {
        const char* first;
        const char* second;
        const char* hintAfterFirst;
    };
    const Case cases[] = {
        {"Items/Blowtorch", "Items/Canister", "Canister"},
        {"Items/Canister", "Items/Blowtorch", "Blowtorch"},
    };
    for (const Case& c : cases) {
        Start();
        ClearTheBoards();
        Take(c.first);
        EXPECT_FALSE(InInventory("Items/BlowtorchFull")) << c.first;
        EXPECT_TRUE(InInventory(c.first)) << c.first;
        EXPECT_EQ(TaskLines(), Lines({0, 1})) << c.first;
        EXPECT_EQ(Hint(), std::vector<std::string>{c.hintAfterFirst}) << c.first;
        Take(c.second);
        EXPECT_EQ(InventoryCount("Items/BlowtorchFull"), 1) << c.first;
        EXPECT_FALSE(InInventory(c.first)) << c.first;
        EXPECT_FALSE(InInventory(c.second)) << c.first;
        EXPECT_EQ(TaskLines(), Lines({0, 2})) << c.first;
        EXPECT_EQ(Hint(), std::vector<std::string>{"HandLockKey"}) << c.first;
        EXPECT_EQ(Count("DifficultyStart:Difficulty0:Chapter2:Quest03"), 1) << c.first;
        const auto& found = player->Interaction()->FoundItems();
        const Item* full = &ItemOf("Items/BlowtorchFull");
        EXPECT_EQ(
            std::count_if(found.begin(), found.end(), [full](const auto& i) { return i.get() == full; }), 1)
            << c.first;
        world.reset();
    }
}

// In Ghost mode the Maulgrim neither sees nor hears, so its walk is the route alone.
TEST_F(ChapterThreeRun, TheHandLockKeySendsTheMaulgrimUpToTheArchiveAtOnce) {
    Start(MaulgrimBehaviourEnum::Ghost);
    AsChapterTwoLeftIt();
    ClearTheBoards();
    Take("Items/Canister");
    Take("Items/Blowtorch");
    ASSERT_TRUE(Use("Doors/BoilerDoor"));
    // The doors the player came through to the kitchen and the boiler room stand open.
    for (const char* door : {"Doors/GreenDoor", "Doors/KitchenDoor"})
        Find(door)->GetComponent<InvolveDoor>()->OpenDoor();
    world->Seconds(3.f);
    mg::GameObject* first = Find("EnemyWayPoints/HandTake/P1");
    Take("Items/HandLockKey");
    EXPECT_EQ(Route(), (std::set<std::string>{"HandTake/P1", "HandTake/P2", "HandTake/P3"}));
    EXPECT_EQ(enemy->CurrentWayPoint(), first);
    world->Frames(2);
    mg::NavMeshAgent* agent = enemy->Agent();
    const mg::Vector3 to = agent->destination() - first->transform().position();
    EXPECT_LT(std::hypot(to.x, to.z), 0.5f) << "it walks to the archive's corridor";
    EXPECT_EQ(agent->pathStatus(), mg::NavMeshPathStatus::PathComplete);
    const float before = agent->remainingDistance();
    world->Seconds(2.f);
    EXPECT_LT(agent->remainingDistance(), before - 1.f) << "and it is already on its way";
}

TEST_F(ChapterThreeRun, InGhostModeTheChapterGivesNoWardSavesNothingAndLeavesTheMaulgrimDeaf) {
    Start(MaulgrimBehaviourEnum::Ghost);
    PlayToTheSymbol();
    ASSERT_TRUE(Use("ChapterLocks/CopperMainLock"));
    world->Seconds(3.2f);
    EXPECT_FALSE(mg::Preferences::HasKey("NormalChapterThreeFearWardsAccrued"));
    EXPECT_EQ(mg::Preferences::GetInt("FearWardCount"), 0);
    EXPECT_FALSE(mg::Preferences::HasKey("ChapterThree"));
    EXPECT_FALSE(mg::Preferences::HasKey("ReachedChapterThreeNormal"));
    EXPECT_FALSE(enemy->NoizeDetecting());
    const std::vector<std::string> marks = StepMarks();
    const auto start = std::find(marks.begin(), marks.end(), "start:Difficulty0:Chapter2:Quest02");
    // Chapter Two's end-state and the Init marks of this chapter and of the later ones come
    // first; then the chapter's level start keeps its difficulty form in Ghost mode too.
    ASSERT_NE(start, marks.end());
    ASSERT_NE(start + 1, marks.end());
    ASSERT_GE(marks.size(), 5u);
    EXPECT_EQ(std::vector<std::string>(marks.begin(), marks.begin() + 5),
              (std::vector<std::string>{
                  "TimeComplete:Difficulty0:Chapter2:Quest", "DifficultyStart:Difficulty0:Chapter2:Quest",
                  "DifficultyFinish:Difficulty0:Chapter2:Quest", "TimeComplete:Difficulty0:Chapter2:Quest01",
                  "DifficultyStart:Difficulty0:Chapter2:Quest02"}));
    EXPECT_EQ(start - marks.begin(), 8);
    EXPECT_EQ(*(start + 1), "complete:Difficulty_GhostModeLevel:Chapter2:Quest02");
    // The chapter's end, then chapter Four's level start, in its difficulty form as well.
    ASSERT_GE(marks.size(), 2u);
    EXPECT_EQ(marks.end()[-2], "complete:Difficulty_GhostModeLevel:Chapter2:Quest05");
    EXPECT_EQ(marks.back(), "start:Difficulty0:Chapter3:Quest05");
}

// Chapter Three's objects wait, out of reach, while an earlier chapter plays.
TEST_F(ChapterThreeRun, WhileAnEarlierChapterPlaysTheChaptersObjectsAreHiddenAndLocked) {
    Start(MaulgrimBehaviourEnum::Normal, ChapterNumber::One);
    ASSERT_EQ(qs->CurrentQuestId(), "ChapterOne");
    for (const char* hidden :
         {"Items/Crowbar", "Items/Canister", "Items/Blowtorch", "Items/BlowtorchFull", "Items/HandLockKey"})
        EXPECT_FALSE(Find(hidden)->activeSelf()) << hidden;
    EXPECT_TRUE(Find("Doors/BathroomDoor")->GetComponent<InvolveDoor>()->Jamed());
    for (const char* locked : {"Obstacles/CowbarObstacle", "Doors/BoilerDoor", "Doors/ArchiveDoor"})
        EXPECT_FALSE(Use(locked)) << locked;
    EXPECT_FALSE(Find("ChapterLocks/CopperMainLock/CopperSymbolFiller")->activeSelf());
    EXPECT_FALSE(InInventory("Items/Crowbar"));
}

// A run saved after chapter Three, as a start at chapter Four finds the house.
TEST_F(ChapterThreeRun, ARunPastTheChapterFindsTheHouseAsTheChapterLeftIt) {
    {
        // Chapter Two's end hands the green key over and chapter Three's end takes it back.
        mg::LogCapture log;
        Start(MaulgrimBehaviourEnum::Normal, ChapterNumber::Fourth);
    }
    EXPECT_TRUE(NextAfterThree());
    world->Frames(1);
    // The crowbar goes on in the hand; the green key has opened its last door.
    EXPECT_TRUE(InInventory("Items/Crowbar"));
    EXPECT_FALSE(Find("Items/Crowbar")->activeSelf());
    EXPECT_EQ(Find("Items/GreenKey"), nullptr);
    for (const char* gone : {"Items/Blowtorch", "Items/Canister", "Items/BlowtorchFull", "Items/HandLockKey",
                             "Obstacles/CowbarObstacle"})
        EXPECT_EQ(Find(gone), nullptr) << gone;
    EXPECT_TRUE(Find("ChapterLocks/CopperMainLock/CopperSymbolFiller")->activeSelf());
    EXPECT_TRUE(
        Find("ChapterLocks/CopperMainLock/Particles")->GetComponent<mg::ParticleSystem>()->isPlaying());
    EXPECT_FALSE(Find("Doors/BathroomDoor")->GetComponent<InvolveDoor>()->Jamed());
    // The burnt lock and the hand lock are off: both doors open to a hand with only the crowbar.
    EXPECT_TRUE(Use("Doors/BoilerDoor"));
    EXPECT_TRUE(Use("Doors/ArchiveDoor"));
    EXPECT_TRUE(Use("Doors/GreenDoor"));
    // Chapter Five, current while the building has no chapter Four, wakes the Maulgrim elsewhere.
    if (qs->CurrentQuestId() != "ChapterFive") {
        mg::Vector3 d = enemy->transform().position() -
                        Find("EnemyWayPoints/ChapterThreeDefault/P1")->transform().position();
        EXPECT_LT(std::hypot(d.x, d.z), 0.5f);
    }
}

TEST_F(ChapterThreeRun, AContinueAfterTheChapterStartsAtChapterFour) {
    Start();
    PlayToTheSymbol();
    ASSERT_TRUE(Use("ChapterLocks/CopperMainLock"));
    world->Seconds(3.2f);
    ASSERT_EQ(mg::Preferences::GetString("ChapterThree"), "Done");
    world.reset();

    // The chapter window's continue: enabled at this difficulty, and it starts at the chapter saved.
    EXPECT_TRUE(RestartChapterBtn::Reached(ChapterNumber::Continue, GameQuality::Normal));
    world = std::make_unique<mgtest::TestWorld>();
    ChapterNumber last = PlayerData::Instance()->LastOpenedChapter();
    EXPECT_EQ(last, ChapterNumber::Fourth);
    world.reset();
    {
        mg::LogCapture log;  // the green key is out of the inventory already
        Start(MaulgrimBehaviourEnum::Normal, last);
    }
    for (const char* done : {"ChapterOne", "ChapterTwo", "ChapterThree"})
        EXPECT_TRUE(mg::Preferences::HasKey(done)) << done;
    EXPECT_FALSE(mg::Preferences::HasKey("ChapterFourth"));
    EXPECT_TRUE(NextAfterThree());
    EXPECT_TRUE(InInventory("Items/Crowbar"));
}

// The keyed doors are used through their own leaves: the lock hanging on them takes no aim.
TEST_F(ChapterThreeRun, TheLockedDoorsAreAimedAtAsDoorsAndSayWhatTheyWant) {
    Start();
    struct Case {
        const char* door;
        mg::Vector3 feet, target;
        const char* voice;
    };
    const Case cases[] = {
        {"Doors/BoilerDoor",
         {17.0f, 0.f, 5.0f},
         {17.2f, 1.2f, 4.f},
         "sounds/voices/en/player_boiler_locked.ogg"},
        {"Doors/ArchiveDoor",
         {17.0f, 3.4f, 5.0f},
         {17.2f, 4.6f, 4.f},
         "sounds/voices/en/player_archive_locked.ogg"},
    };
    for (const Case& c : cases) {
        mgtest::ChapterPlay::Face(c.feet, c.target);
        world->Frames(2);
        EXPECT_EQ(player->Interaction()->GetInvolveComponent(), Find(c.door)->GetComponent<InvolveDoor>())
            << c.door;
        mg::GameObject* button = Find("PlayScreen/Screen/Play/Interact");
        ASSERT_TRUE(button && button->activeInHierarchy()) << c.door;
        ASSERT_NE(mg::UISystem::Current()->PressWidget(*button), nullptr) << c.door;
        world->Frames(1);
        mg::AudioSource* voice = player->AudioController()->VoiceSource();
        ASSERT_TRUE(voice->clip) << c.door;
        EXPECT_EQ(voice->clip->path(), c.voice) << c.door;
        EXPECT_FALSE(Opened(c.door)) << c.door;
        world->Seconds(4.f);
    }
}

TEST_F(ChapterThreeRun, ARussianProfileReadsTheTitleAndTheLinesInRussian) {
    mg::Preferences::SetString("EnglishLocalization", "No");
    Start();
    world->Seconds(1.2f);  // the title comes a second after a chapter started at the scene's load
    auto* screen = world->engine().FindFirst<GameScreenUIController>();
    ASSERT_TRUE(screen && screen->MassageText());
    EXPECT_EQ(screen->MassageText()->text, "Глава третья. Медный замок");
    EXPECT_EQ(TaskLines(),
              (std::vector<std::string>{"Выбраться из дома", "Найти, чем открыть медный замок в холле",
                                        "Найти лом, паяльную лампу и топливо для неё"}));
}

}  // namespace
