#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "Analytics/AnalyticHelperService.h"
#include "Core/ComplexityController.h"
#include "Core/EnemyBehaviourController.h"
#include "Enemy/EnemyController.h"
#include "Platform/AnalyticsClient/AnalyticsClient.h"
#include "Platform/Audio/AudioClip.h"
#include "Platform/Audio/AudioSource.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Time.h"
#include "Platform/Core/Transform.h"
#include "Platform/Navigation/NavMeshHit.h"
#include "Platform/Navigation/NavMeshPath.h"
#include "Platform/Navigation/Navigation.h"
#include "Platform/Physics/CharacterController.h"
#include "Platform/Preferences/Preferences.h"
#include "Platform/UI/Text.h"
#include "Platform/UI/UISystem.h"
#include "Player/EventTrigger.h"
#include "Player/PlayerAudioController.h"
#include "Player/PlayerController.h"
#include "Player/PlayerFear.h"
#include "Player/PlayerInteraction.h"
#include "QuestSystems/ChapterFourth.h"
#include "QuestSystems/GameActions.h"
#include "QuestSystems/QuestSystem.h"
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
#include "World/InvolveLock.h"
#include "World/PickUpComponent.h"

namespace {

const std::vector<std::string> kLines = {
    "Find the silver symbol for the main door", "Find the oil lamp upstairs",
    "Find the workshop's key in the attic",     "Cut the switchboard's wires in the studio",
    "Find a bucket and wire nippers",           "Bail the acid out of the boiler room's vat",
    "Open the pantry door with the silver key", "Open the studio upstairs with the code key",
    "Break open the crates in the pantry",      "The safe is held by the current: cut the power",
    "Take the silver symbol from the safe",     "Go down to the door with the writing in the hall",
};

// The shipped game scene with chapters One to Three done, as the chapter window leaves the store
// for a start at chapter Four, played as a player does it through the context button's calls.
class ChapterFourthRun : public ::testing::Test {
protected:
    void SetUp() override {
        ComplexityController::SetComplexity(GameQuality::Normal);
        AnalyticHelperService::ResetForTests();
    }
    void TearDown() override { mg::AnalyticsClient::ClearSentEvents(); }

    void Start(ChapterNumber at = ChapterNumber::Fourth,
               MaulgrimBehaviourEnum mode = MaulgrimBehaviourEnum::Normal) {
        mg::AnalyticsClient::ClearSentEvents();
        world = std::make_unique<mgtest::TestWorld>();
        // As the chapter window leaves the store for a start at `at` (the profile lives with the world).
        SaveManagementHelper::ClearSave();
        SaveManagementHelper::SetProgress(at);
        world->engine().CreateGameObject("PlayMode")->AddComponent<EnemyBehaviourController>()->CurrentState =
            mode;
        ASSERT_NE(world->LoadNamed("SC_Game"), nullptr) << world->engine().failure();
        world->Frames(2);
        mg::Time::SetTimeScale(1.f);
        while (GameActions::Instance() && GameActions::Instance()->PlayerDriven() && mg::Time::time() < 20.f)
            world->Frames(1);
        qs = QuestSystem::Instance();
        player = PlayerController::Instance();
        ASSERT_NE(qs, nullptr);
        ASSERT_NE(player, nullptr);
        // The Maulgrim stands aside: these runs are about the chapter, not the chase.
        if (auto* enemy = EnemyController::Instance()) enemy->Deactivate();
        if (!ChapterThreeInTheBuilding() && at == ChapterNumber::Fourth) {
            // Chapter Three's end hands the crowbar on; until it stands in this building, so does the test.
            auto* crowbar = Find("Items/Crowbar")->GetComponent<PickUpComponent>();
            player->AddFound(crowbar->SharedItem());
        }
        if (at == ChapterNumber::Fourth && InInventory("Items/Crowbar"))
            carried.push_back(Find("Items/Crowbar")->GetComponent<PickUpComponent>()->SharedItem());
    }

    bool ChapterThreeInTheBuilding() {
        mg::GameObject* three = Find("Quests/ChapterThree");
        return three && !three->components().empty();
    }
    mg::GameObject* Find(const std::string& path) { return world->Find(path); }
    ChapterFourth* Four() { return Find("Quests/ChapterFourth")->GetComponent<ChapterFourth>(); }
    InvolveDoor* Door(const std::string& path) { return Find(path)->GetComponent<InvolveDoor>(); }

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
    using Names = std::vector<std::string>;

