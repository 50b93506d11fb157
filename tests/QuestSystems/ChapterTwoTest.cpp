/*
 * Plays chapter Two of the game through its real scene and checks what a player would see, what is
 * saved and which analytics marks are sent. The fixture loads the scene into a fresh world, then
 * keeps pointers to the live quest system, player and enemy for the test bodies to read. Tests act
 * through the play helper or by calling the player's own event methods, run the world on by frames
 * or seconds, then compare task lines, hints, doors, enemy route and preferences. Start must come
 * before any other helper that touches the world. Preferences belong to the fixture and not to the
 * world, so a second Start in one test sees the same profile.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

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
#include "Platform/Preferences/Preferences.h"
#include "Platform/Preferences/PreferencesStore.h"
#include "Platform/Rendering/ParticleSystem.h"
#include "Platform/UI/Text.h"
#include "Platform/UI/UISystem.h"
#include "Player/EventTrigger.h"
#include "Player/HideComponent.h"
#include "Player/PlayerAudioController.h"
#include "Player/PlayerController.h"
#include "Player/PlayerInteraction.h"
#include "QuestSystems/ChapterTwo.h"
#include "QuestSystems/GameActions.h"
#include "QuestSystems/QuestSystem.h"
#include "Storage/MidChapterSaveStorage.h"
#include "Storage/SaveManagementHelper.h"
#include "Support/ChapterPlay.h"
#include "Support/MemoryPreferences.h"
#include "Support/TempDir.h"
#include "Support/TestWorld.h"
#include "UI/GameScreenUIController.h"
#include "UI/Item.h"
#include "UI/TaskUIController.h"
#include "World/InvolveDoor.h"
#include "World/PickUpComponent.h"

namespace {

const std::vector<std::string> kChapterTwoLines = {
    "Find what opens the tin lock in the hall",
    "Find the key with the green tag",
    "Find both parts of the key code upstairs",
    "Open the east door with the code key, then type its code at the attic",
    "Take the tin symbol in the attic",
};
const std::string kChapterTwoHouse = "Get out of the house";
// What the task list must show once chapter Three has taken over, below the house line that stays
// through both chapters.
const std::vector<std::string> kThreeFirstLines = {"Find what opens the copper lock in the hall",
                                                   "Find a crowbar, a blowtorch and fuel for it"};
const std::string kHideHint = "It is hunting you now. Hide in the bed marked with a chalk cross.";
const std::string kSearchWarning = "It is searching the rooms upstairs. Keep quiet.";

// The shipped game scene with chapter One done, played as a player does it.
class ChapterTwoRun : public ::testing::Test {
protected:
    // Complexity is set through a static call, not on the world, so each test sets it afresh. The
    // expected preference keys and values with "Normal" in them, such as ReachedChapterTwoNormal,
    // depend on it.
    void SetUp() override { ComplexityController::SetComplexity(GameQuality::Normal); }
    // Sent events are held statically and outlive the fixture, so they are dropped here for
    // whatever test runs next.
    void TearDown() override { mg::AnalyticsClient::ClearSentEvents(); }

    /// The game scene loaded and woken; `atTwo` marks chapter One done as the chapter window does.
    void Start(MaulgrimBehaviourEnum mode = MaulgrimBehaviourEnum::Normal, bool atTwo = true) {
        // Cleared before the load, not after it, because the chapters already send marks while the
        // scene loads and the tests compare those too.
        mg::AnalyticsClient::ClearSentEvents();
        world = std::make_unique<mgtest::TestWorld>();
        if (atTwo) {
            // The save is cleared first so that the progress written next is all it holds. With
            // atTwo false neither call is made, and the chapter then follows from whatever the
            // current preferences contain: chapter One on an empty profile, a later one on a
            // played profile.
            SaveManagementHelper::ClearSave();
            SaveManagementHelper::SetProgress(ChapterNumber::Two);
        }
        // The mode object has to exist before the scene is loaded, so that the scene's components
        // find the wanted behaviour as they wake.
        world->engine().CreateGameObject("PlayMode")->AddComponent<EnemyBehaviourController>()->CurrentState =
            mode;
        ASSERT_NE(world->LoadNamed("SC_Game"), nullptr) << world->engine().failure();
        world->Frames(2);
        mg::Time::SetTimeScale(1.f);
        // Runs frame by frame until the scripted actions give the player back control. The limit
        // of 20 on the clock keeps a sequence that never ends from hanging the test.
        while (GameActions::Instance() && GameActions::Instance()->PlayerDriven() && mg::Time::time() < 20.f)
            world->Frames(1);
        // Gives the play helper its clock: seconds become frames at 60 a second, rounded to the
        // nearest, and at least one. So 0.4 s runs 24 frames, and 0 s still runs one. The lambda
        // holds the bare world pointer, so the helper is of use only while that world lives and is
        // built anew by each Start.
        play = std::make_unique<mgtest::ChapterPlay>(
            world->engine(), [w = world.get()](float s) { w->Frames(std::max(1, int(s * 60.f + 0.5f))); });
        qs = QuestSystem::Instance();
        player = PlayerController::Instance();
        enemy = EnemyController::Instance();
        ASSERT_NE(qs, nullptr);
        ASSERT_NE(player, nullptr);
        ASSERT_NE(enemy, nullptr);
    }

    mg::GameObject* Find(const std::string& path) { return world->Find(path); }
    ChapterTwo* Two() { return Find("Quests/ChapterTwo")->GetComponent<ChapterTwo>(); }
    InvolveDoor* Door(const std::string& name) { return Find("Doors/" + name)->GetComponent<InvolveDoor>(); }
    MidChapterSaveStorage* Storage() { return qs->SaveStorage(); }

    // The lines expected on the task list, in order, with the house line always first. Lines({0,
    // 2}) is the house line, then the tin lock line, then the one about both code parts.
    std::vector<std::string> Lines(std::initializer_list<int> indices) {
        std::vector<std::string> out{kChapterTwoHouse};
        for (int i : indices)
            out.push_back(kChapterTwoLines[i]);
        return out;
    }
    /// The way-point group the Maulgrim walks now, or "" when its points come from several.
    std::string Route() {
        // A set folds the points of one group into one name. A lost point counts as a group of its
        // own, "(gone)", so a route that has lost some of its points gives "" and can't pass for a
        // whole one. An empty route gives "" as well.
        std::set<std::string> groups;
        for (auto& p : enemy->WayPoints())
            groups.insert(p ? p->transform().parent()->gameObject().name() : "(gone)");
        return groups.size() == 1 ? *groups.begin() : "";
    }
    /// The help box's text while it shows, "" while it is hidden.
    std::string Help() {
        // A box that shows but has no text gives "?", so it can be mistaken neither for a hidden
        // box nor for a right message.
        mg::GameObject* box = world->engine().FindFirst<GameScreenUIController>()->HelpPopup();
        if (!box || !box->activeInHierarchy()) return "";
        auto* text = box->GetComponentInChildren<mg::Text>();
        return text ? text->text : "?";
    }
    // Null once the zone object is gone, which the tests read as the sign that the search has
    // begun.
    EventTrigger* HideZone() {
        mg::GameObject* zone = Find("Triggers/HideZone");
        return zone ? zone->GetComponent<EventTrigger>() : nullptr;
    }
    // Calls the player's hiding method directly, without walking or aiming, then runs one frame so
    // that whatever answers to it has had its turn.
    void Hide(const std::string& furniture) {
        player->Hiden(Find("Furniture/" + furniture)->GetComponent<HideComponent>());
        world->Frames(1);
    }

    /// The green door, the far corridor and both code parts: the code key is in hand.
    void PlayToTheCodeKey() {
        mg::LogCapture log;  // line 1 goes twice: with the key and with the door
        play->Take("Items/GreenKey");
        ASSERT_TRUE(play->Use("Doors/GreenDoor"));
        ASSERT_TRUE(play->Use("Doors/FarCorridorDoor"));
        play->Take("Items/KeyCode1");
        play->Take("Items/KeyCode2");
    }
    // Goes on from the code key and stops with the symbol in hand, so the tin lock is the next
    // thing to use. The code is read off the key and not written here, so the test holds for any
    // code the scene gives.
    void PlayToTheSymbol() {
        PlayToTheCodeKey();
        ASSERT_TRUE(play->Use("Doors/UpperEastDoor"));
        play->Type("Keypads/KeypadAttic", play->CodeOn("Items/FullKeyCode"));
        play->Take("Items/TinSymbol");
    }

    // Declared before the world so that it is destroyed after it: members go in reverse order, and
    // the world may still use preferences while it is torn down.
    mgtest::MemoryPreferences prefs;
    std::unique_ptr<mgtest::TestWorld> world;
    std::unique_ptr<mgtest::ChapterPlay> play;
    // Borrowed, not owned. Each Start fetches them again, and they must not be used between
    // world.reset() and the next Start.
    QuestSystem* qs = nullptr;
    PlayerController* player = nullptr;
    EnemyController* enemy = nullptr;
};

TEST_F(ChapterTwoRun, APlayerTakesTheChapterFromTheGreenKeyToTheTinLockAndItIsSaved) {
    Start();
    EXPECT_EQ(qs->CurrentQuestId(), "ChapterTwo");
    EXPECT_EQ(play->TaskLines(), Lines({0, 1}));
    EXPECT_EQ(play->Hint(), std::vector<std::string>{"GreenKey"});
    // Released at once, deaf until it starts searching; on its round from the first point.
    EXPECT_FALSE(enemy->IsFreezed());
    EXPECT_FALSE(enemy->NoizeDetecting());
    EXPECT_EQ(Route(), "ChapterTwoDefault");
    for (const char* open : {"OfficeDoor", "CodeDoor", "KitchenDoor"})
        EXPECT_TRUE(Door(open)->IsOpened()) << open;
    EXPECT_FALSE(Door("KitchenDoor")->Jamed());
    EXPECT_TRUE(Door("NurseryDoor")->Jamed());
    EXPECT_FALSE(Find("Items/FullKeyCode")->activeSelf()) << "the code key comes only with both parts";

    EXPECT_FALSE(play->Use("Doors/GreenDoor")) << "locked to the green key";
    play->Take("Items/GreenKey");
    EXPECT_EQ(play->TaskLines(), Lines({0}));
    EXPECT_EQ(play->Hint(), std::vector<std::string>{"Lock"});
    {
        // Taking the key has already removed its line from the list. The door asks for the same
        // removal again, finds nothing and logs this message, which is expected here and does no
        // harm to the list.
        mg::LogCapture second;
        ASSERT_TRUE(play->Use("Doors/GreenDoor"));
        EXPECT_TRUE(second.Contains("Cant found same text to destroy!"));
    }
    EXPECT_TRUE(Door("GreenDoor")->IsOpened());
    EXPECT_EQ(play->TaskLines(), Lines({0, 2}));
    EXPECT_EQ(play->Hint(), (std::vector<std::string>{"KeyCode1", "KeyCode2"}));
    EXPECT_EQ(Route(), "WhenGreenDoorUnLocked");
    EXPECT_TRUE(play->InInventory("Items/GreenKey")) << "back in hand for the far corridor";

    ASSERT_TRUE(play->Use("Doors/FarCorridorDoor"));
    EXPECT_TRUE(Door("FarCorridorDoor")->IsOpened());
    EXPECT_TRUE(Storage()->HasOpenedFarCorridor);

    // Part two is taken first here, the reverse of PlayToTheCodeKey. The code checked further down
    // must still read part one and then part two, whatever the order of finding.
    play->Take("Items/KeyCode2");
    EXPECT_EQ(play->Hint(), std::vector<std::string>{"KeyCode1"});
    play->Take("Items/KeyCode1");
    EXPECT_FALSE(play->InInventory("Items/KeyCode1"));
    EXPECT_FALSE(play->InInventory("Items/KeyCode2"));
    EXPECT_EQ(play->InventoryCount("Items/FullKeyCode"), 1);
    EXPECT_EQ(play->TaskLines(), Lines({0, 3}));
    EXPECT_EQ(play->Hint(), std::vector<std::string>{"Lock"}) << "the east door's lock";

    // The code key opens the east door and carries the attic's code, made of the two parts.
    ASSERT_TRUE(play->Use("Doors/UpperEastDoor"));
    EXPECT_TRUE(Door("UpperEastDoor")->IsOpened());
    const std::string code = play->CodeOn("Items/FullKeyCode");
    ASSERT_EQ(code.size(), 6u);
    // Two parts joined make the six characters, so neither part alone is enough for the keypad.
    EXPECT_EQ(code, play->CodeOn("Items/KeyCode1") + play->CodeOn("Items/KeyCode2"));
    EXPECT_FALSE(play->Use("Doors/AtticDoor")) << "jammed until the code is typed";
    EXPECT_TRUE(play->InInventory("Items/FullKeyCode")) << "kept after the east door, to read the code";
    play->Type("Keypads/KeypadAttic", code);
    EXPECT_TRUE(Door("AtticDoor")->IsOpened());
    EXPECT_FALSE(play->InInventory("Items/FullKeyCode"));
    EXPECT_EQ(play->TaskLines(), Lines({0, 4}));
    EXPECT_EQ(play->Hint(), std::vector<std::string>{"TinSymbol"});

    play->Take("Items/TinSymbol");
    EXPECT_EQ(play->TaskLines(), Lines({0}));
    EXPECT_EQ(play->Hint(), std::vector<std::string>{"TinSymbolSightPoint"});
    EXPECT_EQ(Route(), "WhenGoldKeyPickUp");

    // Captures from just before the lock is used until chapter Three is running, so the check at
    // the end covers the whole handover.
    mg::LogCapture end;
    ASSERT_TRUE(play->Use("ChapterLocks/TinMainLock"));
    EXPECT_TRUE(Find("ChapterLocks/TinMainLock/Particles")->GetComponent<mg::ParticleSystem>()->isPlaying());
    EXPECT_TRUE(Find("ChapterLocks/TinMainLock/TinSymbolFiller")->activeSelf());
    EXPECT_EQ(mg::Preferences::GetInt("NormalChapterTwoFearWardsAccrued"), 1);
    EXPECT_EQ(mg::Preferences::GetInt("FearWardCount"), 1);
    EXPECT_EQ(mg::Preferences::GetInt("last_opened_chapter"), 3) << "chapter Three at once";
    // The chapter's own record is written late: not yet after 2.8 s, but there after 3.2 s in all.
    // The ward counters and last_opened_chapter above are written at once, so a run that ends
    // inside this gap has those without "ChapterTwo".
    world->Seconds(2.8f);
    EXPECT_FALSE(mg::Preferences::HasKey("ChapterTwo"));
    world->Seconds(0.4f);
    EXPECT_EQ(mg::Preferences::GetString("ChapterTwo"), "Done");
    EXPECT_EQ(mg::Preferences::GetString("ContinueQuality"), "Normal");
    EXPECT_EQ(mg::Preferences::GetString("ReachedChapterTwoNormal"), "Yes");
    // Chapter Three goes on in the same scene, its own lines under the standing one.
    world->Frames(3);
    EXPECT_EQ(qs->CurrentQuestId(), "ChapterThree");
    EXPECT_EQ(play->TaskLines(),
              (std::vector<std::string>{kChapterTwoHouse, kThreeFirstLines[0], kThreeFirstLines[1]}));
    for (const auto& line : end.Lines())
        EXPECT_TRUE(line.level != mg::LogLevel::Error && line.level != mg::LogLevel::Warning) << line.message;

    // Compared whole and in order, so one extra, missing or swapped mark fails the test. Repeated
    // entries are meant, since several steps send the same text.
    const std::vector<std::string> marks = {
        // Init at the scene's load: its start mark names the chapter.
        "TimeComplete:Difficulty0:Chapter1:Quest01", "DifficultyStart:Difficulty0:ChapterTwo:Quest02",
        // The Inits of chapters Three, Four and Five (whose first time marks name the
        // difficulty), prepared at the same load.
        "TimeComplete:Difficulty0:Chapter1:Quest01", "DifficultyStart:Difficulty0:Chapter1:Quest02",
        "TimeComplete:DifficultyNormal:Chapter1:Quest02", "TimeComplete:DifficultyNormal:Chapter1:Quest01",
        "DifficultyStart:Difficulty0:Chapter1:Quest02",
        // Starting.
        "start:Difficulty0:Chapter1:Quest02",
        // The green key.
        "TimeComplete:Difficulty0:Chapter1:Quest02", "DifficultyStart:Difficulty0:Chapter1:Quest03",
        "complete:Difficulty0:Chapter1:Quest03",
        // Both code parts.
        "TimeComplete:Difficulty0:Chapter1:Quest03", "DifficultyStart:Difficulty0:Chapter1:Quest04",
        "complete:Difficulty0:Chapter1:Quest04",
        // The east door: back to step "01" for its time mark, then "05".
        "TimeComplete:Difficulty0:Chapter1:Quest01", "DifficultyStart:Difficulty0:Chapter1:Quest05",
        "complete:Difficulty0:Chapter1:Quest05",
        // The symbol set.
        "TimeComplete:Difficulty0:Chapter1:Quest05", "DifficultyFinish:Difficulty0:Chapter1:Quest05",
        "complete:Difficulty0:Chapter1:Quest05",
        // Chapter Three starts, on the step chapter Two ended with.
        "start:Difficulty0:Chapter2:Quest05", "complete:Difficulty0:Chapter2:Quest05"};
    EXPECT_EQ(mgtest::ChapterPlay::StepMarks(), marks);
    int used = 0;
    // Adds one for each matching event, as a true comparison counts as 1. The door was tried
    // twice, first without the key, and only the try that opened it may be counted.
    for (const auto& e : mg::AnalyticsClient::SentEvents())
        used += e.eventId == "ActivateEntitySuccess:GameWindow:Involve entity GreenDoor";
    EXPECT_EQ(used, 1);
}

TEST_F(ChapterTwoRun, TheCodePartsInEitherOrderPointAtTheOtherThenGiveTheCodeKeyOnce) {
    struct Case {
        const char* first;
        const char* second;
    };
    for (const Case& c : {Case{"KeyCode1", "KeyCode2"}, Case{"KeyCode2", "KeyCode1"}}) {
        SCOPED_TRACE(c.first);
        Start();
        {
            mg::LogCapture log;
            play->Take("Items/GreenKey");
            ASSERT_TRUE(play->Use("Doors/GreenDoor"));
        }
        play->Take(std::string("Items/") + c.first);
        // With one part in hand the hint names only the part still missing, and the task line
        // stays until both are found.
        EXPECT_EQ(play->Hint(), std::vector<std::string>{c.second});
        EXPECT_EQ(Two()->FoundKeyCode(), 1);
        EXPECT_EQ(play->TaskLines(), Lines({0, 2}));
        EXPECT_EQ(play->InventoryCount("Items/FullKeyCode"), 0);
        play->Take(std::string("Items/") + c.second);
        EXPECT_EQ(play->InventoryCount("Items/FullKeyCode"), 1);
        EXPECT_FALSE(play->InInventory("Items/KeyCode1"));
        EXPECT_FALSE(play->InInventory("Items/KeyCode2"));
        EXPECT_EQ(play->TaskLines(), Lines({0, 3}));
        // Start builds the new world before its assignment drops the old one. Letting go of the
        // old world here keeps two from being alive together when the loop comes round.
        world.reset();
    }
}

TEST_F(ChapterTwoRun, TheAtticDoorOpenedASecondTimeChangesNothing) {
    Start();
    PlayToTheSymbol();
    ASSERT_EQ(play->TaskLines(), Lines({0}));
    // The keypad freed the door: it shuts and opens by hand now.
    ASSERT_TRUE(play->Use("Doors/AtticDoor"));
    // Gives the leaf time to swing shut, since the next use must open a closed door and not catch
    // one still moving.
    world->Seconds(1.5f);
    ASSERT_FALSE(Door("AtticDoor")->IsOpened());
    mg::LogCapture log;
    ASSERT_TRUE(play->Use("Doors/AtticDoor"));
    EXPECT_TRUE(Door("AtticDoor")->IsOpened());
    EXPECT_EQ(play->TaskLines(), Lines({0})) << "the symbol's line is not asked for again";
    EXPECT_EQ(play->Hint(), std::vector<std::string>{"TinSymbolSightPoint"});
    EXPECT_EQ(log.CountLevel(mg::LogLevel::Error), 0);
}

// The hiding lesson on a first start: the hint once per profile, the search only from the marked
// bed, and leaving the zone takes any help away.
TEST_F(ChapterTwoRun, TheHidingHintShowsOnceAndOnlyTheMarkedBedStartsTheSearch) {
    Start();
    ASSERT_NE(HideZone(), nullptr);
    EXPECT_EQ(Help(), "");
    player->EventTriggerEnter(HideZone());
    world->Frames(1);
    EXPECT_EQ(Help(), kHideHint);
    EXPECT_TRUE(mg::Preferences::HasKey(ChapterTwo::HiddingMessageKey));
    player->EventTriggerExit(HideZone());
    world->Frames(1);
    EXPECT_EQ(Help(), "");
    // Entering again after leaving is what would bring the hint back. The key written on the first
    // entry holds it off.
    player->EventTriggerEnter(HideZone());
    world->Frames(1);
    EXPECT_EQ(Help(), "") << "once per profile";

    // Another hiding place does nothing to the Maulgrim.
    Hide("BedroomLocker");
    EXPECT_EQ(Route(), "ChapterTwoDefault");
    EXPECT_TRUE(Door("NurseryDoor")->Jamed());
    EXPECT_FALSE(enemy->NoizeDetecting());
    EXPECT_NE(HideZone(), nullptr);

    // The marked bed sets off everything at once: a new route, the nursery door freed, hearing
    // switched on and the zone removed. The locker above must leave each of these as it was.
    Hide("MarkedBed");
    EXPECT_EQ(Route(), "WhenPlayerHide");
    EXPECT_FALSE(Door("NurseryDoor")->Jamed());
    EXPECT_TRUE(enemy->NoizeDetecting());
    EXPECT_TRUE(Two()->HideInBad());
    EXPECT_EQ(HideZone(), nullptr) << "the zone is gone for good";
}

// A later start on the same profile: the search begins by itself, and its warning shows from five
// to nine seconds of real time unless the player leaves the hiding zone.
TEST_F(ChapterTwoRun, ALaterStartSearchesByItselfAndWarnsForFourSeconds) {
    // Stands for an earlier run on this profile: the first hint writes this same key. It is set
    // before Start so that the chapter finds it as it begins, and the save clearing inside Start
    // must leave it in place.
    mg::Preferences::SetString(ChapterTwo::HiddingMessageKey, "");
    Start();
    // Held still: a player who stands where they woke is found within seconds, and this is about
    // the clock, not the chase.
    enemy->Deactivate();
    const float started = float(mg::Time::unscaledTime());
    // Runs on to a moment counted from the start, not by a fixed step, so rounding to frames
    // doesn't add up over the calls. After at(4.9), at(5.1) runs only the 0.2 s or so that is
    // left. The pairs 4.9/5.1 and 8.9/9.1 fix each change of the help box to within 0.2 s.
    auto at = [&](float t) { world->Seconds(t - (float(mg::Time::unscaledTime()) - started)); };
    at(4.9f);
    EXPECT_EQ(Help(), "");
    at(5.1f);
    EXPECT_EQ(Help(), kSearchWarning);
    at(8.9f);
    EXPECT_EQ(Help(), kSearchWarning);
    at(9.1f);
    EXPECT_EQ(Help(), "");
    EXPECT_EQ(Route(), "ChapterTwoDefault");
    // The warning goes first and the search comes later, somewhere between 9.1 and 12.1 s. It ends
    // in the same state as hiding in the marked bed, apart from HideInBad.
    at(12.1f);
    EXPECT_EQ(Route(), "WhenPlayerHide");
    EXPECT_TRUE(enemy->NoizeDetecting());
    EXPECT_EQ(HideZone(), nullptr);
    EXPECT_FALSE(Two()->HideInBad()) << "the bed may start the same search again";
    // The search has already started and the zone is gone, so the bed now runs over ground already
    // covered. It must keep the route and log no error.
    mg::LogCapture log;
    Hide("MarkedBed");
    EXPECT_EQ(Route(), "WhenPlayerHide");
    EXPECT_EQ(log.CountLevel(mg::LogLevel::Error), 0);

    // Leaving the zone takes the warning away too.
    world.reset();
    // The preferences outlived the old world, so this is again a later start and the warning comes
    // by itself. Six seconds lies inside its span of five to nine.
    Start();
    enemy->Deactivate();
    world->Seconds(6.f);
    ASSERT_EQ(Help(), kSearchWarning);
    player->EventTriggerExit(HideZone());
    world->Frames(1);
    EXPECT_EQ(Help(), "");
}

TEST_F(ChapterTwoRun, InGhostModeNoWardNoLevelCompleteAndTheSearchStaysDeaf) {
    Start(MaulgrimBehaviourEnum::Ghost);
    Hide("MarkedBed");
    EXPECT_EQ(Route(), "WhenPlayerHide");
    EXPECT_FALSE(enemy->NoizeDetecting());
    PlayToTheSymbol();
    // The number of marks so far, used to cut off the earlier ones, so that only what the lock
    // itself sends is compared.
    const auto before = mgtest::ChapterPlay::StepMarks().size();
    ASSERT_TRUE(play->Use("ChapterLocks/TinMainLock"));
    const auto atTheLock = mgtest::ChapterPlay::StepMarks();
    // As long as a normal run needs to write its record, so the missing keys below mean that
    // nothing was saved and not that it was too early to look.
    world->Seconds(3.2f);
    EXPECT_FALSE(mg::Preferences::HasKey("NormalChapterTwoFearWardsAccrued"));
    EXPECT_EQ(mg::Preferences::GetInt("FearWardCount"), 0);
    EXPECT_FALSE(mg::Preferences::HasKey("ChapterTwo"));
    EXPECT_FALSE(mg::Preferences::HasKey("ReachedChapterTwoNormal"));
    // A normal run sends a third mark here, "complete:Difficulty0:Chapter1:Quest05". Ghost mode
    // stops after the finish mark.
    EXPECT_EQ(std::vector<std::string>(atTheLock.begin() + long(before), atTheLock.end()),
              (std::vector<std::string>{"TimeComplete:Difficulty0:Chapter1:Quest05",
                                        "DifficultyFinish:Difficulty0:Chapter1:Quest05"}));
    // Then only chapter Three's start, in its own forms.
    const auto all = mgtest::ChapterPlay::StepMarks();
    EXPECT_EQ(std::vector<std::string>(all.begin() + long(atTheLock.size()), all.end()),
              (std::vector<std::string>{"start:Difficulty0:Chapter2:Quest05",
                                        "complete:Difficulty_GhostModeLevel:Chapter2:Quest05"}));
}

// Chapter One played to its end in the same scene hands over to chapter Two.
TEST_F(ChapterTwoRun, ChapterOnesEndStartsChapterTwoInTheSameScene) {
    Start(MaulgrimBehaviourEnum::Normal, false);
    play->PlayChapterOneToTheSymbol();
    // The code door shut behind the player (every use of it is chapter One's code step again, and
    // the step's line is long gone). Chapter Two opens it as it starts, and that is not.
    {
        mg::LogCapture shut;
        // Shutting the door first gives the later check its meaning: if it were still open from
        // chapter One, finding it open would prove nothing about chapter Two.
        ASSERT_TRUE(play->Use("Doors/CodeDoor"));
        world->Seconds(1.5f);
    }
    ASSERT_FALSE(Door("CodeDoor")->IsOpened());
    const auto before = mgtest::ChapterPlay::StepMarks().size();
    mg::LogCapture log;
    play->EndChapterOne();
    EXPECT_TRUE(Door("CodeDoor")->IsOpened());
    const auto all = mgtest::ChapterPlay::StepMarks();
    // Chapter Two's start mark carries Quest06, the step chapter One ended on. When the scene is
    // loaded straight into chapter Two the same mark reads Quest02.
    EXPECT_EQ(
        std::vector<std::string>(all.begin() + long(before), all.end()),
        (std::vector<std::string>{
            "TimeComplete:Difficulty0:Chapter0:Quest06", "DifficultyFinish:Difficulty0:Chapter0:Quest06",
            "complete:Difficulty0:Chapter0:Quest06", "start:Difficulty0:Chapter1:Quest06"}));
    EXPECT_EQ(qs->CurrentQuestId(), "ChapterTwo");
    EXPECT_EQ(play->TaskLines(), Lines({0, 1}));
    EXPECT_EQ(play->Hint(), std::vector<std::string>{"GreenKey"});
    EXPECT_TRUE(Two()->ChapterIsStarted());
    EXPECT_FALSE(enemy->IsFreezed());
    EXPECT_EQ(Route(), "ChapterTwoDefault");
    // Its first point is in the kitchen, beyond the green door, away from the hall's locks where
    // the player stands.
    EXPECT_GT(enemy->transform().position().x, 18.f);
    for (const auto& line : log.Lines())
        EXPECT_NE(line.level, mg::LogLevel::Error) << line.message;
}

// A run killed in the middle of chapter Two, and one killed right after its end.
TEST_F(ChapterTwoRun, ARestartAfterAKillBeginsChapterTwoAgainOverChapterOnesAfterState) {
    mgtest::TempDir folder;
    for (bool finish : {false, true}) {
        SCOPED_TRACE(finish ? "after the end" : "in the middle");
        // One file for each case, so the finished run can't pick up anything from the one stopped
        // midway.
        const auto file = folder.Path() / (finish ? "done.db" : "middle.db");
        // The first run plays in a child process so that it can really be killed. The parent
        // shares only the file with it and learns from that file alone what was saved.
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            auto store = mg::PreferencesStore::Open(file);
            mg::Preferences::SetCurrent(store.get());
            Start(MaulgrimBehaviourEnum::Normal, false);
            play->PlayChapterOneToTheSymbol();
            play->EndChapterOne();
            if (finish) {
                PlayToTheSymbol();
                play->Use("ChapterLocks/TinMainLock");
                world->Seconds(3.2f);
            } else {
                mg::LogCapture log;
                play->Take("Items/GreenKey");
                play->Use("Doors/GreenDoor");
                play->Use("Doors/FarCorridorDoor");
                play->Take("Items/KeyCode1");
            }
            // SIGKILL lets no destructor or exit handler run, so the restart sees only what had
            // reached the store while playing. Should the child live on, _exit keeps it out of the
            // parent's checks below, and its status 3 fails the parent's test for a kill.
            kill(getpid(), SIGKILL);
            _exit(3);
        }
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the first run was to be killed";

        auto store = mg::PreferencesStore::Open(file);
        mg::Preferences::SetCurrent(store.get());
        // In place before Start, so that errors logged while the saved state is applied to the
        // scene are caught as well.
        mg::LogCapture log;
        // atTwo must be false here: true would clear the save and write fresh progress over the
        // very state this test restores.
        Start(MaulgrimBehaviourEnum::Normal, false);
        for (const auto& line : log.Lines())
            EXPECT_NE(line.level, mg::LogLevel::Error) << line.message;
        world->Frames(1);
        // Chapter One's world after its end, either way.
        for (const char* gone : {"Items/OfficeKey", "Items/KeyBronze", "Items/ToolBox", "Items/BronzeSymbol",
                                 "Items/Note1Lock1", "Items/Note2Lock1", "Triggers/TrigerOpenAndCloseDoor"})
            EXPECT_EQ(Find(gone), nullptr) << gone;
        EXPECT_TRUE(Find("ChapterLocks/BronzeMainLock/BronzeSymbolFiller")->activeSelf());
        EXPECT_EQ(mg::Preferences::GetString("ChapterOne"), "Done");
        if (!finish) {
            EXPECT_EQ(qs->CurrentQuestId(), "ChapterTwo");
            EXPECT_EQ(play->TaskLines(), Lines({0, 1}));
            // The killed run had opened both green doors and taken one code part. None of that is
            // kept, so the chapter begins again with no part found and both doors shut.
            EXPECT_EQ(Two()->FoundKeyCode(), 0);
            EXPECT_FALSE(Storage()->HasOpenedFarCorridor) << "the scene's flags start over";
            for (const char* path : {"Items/GreenKey", "Items/KeyCode1", "Items/KeyCode2"})
                EXPECT_TRUE(Find(path)->activeSelf()) << path;
            EXPECT_FALSE(Door("GreenDoor")->IsOpened());
            EXPECT_FALSE(Door("FarCorridorDoor")->IsOpened());
            EXPECT_FALSE(play->Use("Doors/GreenDoor")) << "locked to its key again";
            EXPECT_TRUE(play->Use("Doors/StoreroomDoor")) << "chapter One's padlock stays off";
            EXPECT_FALSE(Find("ChapterLocks/TinMainLock/TinSymbolFiller")->activeSelf());
        } else {
            EXPECT_EQ(mg::Preferences::GetString("ChapterTwo"), "Done");
            EXPECT_EQ(mg::Preferences::GetInt("last_opened_chapter"), 3);
            EXPECT_EQ(qs->CurrentQuestId(), "ChapterThree");
            for (const char* gone :
                 {"Items/KeyCode1", "Items/KeyCode2", "Items/FullKeyCode", "Items/MainDoorLockTwo"})
                EXPECT_EQ(Find(gone), nullptr) << gone;
            EXPECT_TRUE(Find("ChapterLocks/TinMainLock/TinSymbolFiller")->activeSelf());
            EXPECT_TRUE(Door("UpperEastDoor")->IsOpened());
            EXPECT_FALSE(Door("KitchenDoor")->Jamed());
            // The green key is in hand, not in the world: it opens both green doors.
            EXPECT_FALSE(Find("Items/GreenKey")->activeSelf());
            const std::string green =
                Find("Items/GreenKey")->GetComponent<PickUpComponent>()->GetItem().Identificator();
            bool inHand = false;
            // Items are matched by their identifier and empty entries are passed over. This looks
            // at the player's own found items, while the check after it asks the play helper about
            // the inventory.
            for (const auto& item : player->Interaction()->FoundItems())
                inHand |= item && item->Identificator() == green;
            EXPECT_TRUE(inHand);
            EXPECT_TRUE(play->InInventory("Items/GreenKey"));
        }
        // The order matters: the world goes while its store is still the current one, then the
        // bare pointer is cleared before the store itself is destroyed at the end of the loop
        // body.
        world.reset();
        mg::Preferences::SetCurrent(nullptr);
    }
}

TEST_F(ChapterTwoRun, ARussianProfileReadsTheTitleTheLinesAndTheHintInRussian) {
    // Set before Start so that the language is known when the scene and the quest make their
    // texts.
    mg::Preferences::SetString("EnglishLocalization", "No");
    Start();
    world->Seconds(1.2f);  // the title comes a second after a loaded chapter Two starts
    auto* screen = world->engine().FindFirst<GameScreenUIController>();
    ASSERT_TRUE(screen && screen->MassageText());
    EXPECT_EQ(screen->MassageText()->text, "Глава вторая. Оловянный замок");
    EXPECT_EQ(play->TaskLines(),
              (std::vector<std::string>{"Выбраться из дома", "Найти, чем открыть оловянный замок в холле",
                                        "Найти ключ с зелёной биркой"}));
    player->EventTriggerEnter(HideZone());
    world->Frames(1);
    EXPECT_EQ(Help(), "Теперь оно охотится на тебя. Спрячься в кровати с меловым крестом.");
}

// The keyed doors are used through their own leaves; without the key the player names what it wants.
TEST_F(ChapterTwoRun, TheKeyedDoorsAreAimedAtAsDoorsAndSayWhatTheyWant) {
    Start();
    // Each door takes over five seconds with the player standing in the open, long enough for an
    // active Maulgrim to break in on the checks.
    enemy->Deactivate();
    struct Case {
        const char* door;
        mg::Vector3 feet, target;
        const char* voice;
    };
    // Each stand is one unit from the target along x and 0.2 along z, with the target 1.2 above
    // the floor. Upstairs the floor is at 3.4, so the target is at 4.6.
    const Case cases[] = {
        {"Doors/GreenDoor",
         {15.0f, 0.f, 5.2f},
         {16.f, 1.2f, 5.0f},
         "sounds/voices/en/player_green_locked.ogg"},
        {"Doors/FarCorridorDoor",
         {9.0f, 3.4f, 14.0f},
         {8.f, 4.6f, 14.2f},
         "sounds/voices/en/player_green_locked.ogg"},
        {"Doors/UpperEastDoor",
         {15.0f, 3.4f, 14.0f},
         {16.f, 4.6f, 13.8f},
         "sounds/voices/en/player_codekey_locked.ogg"},
    };
    for (const Case& c : cases) {
        play->Stand(c.feet, c.target);
        // substr(6) cuts off "Doors/", since Door() puts it back: "Doors/GreenDoor" becomes
        // "GreenDoor". The aim has to land on the door itself and not on something beside it.
        EXPECT_EQ(player->Interaction()->GetInvolveComponent(), Door(std::string(c.door).substr(6)))
            << c.door;
        mg::GameObject* button = Find("PlayScreen/Screen/Play/Interact");
        ASSERT_TRUE(button && button->activeInHierarchy()) << c.door;
        // Pressed through the on-screen button and not through the play helper, so the path from
        // aim to button to spoken line is tested as the player meets it.
        ASSERT_NE(mg::UISystem::Current()->PressWidget(*button), nullptr) << c.door;
        world->Frames(1);
        mg::AudioSource* voice = player->AudioController()->VoiceSource();
        ASSERT_TRUE(voice->clip) << c.door;
        EXPECT_EQ(voice->clip->path(), c.voice) << c.door;
        EXPECT_FALSE(Find(c.door)->GetComponent<InvolveDoor>()->IsOpened()) << c.door;
        world->Seconds(5.f);  // the line is said to its end
    }
}

}  // namespace
