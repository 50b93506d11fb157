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
#include "Platform/Core/Math.h"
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

TEST_F(ChapterFiveRun, APlayerTakesTheChapterFromTheKeroseneToTheMainDoorAndTheGameEnds) {
    mg::Preferences::SetString("ReachedChapterFourthNormal", "Yes");  // a key of the run so far
    ComplexityController::UnlockAllComplexity();                      // as the main menu leaves it
    Start();
    ASSERT_EQ(qs->CurrentQuestId(), "ChapterFive");
    EXPECT_EQ(mg::Preferences::GetInt("last_opened_chapter"), 5) << "the menu's continue starts here";
    // No standing line for the last chapter.
    EXPECT_EQ(TaskLines(), Lines({0, 1, 2}));
    EXPECT_EQ(Hint(), std::vector<std::string>{"BottleKerosene"});
    EXPECT_EQ(Route(), (std::set<std::string>{"ChapterFiveDefault/P1", "ChapterFiveDefault/P2",
                                              "ChapterFiveDefault/P3", "ChapterFiveDefault/P4"}));
    EXPECT_FALSE(Find("Doors/ChapelDoor")->GetComponent<InvolveDoor>()->Jamed());
    for (const char* shown : {"Items/BottleKerosene", "Items/Statue", "Items/KeyCard3",
                              "Items/FireExtinguisher", "Items/Hammer", "Items/Trap", "Obstacles/Fire"})
        EXPECT_TRUE(Find(shown)->activeSelf()) << shown;
    for (const char* hidden :
         {"Items/GoldenSymbol", "Obstacles/TrapPoint", "Obstacles/WindowFall", "Triggers/TrapEvent"})
        EXPECT_FALSE(Find(hidden)->activeSelf()) << hidden;
    // Held still, so that the walk-through is not cut short by it.
    enemy->Deactivate();
    AsChapterFourLeftIt();

    // Everything of the chapter is locked to its own item.
    for (const char* locked :
         {"Obstacles/StatueLock", "Obstacles/Fire", "Obstacles/GlassObstacle", "Doors/BalconyDoor"})
        EXPECT_FALSE(Use(locked)) << locked;

    // The lamp is dry: it will not light until the kerosene is in it.
    player->SwitchLampState();
    EXPECT_FALSE(player->LampActivated());
    Take("Items/BottleKerosene");
    EXPECT_FALSE(InInventory("Items/BottleKerosene")) << "poured into the lamp";
    EXPECT_EQ(TaskLines(), Lines({0, 2}));
    EXPECT_EQ(Hint(), std::vector<std::string>{"Statue"});
    player->SwitchLampState();
    EXPECT_TRUE(player->LampActivated());
    player->SwitchLampState();

    Take("Items/Statue");
    EXPECT_EQ(TaskLines(), Lines({0, 2, 3}));
    EXPECT_EQ(Hint(), std::vector<std::string>{"StatueLock"});
    ASSERT_TRUE(Use("Obstacles/StatueLock"));
    EXPECT_EQ(TaskLines(), Lines({0, 3}));
    EXPECT_EQ(Hint(), std::vector<std::string>{"KeyCard3"});
    {
        mg::LogCapture log;  // its line is not there yet
        Take("Items/KeyCard3");
    }
    EXPECT_EQ(Hint(), std::vector<std::string>{"FireExtinguisher"});
    EXPECT_TRUE(Use("Doors/BalconyDoor"));

    Take("Items/FireExtinguisher");
    EXPECT_EQ(TaskLines(), Lines({0, 4}));
    EXPECT_EQ(Hint(), std::vector<std::string>{"Trap"});
    ASSERT_TRUE(Use("Obstacles/Fire"));
    EXPECT_EQ(TaskLines(), Lines({0, 4, 5}));
    EXPECT_EQ(Hint(), std::vector<std::string>{"Hammer"});
    world->Seconds(1.5f);
    EXPECT_EQ(Find("Obstacles/Fire"), nullptr) << "the fire is out";

    Take("Items/Hammer");
    EXPECT_EQ(Hint(), std::vector<std::string>{"GoldenSymbol"});
    Take("Items/Trap");
    EXPECT_TRUE(Find("Obstacles/TrapPoint")->activeSelf());
    EXPECT_EQ(Route(), (std::set<std::string>{"WhenGetTrap/P1", "WhenGetTrap/P2", "WhenGetTrap/P3"}));
    EXPECT_EQ(TaskLines(), Lines({0, 5, 6}));
    EXPECT_EQ(Hint(), std::vector<std::string>{"TrapPoint"});

    ASSERT_TRUE(Use("Obstacles/TrapPoint"));
    EXPECT_TRUE(Find("Triggers/TrapEvent")->activeSelf());
    EXPECT_FALSE(InInventory("Items/Trap"));
    mg::Vector3 d =
        enemy->transform().position() - Find("Points/EnemyPointWhenTrapPlaced")->transform().position();
    EXPECT_LT(std::hypot(d.x, d.z), 0.5f) << "put in the dining room";
    EXPECT_EQ(enemy->CurrentWayPoint(), Find("Points/EnemyPointToMoveWhenTrapPlaced"))
        << "and sent to the trap";
    EXPECT_EQ(Hint(), std::vector<std::string>{"GlassObstacle"});

    // The red key opens the chapel; the Maulgrim's round moves up to it.
    Take("Items/RedKey");
    {
        mg::LogCapture log;  // the extinguisher took the fire's line off already
        ASSERT_TRUE(Use("Doors/ChapelDoor"));
        EXPECT_TRUE(log.Contains("Cant found same text to destroy!"));
    }
    world->Seconds(1.5f);
    EXPECT_TRUE(Opened("Doors/ChapelDoor"));
    EXPECT_EQ(Route(), (std::set<std::string>{"WhenGelleryOpened/P1", "WhenGelleryOpened/P2",
                                              "WhenGelleryOpened/P3"}));

    ASSERT_TRUE(Use("Obstacles/GlassObstacle"));
    EXPECT_EQ(TaskLines(), Lines({0, 5, 6}));
    EXPECT_FALSE(Find("Items/GoldenSymbol")->activeSelf()) << "the Maulgrim has it until it is trapped";
    EnemyEntersTheTrap();
    EXPECT_TRUE(Five()->InTrap());
    EXPECT_TRUE(Find("Items/GoldenSymbol")->activeSelf());
    Take("Items/GoldenSymbol");
    EXPECT_TRUE(Find("Obstacles/WindowFall")->activeSelf());
    // The trap's line stays: only the trap's setting and the glass look at it.
    EXPECT_EQ(TaskLines(), Lines({5, 6, 7}));

    // The balcony's broken rail, used from a step back and looking aside: the player goes up to
    // it, falls into the yard and gets up there.
    auto* cc = player->GetComponent<mg::CharacterController>();
    cc->SetEnabled(false);
    player->transform().SetPosition({24.6f, 3.4f, 9.2f});
    player->transform().SetLocalEulerAngles({0.f, 60.f, 0.f});
    cc->SetEnabled(true);
    world->Frames(1);
    ASSERT_TRUE(Use("Obstacles/WindowFall"));
    EXPECT_TRUE(GameActions::Instance()->PlayerDriven());
    EXPECT_EQ(Hint(), (std::vector<std::string>{"GoldSymbolSightPoint", "SilverSymbolSightPoint"}));
    for (int i = 0; i < 600 && GameActions::Instance()->PlayerDriven(); ++i)
        world->Frames(1);
    EXPECT_FALSE(GameActions::Instance()->PlayerDriven());
    world->Seconds(0.5f);
    EXPECT_LT(player->transform().position().y, 0.5f) << "down in the yard";
    EXPECT_GT(player->transform().position().x, 24.f);

    // The trap lets go after its time, and is off for good.
    world->Seconds(Five()->EnemyInTrapTime());
    EXPECT_FALSE(Five()->InTrap());
    EXPECT_FALSE(Find("Triggers/TrapEvent")->activeSelf());
    enemy->Deactivate();

    mg::Transform& hinge = Find("Doors/MainDoor/Door/Hinge")->transform();
    const mg::Quaternion shut = hinge.localRotation();
    ASSERT_TRUE(Use("Doors/MainDoor/LockPoints/LockPoint0/SilverMainLock"));
    EXPECT_TRUE(Find("Doors/MainDoor/LockPoints/LockPoint0/Particles")
                    ->GetComponent<mg::ParticleSystem>()
                    ->isPlaying());
    EXPECT_EQ(mg::Preferences::GetInt("FearWardCount"), 0) << "one lock does not end the chapter";
    mg::LogCapture end;
    ASSERT_TRUE(Use("Doors/MainDoor/LockPoints/LockPoint1/GoldMainLock"));
    EXPECT_TRUE(Find("Doors/MainDoor/LockPoints/LockPoint1/Particles")
                    ->GetComponent<mg::ParticleSystem>()
                    ->isPlaying());
    EXPECT_EQ(mg::Preferences::GetInt("NormalChapterFiveFearWardsAccrued"), 1);
    EXPECT_EQ(mg::Preferences::GetInt("FearWardCount"), 1);
    world->Seconds(1.9f);
    EXPECT_TRUE(Find("Doors/MainDoor/LockPoints")->activeSelf());
    EXPECT_FALSE(end.Contains("All quests done!"));
    world->Seconds(0.2f);
    // The door swings open; the Maulgrim stands raging in the vestibule; the player is held.
    EXPECT_FALSE(Find("Doors/MainDoor/LockPoints")->activeSelf());
    EXPECT_TRUE(Find("Doors/MainDoor/Door")->GetComponent<mg::Animation>()->isPlaying());
    EXPECT_TRUE(end.Contains("All quests done!"));
    EXPECT_TRUE(GameActions::Instance()->PlayerDriven());
    d = enemy->transform().position() - Find("Points/EnemyEndPoint")->transform().position();
    EXPECT_LT(std::hypot(d.x, d.z), 0.1f);
    world->Seconds(2.7f);
    EXPECT_FALSE(WinShown());
    EXPECT_GT(std::abs(mg::Math::Angle(shut, hinge.localRotation())), 45.f) << "the main door stands open";
    world->Seconds(0.3f);
    EXPECT_TRUE(WinShown());
    for (const auto& line : end.Lines())
        EXPECT_TRUE(line.level != mg::LogLevel::Error && line.level != mg::LogLevel::Warning) << line.message;

    // What a finished game holds.
    for (const char* key : SaveManagementHelper::kChapterKeys)
        EXPECT_FALSE(mg::Preferences::HasKey(key)) << key;
    EXPECT_FALSE(mg::Preferences::HasKey("ShownChaperBtn"));
    EXPECT_EQ(mg::Preferences::GetString("ContinueQuality"), "Normal");
    EXPECT_EQ(mg::Preferences::GetString("ReachedChapterFiveNormal"), "Yes");
    EXPECT_EQ(mg::Preferences::GetString("ReachedChapterFourthNormal"), "Yes");
    EXPECT_EQ(ComplexityController::Complexity(), GameQuality::Normal);
    EXPECT_EQ(mg::Preferences::GetInt("last_opened_chapter"), 5);

    // Chapter Two's end-state at the scene's load names Three the current chapter; chapters
    // Three's and Four's name the next, so this chapter's marks carry its own number.
    const std::vector<std::string> marks = {
        // Chapter Two's end-state, with the step a fresh game has (none).
        "TimeComplete:Difficulty0:Chapter2:Quest", "DifficultyStart:Difficulty0:Chapter2:Quest",
        "DifficultyFinish:Difficulty0:Chapter2:Quest",
        // Init at the scene's load: step "01" timed with the difficulty's name, then step "02".
        "TimeComplete:DifficultyNormal:Chapter4:Quest01", "DifficultyStart:Difficulty0:Chapter4:Quest02",
        // Starting.
        "start:Difficulty0:Chapter4:Quest02", "complete:Difficulty0:Chapter4:Quest02",
        // The kerosene, the statue set, the extinguisher, the trap, the golden symbol, the fall.
        "TimeComplete:Difficulty0:Chapter4:Quest02", "DifficultyStart:Difficulty0:Chapter4:Quest03",
        "complete:Difficulty0:Chapter4:Quest03", "TimeComplete:Difficulty0:Chapter4:Quest03",
        "DifficultyStart:Difficulty0:Chapter4:Quest04", "complete:Difficulty0:Chapter4:Quest04",
        "TimeComplete:Difficulty0:Chapter4:Quest04", "DifficultyStart:Difficulty0:Chapter4:Quest05",
        "complete:Difficulty0:Chapter4:Quest05", "TimeComplete:Difficulty0:Chapter4:Quest05",
        "DifficultyStart:Difficulty0:Chapter4:Quest06", "complete:Difficulty0:Chapter4:Quest06",
        "TimeComplete:Difficulty0:Chapter4:Quest06", "DifficultyStart:Difficulty0:Chapter4:Quest07",
        "complete:Difficulty0:Chapter4:Quest07", "TimeComplete:Difficulty0:Chapter4:Quest07",
        "DifficultyStart:Difficulty0:Chapter4:Quest08", "complete:Difficulty0:Chapter4:Quest08",
        // Both locks.
        "TimeComplete:Difficulty0:Chapter4:Quest08", "DifficultyFinish:Difficulty0:Chapter4:Quest08",
        "complete:Difficulty0:Chapter4:Quest08"};
    EXPECT_EQ(StepMarks(), marks);
    bool success = false;
    for (const auto& e : mg::AnalyticsClient::SentEvents())
        success |= e.eventId == "ActivateEntitySuccess:GameWindow:Involve entity GlassObstacle";
    EXPECT_TRUE(success);
}