    void Take(const std::string& path) {
        auto* pickUp = Find(path)->GetComponent<PickUpComponent>();
        ASSERT_TRUE(pickUp->gameObject().activeInHierarchy()) << path << " is not in the world";
        pickUp->Up();
        carried.push_back(pickUp->SharedItem());
        player->Interaction()->AddFoundItem(pickUp->SharedItem());
        player->PickUp(pickUp);
        world->Seconds(0.5f);  // the pick-up leaves the world
    }
    bool Use(InvolveComponent* involve) {
        for (auto& item : carried)
            if (involve->GetInvolvePermission(*item)) break;
        if (!involve->HaveInvolvePermission()) return false;
        if (auto* door = dynamic_cast<InvolveDoor*>(involve); door && door->Jamed()) return false;
        involve->Involve(true, [] {});
        player->Involve(involve);
        world->Frames(1);
        return true;
    }
    bool Use(const std::string& path) { return Use(Find(path)->GetComponentInParent<InvolveComponent>()); }
    bool InInventory(const std::string& path) {
        return world->engine().FindFirst<InventoryUIController>()->HasItemInInventory(
            Find(path)->GetComponent<PickUpComponent>()->GetItem());
    }
    /// Puts the player's feet at `path`'s place and lets the physics see them there.
    void StandAt(const std::string& path) {
        auto* cc = player->GetComponent<mg::CharacterController>();
        cc->SetEnabled(false);
        mg::Vector3 at = Find(path)->transform().position();
        at.y = 0.f;
        player->transform().SetPosition(at);
        cc->SetEnabled(true);
        world->Frames(3);
    }
    void Enter(const std::string& path) {
        player->EventTriggerEnter(Find(path)->GetComponent<EventTrigger>());
        world->Frames(1);
    }
    /// The names of what the inventory strip shows.
    std::vector<std::string> Carried() {
        std::vector<std::string> out;
        for (auto* item : world->engine().FindFirst<InventoryUIController>()->Items())
            out.push_back(item->GetItem().Name());
        return out;
    }
    bool LampButtonShown() {
        mg::GameObject* lamp = Find("PlayScreen/Screen/Play/Lamp");
        return lamp && lamp->activeInHierarchy();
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

    /// The chapter in its laid-out order up to the silver symbol in hand.
    void PlayToTheSymbol() {
        // Line 6 goes twice (the pantry door, the code key); the nippers were used up on the board
        // before the chapter lets them go; a lamp found again speaks to no tutorial.
        mg::LogCapture log;
        Take("Items/Lamp");
        Take("Items/SledgehammerKey");
        ASSERT_TRUE(Use("Doors/WorkshopDoor"));
        Take("Items/Bucket");
        Take("Items/Nippers");
        ASSERT_TRUE(Use("Obstacles/WaterAcid"));
        Take("Items/SilverKey");
        ASSERT_TRUE(Use("Doors/PantryDoor"));
        ASSERT_TRUE(Use("Obstacles/CowbarObstacleFour"));
        Take("Items/CodeKey2");
        ASSERT_TRUE(Use("Doors/StudioDoor"));
        ASSERT_TRUE(Use("Obstacles/ElectricSwitchboard"));
        world->Seconds(1.5f);  // the safe swings open
        Take("Items/SilverSymbol");
    }

    mgtest::MemoryPreferences prefs;
    std::vector<std::shared_ptr<const Item>> carried;
    std::unique_ptr<mgtest::TestWorld> world;
    QuestSystem* qs = nullptr;
    PlayerController* player = nullptr;
};

TEST_F(ChapterFourthRun, APlayerTakesTheChapterFromTheLampToTheScrawledDoorAndItIsSaved) {
    Start();
    ASSERT_EQ(qs->CurrentQuestId(), "ChapterFourth");
    // The menu's continue reads this: a loaded run at Four must not send the player back to Three.
    EXPECT_EQ(mg::Preferences::GetInt("last_opened_chapter"), 4);
    EXPECT_EQ(TaskLines(), Lines({0, 1})) << "no standing line from chapter Four on";
    EXPECT_EQ(Hint(), Names{"Lamp"});
    EXPECT_FALSE(LampButtonShown()) << "no lamp yet";
    EXPECT_FALSE(Find("Items/Crowbar")->activeSelf())
        << "the crowbar is in the player's things, not on the floor";
    EXPECT_TRUE(Find("Items/MainDoorLockFour")->activeSelf()) << "the main door's lock part is laid out";
    EXPECT_FALSE(Find("Doors/DiningDoor/Hinge/Leaf/Inscription")->activeSelf());
    EXPECT_FALSE(Door("Doors/BackDoor")->Jamed()) << "jammed for the earlier chapters, freed now";
    EXPECT_TRUE(Door("Doors/SafeBox")->Jamed());
    EXPECT_FALSE(Find("Triggers/LockedDoorTrigger")->activeSelf());
    EXPECT_TRUE(Find("Triggers/SafeboxTrigger")->activeSelf());

    // The lamp, and the lamp button with it.
    {
        mg::LogCapture log;  // the tutorial's lamp lesson may be behind this profile
        Take("Items/Lamp");
    }
    EXPECT_TRUE(player->LampFound());
    EXPECT_TRUE(LampButtonShown());
    EXPECT_FALSE(InInventory("Items/Lamp")) << "a lamp is held, not carried in the things";
    EXPECT_EQ(TaskLines(), Lines({0, 2}));
    EXPECT_EQ(Hint(), Names{"SledgehammerKey"});

    EXPECT_FALSE(Use("Doors/WorkshopDoor")) << "locked to its key";
    Take("Items/SledgehammerKey");
    EXPECT_EQ(TaskLines(), Lines({0, 4}));
    EXPECT_EQ(Hint(), Names{"Bucket"});
    ASSERT_TRUE(Use("Doors/WorkshopDoor"));
    EXPECT_TRUE(Door("Doors/WorkshopDoor")->IsOpened());

    Take("Items/Bucket");
    EXPECT_EQ(Hint(), Names{"Nippers"});
    EXPECT_EQ(TaskLines(), Lines({0, 4}));
    Take("Items/Nippers");
    EXPECT_EQ(TaskLines(), Lines({0, 5}));
    EXPECT_EQ(Hint(), Names{"SilverKey"});

    ASSERT_TRUE(Use("Obstacles/WaterAcid"));
    EXPECT_EQ(TaskLines(), Lines({0}));
    Take("Items/SilverKey");
    EXPECT_EQ(TaskLines(), Lines({0, 6}));
    EXPECT_EQ(Hint(), Names{"CodeKey2"});
    ASSERT_TRUE(Use("Doors/PantryDoor"));
    EXPECT_EQ(TaskLines(), Lines({0}));
    EXPECT_EQ(Hint(), Names{"CodeKey2"});

    // The crowbar kept from chapter Three breaks the pantry's crates.
    EXPECT_TRUE(InInventory("Items/Crowbar"));
    ASSERT_TRUE(Use("Obstacles/CowbarObstacleFour"));
    {
        mg::LogCapture log;  // line 6 went with the pantry door already
        Take("Items/CodeKey2");
        EXPECT_TRUE(log.Contains("Cant found same text to destroy!"));
    }
    EXPECT_EQ(TaskLines(), Lines({0, 7}));
    EXPECT_EQ(Hint(), Names{"StudioDoor"}) << "the nippers are long taken";
    ASSERT_TRUE(Use("Doors/StudioDoor"));
    EXPECT_EQ(TaskLines(), Lines({0, 3}));
    EXPECT_EQ(Hint(), Names{"ElectricSwitchboard"});

    // The safe will not give: the current holds it.
    EXPECT_FALSE(Use("Doors/SafeBox"));
    Enter("Triggers/SafeboxTrigger");
    EXPECT_EQ(TaskLines(), Lines({0, 3, 9}));

    {
        mg::LogCapture log;  // using the nippers took them already; the chapter's removal finds none
        ASSERT_TRUE(Use("Obstacles/ElectricSwitchboard"));
    }
    EXPECT_FALSE(InInventory("Items/Nippers"));
    EXPECT_TRUE(Find("Doors/DiningDoor/Hinge/Leaf/Inscription")->activeSelf());
    EXPECT_FALSE(Door("Doors/SafeBox")->Jamed());
    EXPECT_TRUE(Door("Doors/SafeBox")->IsOpened());
    EXPECT_TRUE(Door("Doors/DiningDoor")->Jamed());
    EXPECT_FALSE(Door("Doors/DiningDoor")->IsOpened());
    EXPECT_EQ(TaskLines(), Lines({0, 9, 10}));
    EXPECT_EQ(Hint(), Names{"SilverSymbol"});
    world->Seconds(1.5f);

    EXPECT_FALSE(Find("Triggers/LockedDoorTrigger")->activeSelf());
    Take("Items/SilverSymbol");
    EXPECT_TRUE(InInventory("Items/SilverSymbol"));
    EXPECT_TRUE(Find("Triggers/LockedDoorTrigger")->activeSelf());
    EXPECT_EQ(TaskLines(), Lines({0, 9, 11}));
    EXPECT_EQ(Hint(), Names{"Inscription"});

    // Into the trigger by the scrawled door: the chapter ends on the spot.
    mg::LogCapture end;
    Enter("Triggers/LockedDoorTrigger");
    EXPECT_EQ(mg::Preferences::GetString("ChapterFourth"), "Done");
    EXPECT_EQ(mg::Preferences::GetString("ContinueQuality"), "Normal");
    EXPECT_EQ(mg::Preferences::GetString("ReachedChapterFourthNormal"), "Yes");
    EXPECT_EQ(mg::Preferences::GetInt("NormalChapterFourthFearWardsAccrued"), 1);
    EXPECT_EQ(mg::Preferences::GetInt("FearWardCount"), 1);
    EXPECT_EQ(mg::Preferences::GetInt("last_opened_chapter"), 5);
    EXPECT_EQ(TaskLines(), (Names{"Open the main door: find what opens its two locks",
                                  "Find fuel for the lamp", "Set the statue on the plinth in the vestibule"}))
        << "no standing line after chapter Four, only chapter Five's first lines";
    world->Frames(2);
    EXPECT_EQ(Find("Triggers/LockedDoorTrigger"), nullptr);
    EXPECT_EQ(Find("Triggers/SafeboxTrigger"), nullptr);
    // The silver symbol stays in hand for the main door.
    EXPECT_TRUE(InInventory("Items/SilverSymbol"));
    for (const auto& line : end.Lines())
        EXPECT_TRUE(line.level != mg::LogLevel::Error) << line.message;

    // Chapter Two's end-state at the scene's load names Three the current chapter and chapter
    // Three's names Four; chapter Five's Init, prepared at the same load, begins step "02".
    const std::vector<std::string> marks = {
        // Chapter Two's end-state, with the step a fresh game has (none).
        "TimeComplete:Difficulty0:Chapter2:Quest", "DifficultyStart:Difficulty0:Chapter2:Quest",
        "DifficultyFinish:Difficulty0:Chapter2:Quest",
        // Init names the difficulty; then chapter Five's Init; then Starting's level start.
        "TimeComplete:DifficultyNormal:Chapter3:Quest", "TimeComplete:DifficultyNormal:Chapter3:Quest01",
        "DifficultyStart:Difficulty0:Chapter3:Quest02", "start:Difficulty0:Chapter3:Quest02",
        // The lamp, the sledgehammer key, its door.
        "TimeComplete:Difficulty0:Chapter3:Quest02", "DifficultyStart:Difficulty0:Chapter3:Quest03",
        "complete:Difficulty0:Chapter3:Quest03", "TimeComplete:Difficulty0:Chapter3:Quest03",
        "DifficultyStart:Difficulty0:Chapter3:Quest04", "complete:Difficulty0:Chapter3:Quest04",
        "TimeComplete:Difficulty0:Chapter3:Quest04", "DifficultyStart:Difficulty0:Chapter3:Quest05",
        "complete:Difficulty0:Chapter3:Quest05",
        // The acid vat bailed.
        "TimeComplete:Difficulty0:Chapter3:Quest05", "DifficultyStart:Difficulty0:Chapter3:Quest06",
        // The silver key, its door.
        "TimeComplete:Difficulty0:Chapter3:Quest06", "DifficultyStart:Difficulty0:Chapter3:Quest07",
        "complete:Difficulty0:Chapter3:Quest07", "TimeComplete:Difficulty0:Chapter3:Quest07",
        "DifficultyStart:Difficulty0:Chapter3:Quest08", "complete:Difficulty0:Chapter3:Quest08",
        // The wires cut (there is no step nine), the symbol taken.
        "TimeComplete:Difficulty0:Chapter3:Quest08", "DifficultyStart:Difficulty0:Chapter3:Quest10",
        "complete:Difficulty0:Chapter3:Quest10", "TimeComplete:Difficulty0:Chapter3:Quest10",
        "DifficultyStart:Difficulty0:Chapter3:Quest11", "complete:Difficulty0:Chapter3:Quest11",
        // The end, told with the chapter already moved on to Five.
        "TimeComplete:Difficulty0:Chapter4:Quest11", "DifficultyFinish:Difficulty0:Chapter4:Quest11",
        "complete:Difficulty0:Chapter4:Quest11",
        // Chapter Five starts on the step this chapter ended with.
        "start:Difficulty0:Chapter4:Quest11", "complete:Difficulty0:Chapter4:Quest11"};
    EXPECT_EQ(StepMarks(), marks);
    int pantry = 0, others = 0;
    for (const auto& e : mg::AnalyticsClient::SentEvents()) {
        pantry += e.eventId == "ActivateEntitySuccess:GameWindow:Involve entity PantryDoor";
        others += e.eventId.rfind("ActivateEntitySuccess:", 0) == 0;
    }
    EXPECT_EQ(pantry, 1);
    EXPECT_EQ(others, 1) << "only the silver door reports its use";
}

TEST_F(ChapterFourthRun, TheBucketAndTheNippersComeInEitherOrder) {
    for (bool bucketFirst : {true, false}) {
        SCOPED_TRACE(bucketFirst ? "bucket first" : "nippers first");
        carried.clear();
        Start();
        {
            mg::LogCapture log;  // the lamp lesson was had on the first run
            Take("Items/Lamp");
        }
        Take("Items/SledgehammerKey");
        const std::string first = bucketFirst ? "Bucket" : "Nippers";
        const std::string second = bucketFirst ? "Nippers" : "Bucket";
        Take("Items/" + first);
        EXPECT_EQ(Hint(), Names{second});
        EXPECT_EQ(TaskLines(), Lines({0, 4}));
        Take("Items/" + second);
        EXPECT_EQ(Hint(), Names{"SilverKey"});
        EXPECT_EQ(TaskLines(), Lines({0, 5}));
        world.reset();
    }
}

TEST_F(ChapterFourthRun, TheSafeTriggerAsksOnceWhileTheSafeIsJammedAndNotAfter) {
    Start();
    {
        mg::LogCapture log;  // the task list refuses the repeats
        for (int i = 0; i < 3; ++i) {
            Enter("Triggers/SafeboxTrigger");
            player->EventTriggerExit(Find("Triggers/SafeboxTrigger")->GetComponent<EventTrigger>());
        }
    }
    EXPECT_EQ(TaskLines(), Lines({0, 1, 9}));

    // Cut the wires out of order (the nippers straight to the board): the safe is free, and the
    // trigger has nothing more to say.
    {
        mg::LogCapture log;
        Take("Items/Nippers");
        ASSERT_TRUE(Use("Obstacles/ElectricSwitchboard"));
    }
    const auto before = TaskLines();
    Enter("Triggers/SafeboxTrigger");
    EXPECT_EQ(TaskLines(), before);
    EXPECT_FALSE(Door("Doors/SafeBox")->Jamed());
}

TEST_F(ChapterFourthRun, TheEndTriggerSleepsUntilTheSymbolIsTakenThenEndsTheChapterAtOnce) {
    Start();
    // Walked into before the symbol: the volume is off and notices nobody.
    EXPECT_FALSE(Find("Triggers/LockedDoorTrigger")->activeSelf());
    StandAt("Triggers/LockedDoorTrigger");
    world->Seconds(0.5f);
    EXPECT_EQ(qs->CurrentQuestId(), "ChapterFourth");
    EXPECT_FALSE(mg::Preferences::HasKey("ChapterFourth"));
    StandAt("Points/PlayerMainHolePoint");
    PlayToTheSymbol();
    ASSERT_TRUE(Find("Triggers/LockedDoorTrigger")->activeSelf());
    // Walked into once the symbol is in hand: the chapter is done on that very physics step.
    StandAt("Triggers/LockedDoorTrigger");
    EXPECT_EQ(mg::Preferences::GetString("ChapterFourth"), "Done");
    EXPECT_NE(qs->CurrentQuestId(), "ChapterFourth");
}

TEST_F(ChapterFourthRun, InGhostModeTheEndGivesNoWardSavesNothingAndNamesChapterFive) {
    Start(ChapterNumber::Fourth, MaulgrimBehaviourEnum::Ghost);
    PlayToTheSymbol();
    Enter("Triggers/LockedDoorTrigger");
    EXPECT_FALSE(mg::Preferences::HasKey("NormalChapterFourthFearWardsAccrued"));
    EXPECT_EQ(mg::Preferences::GetInt("FearWardCount"), 0);
    EXPECT_FALSE(mg::Preferences::HasKey("ChapterFourth"));
    EXPECT_FALSE(mg::Preferences::HasKey("ReachedChapterFourthNormal"));
    EXPECT_EQ(mg::Preferences::GetInt("last_opened_chapter"), 5);
    const std::vector<std::string> marks = StepMarks();
    // After chapter Two's end-state and the Inits of this chapter and chapter Five.
    const auto start = std::find(marks.begin(), marks.end(), "start:Difficulty0:Chapter3:Quest02");
    ASSERT_NE(start, marks.end()) << "the level start keeps its difficulty form";
    EXPECT_EQ(start - marks.begin(), 6);
    ASSERT_GE(marks.end() - start, 4);
    EXPECT_EQ(start[3], "complete:Difficulty_GhostModeLevel:Chapter3:Quest03");
    // The end names chapter Five; chapter Five's own start follows it.
    EXPECT_EQ(
        std::count(marks.begin(), marks.end(), "complete:Difficulty_GhostModeLevel:ChapterFive:Quest11"), 1);
    EXPECT_EQ(marks.back(), "complete:Difficulty_GhostModeLevel:Chapter4:Quest11");
}

TEST_F(ChapterFourthRun, OnHardAfterNormalTheChapterGivesItsOwnWardOnceAndMarksTheDifficultyByName) {
    mg::Preferences::SetInt("NormalChapterFourthFearWardsAccrued", 1);
    ComplexityController::SetComplexity(GameQuality::Hard);
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run == 0 ? "first on Hard" : "again on Hard");
        carried.clear();
        Start();
        // The step id outlives the scene: the second run's Init mark, after chapter Two's three
        // end-state marks, still names the last step.
        ASSERT_GE(StepMarks().size(), 4u);
        EXPECT_EQ(StepMarks()[3].rfind("TimeComplete:DifficultyHard:Chapter3:Quest", 0), 0u);
        PlayToTheSymbol();
        Enter("Triggers/LockedDoorTrigger");
        EXPECT_EQ(mg::Preferences::GetInt("HardChapterFourthFearWardsAccrued"), 1);
        EXPECT_EQ(mg::Preferences::GetInt("FearWardCount"), 1) << "one ward for Hard, none again";
        EXPECT_EQ(mg::Preferences::GetString("ReachedChapterFourthHard"), "Yes");
        EXPECT_EQ(mg::Preferences::GetString("ContinueQuality"), "Hard");
        world.reset();
    }
}