// Runs of the last chapter one after another on one profile, as a player replays the game.
TEST_F(ChapterFiveRun, AFinishedGameKeepsItsReachedKeysGivesEachWardOnceAndLeavesTheDifficultyAsUnlocked) {
    struct Case {
        MaulgrimBehaviourEnum mode;
        GameQuality playedAt;
        int wardsAfter;
        GameQuality difficultyAfter;
        const char* continueQualityAfter;
    };
    const Case cases[] = {
        // Nothing unlocked yet: the first finished game unlocks Hard and selects it.
        {MaulgrimBehaviourEnum::Normal, GameQuality::Normal, 1, GameQuality::Hard, "Normal"},
        // The same chapter at the same difficulty gives no second ward; Insane comes unlocked.
        {MaulgrimBehaviourEnum::Normal, GameQuality::Normal, 1, GameQuality::Insane, "Normal"},
        // Another difficulty has its own ward; with everything unlocked the next run is on Normal.
        {MaulgrimBehaviourEnum::Normal, GameQuality::Hard, 2, GameQuality::Normal, "Hard"},
        // Ghost mode writes none of the run's keys and grants nothing.
        {MaulgrimBehaviourEnum::Ghost, GameQuality::Insane, 2, GameQuality::Normal, "Hard"},
    };
    for (const Case& c : cases) {
        const std::string at(mg::EnumName(c.playedAt));
        SCOPED_TRACE(std::string(c.mode == MaulgrimBehaviourEnum::Ghost ? "Ghost " : "") + at);
        ComplexityController::SetComplexity(c.playedAt);
        Start(c.mode);
        ASSERT_EQ(qs->CurrentQuestId(), "ChapterFive");
        PlayToTheMainDoor();
        const bool hardBefore = ComplexityController::HardUnlocked();
        const bool insaneBefore = ComplexityController::InsaneUnlocked();
        SetBothSymbols();
        world->Seconds(5.2f);
        EXPECT_TRUE(WinShown());
        for (const char* key : SaveManagementHelper::kChapterKeys)
            EXPECT_FALSE(mg::Preferences::HasKey(key)) << key;
        EXPECT_FALSE(mg::Preferences::HasKey("ShownChaperBtn"));
        EXPECT_EQ(mg::Preferences::GetString("ContinueQuality"), c.continueQualityAfter);
        EXPECT_EQ(mg::Preferences::GetInt("FearWardCount"), c.wardsAfter);
        const std::string flag = std::string(FearWardsData::Key(ChapterNumber::Five, c.playedAt));
        if (c.mode == MaulgrimBehaviourEnum::Ghost) {
            EXPECT_FALSE(mg::Preferences::HasKey("ReachedChapterFive" + at));
            EXPECT_FALSE(mg::Preferences::HasKey(flag));
            EXPECT_EQ(ComplexityController::HardUnlocked(), hardBefore);
            EXPECT_EQ(ComplexityController::InsaneUnlocked(), insaneBefore);
        } else {
            EXPECT_EQ(mg::Preferences::GetString("ReachedChapterFive" + at), "Yes");
            EXPECT_EQ(mg::Preferences::GetInt(flag), 1);
        }
        EXPECT_EQ(mg::Preferences::GetString("ReachedChapterFiveNormal"), "Yes") << "kept from the first run";
        EXPECT_EQ(ComplexityController::Complexity(), c.difficultyAfter);
        world.reset();
    }
}

// The whole game's profile once the win window is up, from a run that took chapters One to Four
// at Normal (as their ends leave the profile) or from a run in Ghost mode.
TEST_F(ChapterFiveRun, AfterTheWinWindowTheProfileHoldsTheWholeRunsKeysAndOneWardPerChapter) {
    const ChapterNumber chapters[] = {ChapterNumber::One, ChapterNumber::Two, ChapterNumber::Three,
                                      ChapterNumber::Fourth, ChapterNumber::Five};
    const GameQuality qualities[] = {GameQuality::Normal, GameQuality::Hard, GameQuality::Insane};
    for (MaulgrimBehaviourEnum mode : {MaulgrimBehaviourEnum::Normal, MaulgrimBehaviourEnum::Ghost}) {
        const bool ghost = mode == MaulgrimBehaviourEnum::Ghost;
        SCOPED_TRACE(ghost ? "Ghost" : "Normal");
        mg::Preferences::DeleteAll();
        if (!ghost) {
            for (int i = 0; i < 4; ++i) {
                mg::Preferences::SetString(SaveManagementHelper::ReachedKey(chapters[i], GameQuality::Normal),
                                           "Yes");
                mg::Preferences::SetInt(std::string(FearWardsData::Key(chapters[i], GameQuality::Normal)), 1);
            }
            mg::Preferences::SetInt("FearWardCount", 4);
            mg::Preferences::SetString(SaveManagementHelper::kContinueQuality, "Normal");
        }
        ComplexityController::SetComplexity(GameQuality::Normal);
        Start(mode);
        ASSERT_EQ(qs->CurrentQuestId(), "ChapterFive");
        PlayToTheMainDoor();
        SetBothSymbols();
        world->Seconds(5.2f);
        ASSERT_TRUE(WinShown());

        for (const char* key : SaveManagementHelper::kChapterKeys)
            EXPECT_FALSE(mg::Preferences::HasKey(key)) << key;
        EXPECT_FALSE(mg::Preferences::HasKey(SaveManagementHelper::kShownChaperBtn));
        EXPECT_EQ(mg::Preferences::HasKey(SaveManagementHelper::kContinueQuality), !ghost);
        if (!ghost) {
            EXPECT_EQ(mg::Preferences::GetString(SaveManagementHelper::kContinueQuality), "Normal");
        }
        EXPECT_EQ(mg::Preferences::GetInt("FearWardCount"), ghost ? 0 : 5) << "one ward per chapter";
        for (ChapterNumber chapter : chapters)
            for (GameQuality quality : qualities) {
                const std::string reached = SaveManagementHelper::ReachedKey(chapter, quality);
                const std::string flag(FearWardsData::Key(chapter, quality));
                const bool played = !ghost && quality == GameQuality::Normal;
                EXPECT_EQ(mg::Preferences::HasKey(reached), played) << reached;
                EXPECT_EQ(mg::Preferences::HasKey(flag), played) << flag;
                if (played) {
                    EXPECT_EQ(mg::Preferences::GetString(reached), "Yes") << reached;
                    EXPECT_EQ(mg::Preferences::GetInt(flag), 1) << flag;
                }
            }
        world.reset();
    }
}