TEST_F(ChapterFourthRun, ARunStartedAtChapterFourCarriesTheCrowbarFromChapterThree) {
    Start();
    if (!ChapterThreeInTheBuilding()) GTEST_SKIP() << "chapter Three is not in this building's sequencer yet";
    EXPECT_TRUE(InInventory("Items/Crowbar"));
    EXPECT_FALSE(Find("Items/Crowbar")->activeInHierarchy());
    EXPECT_TRUE(Use("Obstacles/CowbarObstacleFour"));
}

// The chapter's rooms are reached through doors the earlier chapters leave usable (their ends
// run at the load) and the chapter's own keys; a door still jammed or locked to another chapter's
// item keeps its room shut.
TEST_F(ChapterFourthRun, EverythingTheChapterAsksForCanBeWalkedToOnARunBegunAtChapterFour) {
    Start();
    const bool earlierChapters = ChapterThreeInTheBuilding() && Find("Quests/ChapterTwo") &&
                                 !Find("Quests/ChapterTwo")->components().empty();
    if (!earlierChapters) GTEST_SKIP() << "chapters Two and Three are not in this building's sequencer yet";
    {
        mg::LogCapture log;  // doors swung out of the chapters' order
        for (InvolveDoor* door : world->engine().FindAll<InvolveDoor>()) {
            const std::string name = door->gameObject().name();
            const bool ours = name == "WorkshopDoor" || name == "PantryDoor" || name == "StudioDoor";
            InvolveLock* lock = door->Lock();
            const bool usable = door->HaveInvolvePermission() && (!lock || lock->HaveInvolvePermission());
            if (!door->Jamed() && (usable || ours)) door->OpenDoor();
        }
        world->Seconds(2.f);  // the swing, then the carvers settle
    }
    mg::NavMeshHit hit;
    ASSERT_TRUE(mg::Navigation::SamplePosition(player->transform().position(), 0.5f, hit));
    const mg::Vector3 start = hit.position;
    for (const char* goal :
         {"Items/Lamp", "Items/SledgehammerKey", "Items/Bucket", "Items/Nippers", "Obstacles/WaterAcid",
          "Obstacles/CowbarObstacleFour", "Items/CodeKey2", "Obstacles/ElectricSwitchboard", "Doors/SafeBox",
          "Triggers/LockedDoorTrigger"}) {
        mg::Vector3 at = Find(goal)->transform().position();
        ASSERT_TRUE(mg::Navigation::SamplePosition(at, 2.f, hit)) << goal << " stands off the floor";
        mg::NavMeshPath path;
        mg::Navigation::CalculatePath(start, hit.position, path);
        EXPECT_EQ(path.status(), mg::NavMeshPathStatus::PathComplete) << goal << " cannot be walked to";
    }
}