// The golden symbol waits in the Maulgrim's keeping until it walks into the trap; the trap holds
// it for its time, once. In Ghost mode it walks its way without hunting the player.
TEST_F(ChapterFiveRun, TheMaulgrimWalksIntoTheTrapIsHeldForItsTimeOnceAndGivesUpTheGoldenSymbol) {
    Start(MaulgrimBehaviourEnum::Ghost);
    AsChapterFourLeftIt();
    // The player waits upstairs in the bathroom, out of the Maulgrim's way.
    auto* cc = player->GetComponent<mg::CharacterController>();
    cc->SetEnabled(false);
    player->transform().SetPosition({2.0f, 3.4f, 2.5f});
    cc->SetEnabled(true);
    {
        mg::LogCapture log;  // taken before the extinguisher, the trap finds its line not there yet
        Take("Items/Trap");
    }
    ASSERT_TRUE(Use("Obstacles/TrapPoint"));
    EXPECT_FALSE(Find("Items/GoldenSymbol")->activeSelf());
    for (int i = 0; i < 60 * 30 && !Five()->InTrap(); ++i)
        world->Frames(1);
    ASSERT_TRUE(Five()->InTrap()) << "it never reached the trap";
    const float caught = mg::Time::time();
    EXPECT_TRUE(Find("Items/GoldenSymbol")->activeSelf());
    world->Seconds(1.f);  // the step it was taking when the jaws shut
    const mg::Vector3 held = enemy->transform().position();
    const mg::Vector3 trap = Find("Triggers/TrapEvent")->transform().position();
    EXPECT_LT(std::hypot(held.x - trap.x, held.z - trap.z), 1.2f);

    // A second entry while it is held changes nothing: the first hold's time still counts.
    world->Seconds(2.f);
    qs->OnEventTriggerEnter(Find("Triggers/TrapEvent")->GetComponent<EventTrigger>());
    world->Seconds(Five()->EnemyInTrapTime() - (mg::Time::time() - caught) - 0.1f);
    EXPECT_TRUE(Five()->InTrap());
    const mg::Vector3 still = enemy->transform().position();
    EXPECT_LT(std::hypot(still.x - held.x, still.z - held.z), 0.05f) << "held where it stepped in";
    world->Seconds(0.2f);
    EXPECT_FALSE(Five()->InTrap());
    EXPECT_FALSE(Find("Triggers/TrapEvent")->activeSelf());

    // Walked over the spot again it goes free: the trap has sprung.
    enemy->MoveToPoint(Find("Points/EnemyPointToMoveWhenTrapPlaced")->transform());
    for (int i = 0; i < 60 * 15; ++i) {
        world->Frames(1);
        ASSERT_FALSE(Five()->InTrap());
    }
    EXPECT_TRUE(Find("Items/GoldenSymbol")->activeSelf());
}