// A run that starts at chapter Five: chapter Four's after-state is what chapter Five builds on.
TEST_F(ChapterFourthRun, AfterChapterFourTheSilverSymbolIsInHandTheLampFoundAndTheMainDoorWaits) {
    {
        mg::LogCapture log;
        Start(ChapterNumber::Five);
        // Chapter Three's end hands the crowbar over and chapter Four's takes it back; without
        // chapter Three in the building there is nothing to take back, and the inventory says so.
        if (ChapterThreeInTheBuilding()) {
            EXPECT_FALSE(log.Contains("Not found inventory item to delete!"));
        }
    }
    EXPECT_NE(qs->CurrentQuestId(), "ChapterFourth");
    world->Frames(1);
    EXPECT_TRUE(player->LampFound());
    EXPECT_TRUE(LampButtonShown());
    EXPECT_TRUE(InInventory("Items/SilverSymbol"));
    EXPECT_FALSE(Find("Items/SilverSymbol")->activeSelf());
    const auto things = Carried();
    EXPECT_EQ(std::count(things.begin(), things.end(), "Crowbar"), 0) << "its work is done";
    for (const char* gone :
         {"Items/Lamp", "Items/Bucket", "Items/Nippers", "Items/SledgehammerKey", "Items/CodeKey2",
          "Items/SilverKey", "Items/Crowbar", "Obstacles/WaterAcid", "Obstacles/ElectricSwitchboard",
          "Obstacles/CowbarObstacleFour", "Triggers/SafeboxTrigger", "Triggers/LockedDoorTrigger"})
        EXPECT_EQ(Find(gone), nullptr) << gone;
    EXPECT_TRUE(Find("Doors/DiningDoor/Hinge/Leaf/Inscription")->activeSelf());
    EXPECT_TRUE(Door("Doors/DiningDoor")->Jamed());
    EXPECT_FALSE(Door("Doors/BackDoor")->Jamed());
    // The keyed doors of the chapter open to an empty hand.
    carried.clear();
    for (const char* door : {"Doors/WorkshopDoor", "Doors/PantryDoor", "Doors/StudioDoor"})
        EXPECT_TRUE(Use(door)) << door;

    // The main door still shut, its part of the lock put away, and its silver lock takes the symbol.
    EXPECT_FALSE(Find("Items/MainDoorLockFour")->activeInHierarchy());
    EXPECT_FALSE(Door("Doors/MainDoor/Door")->IsOpened());
    auto* silverLock =
        Find("Doors/MainDoor/LockPoints/LockPoint0/SilverMainLock")->GetComponent<InvolveLock>();
    ASSERT_NE(silverLock, nullptr);
    EXPECT_TRUE(silverLock->GetInvolvePermission(
        Find("Items/SilverSymbol")->GetComponent<PickUpComponent>()->GetItem()));
}