TEST_F(ChapterFiveRun, EitherMainLockMayComeFirstAndTheEndRunsOnceOnTheSecond) {
    const char* silver = "Doors/MainDoor/LockPoints/LockPoint0/SilverMainLock";
    const char* gold = "Doors/MainDoor/LockPoints/LockPoint1/GoldMainLock";
    struct Case {
        const char* first;
        const char* second;
    };
    for (const Case& c : {Case{silver, gold}, Case{gold, silver}}) {
        SCOPED_TRACE(c.first);
        mg::Preferences::DeleteAll();
        Start();
        PlayToTheMainDoor();
        mg::LogCapture log;
        ASSERT_TRUE(Use(c.first));
        world->Seconds(3.f);
        EXPECT_EQ(mg::Preferences::GetInt("FearWardCount"), 0);
        EXPECT_TRUE(Find("Doors/MainDoor/LockPoints")->activeSelf());
        EXPECT_FALSE(Find("Doors/MainDoor/Door")->GetComponent<mg::Animation>()->isPlaying());
        ASSERT_TRUE(Use(c.second));
        world->Seconds(5.2f);
        EXPECT_TRUE(WinShown());
        EXPECT_EQ(log.Count("All quests done!"), 1);
        EXPECT_EQ(mg::Preferences::GetInt("FearWardCount"), 1);
        const auto marks = StepMarks();
        // No fall from the balcony in this run: the end comes in step "07". Counted from the
        // chapter's start, since chapter Two's end-state at the load reuses the last step's id.
        const auto started = std::find_if(marks.begin(), marks.end(),
                                          [](const std::string& m) { return m.rfind("start:", 0) == 0; });
        EXPECT_EQ(std::count(started, marks.end(), "DifficultyFinish:Difficulty0:Chapter4:Quest07"), 1);
        world.reset();
    }
}

// The last task line waits for both the broken glass and the golden symbol, in either order.
TEST_F(ChapterFiveRun, TheMainDoorsLineComesWithTheSecondOfTheGlassAndTheGoldenSymbol) {
    for (bool glassFirst : {true, false}) {
        SCOPED_TRACE(glassFirst ? "glass first" : "symbol first");
        mg::Preferences::DeleteAll();
        Start();
        PlayToTheTrap();
        EnemyEntersTheTrap();
        const std::string last = kLines[7];
        auto has = [&](const std::string& line) {
            const auto lines = TaskLines();
            return std::count(lines.begin(), lines.end(), line);
        };
        if (glassFirst) {
            ASSERT_TRUE(Use("Obstacles/GlassObstacle"));
            EXPECT_EQ(has(last), 0);
            Take("Items/GoldenSymbol");
            // The symbol's own check adds the line; only the trap's and the glass's take line 6.
            EXPECT_EQ(has(last), 1);
            EXPECT_EQ(has(kLines[6]), 1);
        } else {
            Take("Items/GoldenSymbol");
            EXPECT_EQ(has(last), 0);
            ASSERT_TRUE(Use("Obstacles/GlassObstacle"));
            EXPECT_EQ(has(last), 1);
            EXPECT_EQ(has(kLines[6]), 0);
        }
        world.reset();
    }
}

// A lamp burning when the chapter begins goes out, and stays dark until the kerosene is found.
TEST_F(ChapterFiveRun, ALampLitAsTheChapterBeginsGoesOutAndWaitsForTheKerosene) {
    Start();
    AsChapterFourLeftIt();
    // Chapter Four hands over a lamp with fuel, burning.
    player->LampGassState(false, nullptr);
    player->SwitchLampState();
    ASSERT_TRUE(player->LampActivated());
    {
        mg::LogCapture log;  // its task lines are on the list already
        Five()->Starting();
    }
    EXPECT_FALSE(player->LampActivated());
    player->SwitchLampState();
    EXPECT_FALSE(player->LampActivated()) << "dry";
    Take("Items/BottleKerosene");
    player->SwitchLampState();
    EXPECT_TRUE(player->LampActivated());
}