// The chapter's keyed doors are used through their own leaves and say which key they want.
TEST_F(ChapterFourthRun, TheKeyedDoorsAreAimedAtAsDoorsAndNameTheirKeys) {
    Start();
    struct Case {
        const char* door;
        mg::Vector3 feet, target;
        const char* voice;
    };
    const Case cases[] = {
        {"Doors/WorkshopDoor",
         {17.0f, 0.f, 5.5f},
         {18.f, 1.2f, 5.3f},
         "sounds/voices/en/player_workshop_locked.ogg"},
        {"Doors/PantryDoor",
         {17.0f, 0.f, 8.5f},
         {18.f, 1.2f, 8.3f},
         "sounds/voices/en/player_pantry_locked.ogg"},
        {"Doors/StudioDoor",
         {17.0f, 3.4f, 7.0f},
         {18.f, 4.6f, 6.8f},
         "sounds/voices/en/player_studio_locked.ogg"},
    };
    for (const Case& c : cases) {
        mgtest::ChapterPlay::Face(c.feet, c.target);
        world->Frames(2);
        EXPECT_EQ(player->Interaction()->GetInvolveComponent(), Door(c.door)) << c.door;
        mg::GameObject* button = Find("PlayScreen/Screen/Play/Interact");
        ASSERT_TRUE(button && button->activeInHierarchy()) << c.door;
        ASSERT_NE(mg::UISystem::Current()->PressWidget(*button), nullptr) << c.door;
        world->Frames(1);
        mg::AudioSource* voice = player->AudioController()->VoiceSource();
        ASSERT_TRUE(voice->clip) << c.door;
        EXPECT_EQ(voice->clip->path(), c.voice) << c.door;
        EXPECT_FALSE(Door(c.door)->IsOpened()) << c.door;
        world->Seconds(4.f);  // the line is said to its end
    }
}

// The silver key lies on the acid: the vat stands between it and the hand until it is bailed.
TEST_F(ChapterFourthRun, TheSilverKeyInTheVatIsOutOfReachUntilTheVatIsBailed) {
    Start();
    auto aimAtTheKey = [&] {
        mgtest::ChapterPlay::Face({18.6f, 0.f, 1.9f}, Find("Items/SilverKey")->transform().position());
        world->Frames(2);
    };
    aimAtTheKey();
    EXPECT_EQ(player->Interaction()->GetInvolveComponent(),
              Find("Obstacles/WaterAcid")->GetComponent<InvolveComponent>())
        << "the vat, not the key";
    {
        mg::LogCapture log;
        Take("Items/Lamp");
        Take("Items/SledgehammerKey");
        Take("Items/Bucket");
        Take("Items/Nippers");
        ASSERT_TRUE(Use("Obstacles/WaterAcid"));
    }
    world->Seconds(3.5f);  // the steam clears
    aimAtTheKey();
    auto* reached = player->Interaction()->GetPickUpComponent();
    EXPECT_EQ(reached, Find("Items/SilverKey")->GetComponent<PickUpComponent>());
}

TEST_F(ChapterFourthRun, ARussianProfileReadsTheTitleAndTheLinesInRussian) {
    mg::Preferences::SetString("EnglishLocalization", "No");
    Start();
    world->Seconds(1.2f);  // the title comes a second after a chapter started at the load
    auto* screen = world->engine().FindFirst<GameScreenUIController>();
    ASSERT_TRUE(screen && screen->MassageText());
    EXPECT_EQ(screen->MassageText()->text, "Глава четвёртая. Серебряный символ");
    EXPECT_EQ(TaskLines(), (std::vector<std::string>{"Найти серебряный символ для главной двери",
                                                     "Найти керосиновую лампу наверху"}));
}

}  // namespace