TEST_F(ChapterFiveRun, ARussianProfileReadsTheTitleAndTheLinesInRussian) {
    mg::Preferences::SetString("EnglishLocalization", "No");
    Start();
    world->Seconds(3.2f);  // the title comes three seconds after the last chapter started at load
    auto* screen = world->engine().FindFirst<GameScreenUIController>();
    ASSERT_TRUE(screen && screen->MassageText());
    EXPECT_EQ(screen->MassageText()->text, "Глава пятая. Главная дверь");
    EXPECT_EQ(TaskLines(), (std::vector<std::string>{"Открыть главную дверь: найти, чем открыть оба её замка",
                                                     "Найти топливо для лампы",
                                                     "Поставить статуэтку на постамент в прихожей"}));
}

// Chapter Five's objects wait, out of reach, while an earlier chapter plays.
TEST_F(ChapterFiveRun, WhileAnEarlierChapterPlaysTheChaptersObjectsAreHiddenAndLocked) {
    Start(MaulgrimBehaviourEnum::Normal, ChapterNumber::One);
    ASSERT_EQ(qs->CurrentQuestId(), "ChapterOne");
    for (const char* hidden :
         {"Items/BottleKerosene", "Items/Statue", "Items/KeyCard3", "Items/FireExtinguisher", "Items/Hammer",
          "Items/Trap", "Items/GoldenSymbol", "Obstacles/Fire", "Obstacles/TrapPoint", "Obstacles/WindowFall",
          "Triggers/TrapEvent"})
        EXPECT_FALSE(Find(hidden)->activeSelf()) << hidden;
    EXPECT_TRUE(Find("Doors/ChapelDoor")->GetComponent<InvolveDoor>()->Jamed());
    EXPECT_FALSE(Find("Doors/StoreroomDoor")->GetComponent<InvolveDoor>()->Jamed()) << "chapter One's door";
    for (const char* locked : {"Obstacles/StatueLock", "Obstacles/GlassObstacle", "Doors/BalconyDoor"})
        EXPECT_FALSE(Use(locked)) << locked;
    player->FindLamp();
    player->SwitchLampState();
    EXPECT_TRUE(player->LampActivated()) << "the lamp is dry only in the last chapter";
}

// The run killed at the two moments of the end that write: while the chapter's ward is being
// granted, and right after chapter Five's done mark. Restarted, each reaches the win window with
// the profile of a finished game and one ward for the chapter.
TEST_F(ChapterFiveRun, ARunKilledAtTheEndStillReachesTheWinWindowWithTheProfileOfAFinishedGame) {
    mgtest::TempDir folder;
    for (bool atTheMark : {false, true}) {
        SCOPED_TRACE(atTheMark ? "killed after the done mark" : "killed while the ward is granted");
        const auto file = folder.Path() / (atTheMark ? "mark.db" : "ward.db");
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            auto store = mg::PreferencesStore::Open(file);
            mg::Preferences::SetCurrent(store.get());
            ComplexityController::SetComplexity(GameQuality::Normal);
            ComplexityController::UnlockAllComplexity();
            Start();
            PlayToTheMainDoor();
            mg::Subscription ward;
            int sink = -1;
            if (atTheMark)
                sink = mg::Log::AddSink([](const mg::LogLine& line) {
                    // Logged between the chapter's mark and the end-of-game clean-up.
                    if (line.message == "All quests done!") kill(getpid(), SIGKILL);
                });
            else
                ward = mg::AnalyticsClient::OnEventSent().Subscribe([](const mg::AnalyticsEvent& e) {
                    // Sent between the ward and its flag.
                    if (e.kind == mg::AnalyticsEvent::Kind::Resource) kill(getpid(), SIGKILL);
                });
            SetBothSymbols();
            world->Seconds(6.f);
            (void)sink;
            _exit(3);
        }
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the first run was to be killed";

        auto store = mg::PreferencesStore::Open(file);
        mg::Preferences::SetCurrent(store.get());
        if (atTheMark) {
            ASSERT_EQ(mg::Preferences::GetString("ChapterFive"), "Done");
        } else {
            ASSERT_EQ(mg::Preferences::GetInt("FearWardCount"), 1);
            ASSERT_FALSE(mg::Preferences::HasKey("NormalChapterFiveFearWardsAccrued")) << "killed in between";
        }
        {
            mg::LogCapture log;
            Start();
            world->Frames(2);
            EXPECT_TRUE(log.Contains(atTheMark ? "Every chapter is marked done"
                                               : "finished the chapter reward a closed run left under way"));
            if (!atTheMark) {
                // The chapter is played again to its end; its ward was given already.
                ASSERT_EQ(qs->CurrentQuestId(), "ChapterFive");
                EXPECT_EQ(mg::Preferences::GetInt("NormalChapterFiveFearWardsAccrued"), 1);
                PlayToTheMainDoor();
                SetBothSymbols();
                world->Seconds(5.2f);
            }
        }
        EXPECT_TRUE(WinShown());
        for (const char* key : SaveManagementHelper::kChapterKeys)
            EXPECT_FALSE(mg::Preferences::HasKey(key)) << key;
        EXPECT_FALSE(mg::Preferences::HasKey("ShownChaperBtn"));
        EXPECT_EQ(mg::Preferences::GetString("ContinueQuality"), "Normal");
        EXPECT_EQ(mg::Preferences::GetString("ReachedChapterFiveNormal"), "Yes");
        EXPECT_EQ(mg::Preferences::GetInt("FearWardCount"), 1);
        EXPECT_EQ(mg::Preferences::GetInt("NormalChapterFiveFearWardsAccrued"), 1);
        EXPECT_FALSE(mg::Preferences::HasKey(FearWardsData::kGrantUnderWay));
        EXPECT_EQ(ComplexityController::Complexity(), GameQuality::Normal);
        world.reset();
        mg::Preferences::SetCurrent(nullptr);
    }
}

// Each thing the chapter has the player use is aimed at as itself from where a player stands,
// within the hand's reach (2.1 m on every difficulty).
TEST_F(ChapterFiveRun, TheChaptersObjectsAreAimedAtAsThemselves) {
    Start();
    enemy->Deactivate();
    AsChapterFourLeftIt();
    struct Case {
        const char* target;
        mg::Vector3 feet, at;
    };
    auto* cc = player->GetComponent<mg::CharacterController>();
    mg::Transform& camera = Find("Player/Camera")->transform();
    auto aimAt = [&](const Case& c) {
        cc->SetEnabled(false);
        player->transform().SetPosition(c.feet);
        const mg::Vector3 d = c.at - (c.feet + mg::Vector3(0.f, camera.localPosition().y, 0.f));
        const float pitch = -glm::degrees(std::atan2(d.y, std::hypot(d.x, d.z)));
        // No further than the free look tilts.
        EXPECT_LE(std::abs(pitch), 35.f) << c.target;
        player->transform().SetLocalEulerAngles({0.f, glm::degrees(std::atan2(d.x, d.z)), 0.f});
        camera.SetLocalEulerAngles({pitch, 0.f, 0.f});
        cc->SetEnabled(true);
        world->Frames(2);
        auto* aimed = player->Interaction()->GetInvolveComponent();
        EXPECT_TRUE(aimed && &aimed->gameObject() == Find(c.target))
            << c.target << ": aimed at " << (aimed ? aimed->gameObject().name() : "nothing");
    };
    {
        mg::LogCapture log;
        Take("Items/Trap");  // shows the chalk mark
    }
    // The chalk mark on the floor, looked down at from the vestibule's side of the hall.
    aimAt({"Obstacles/TrapPoint", {11.6f, 0.f, 5.0f}, {10.4f, 0.45f, 6.2f}});
    {
        mg::LogCapture log;
        ASSERT_TRUE(Use("Obstacles/TrapPoint"));
        EnemyEntersTheTrap();
        Take("Items/GoldenSymbol");  // shows the balcony's window
    }
    const Case cases[] = {
        {"Obstacles/Fire", {21.6f, 3.4f, 7.4f}, {20.6f, 4.0f, 6.2f}},
        {"Obstacles/StatueLock", {14.0f, 0.f, 2.4f}, {15.4f, 0.9f, 3.4f}},
        {"Obstacles/GlassObstacle", {13.6f, 3.4f, 2.0f}, {15.2f, 4.6f, 2.0f}},
        {"Obstacles/WindowFall", {25.2f, 3.4f, 8.5f}, {26.3f, 4.4f, 8.5f}},
    };
    for (const Case& c : cases)
        aimAt(c);
}

}  // namespace
