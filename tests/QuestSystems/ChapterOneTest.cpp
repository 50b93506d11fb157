/*
 * Plays the first chapter in the loaded game scene and checks what a player, the saved preferences
 * and the analytics would see. Start builds the world, loads the scene and sets the pointers that
 * the other helpers need, so it has to run first. Take and Use then move the chapter on, sharing
 * the list of carried items that Use offers to locks. TaskLines, Hint and StepMarks read the
 * outcome back as plain strings, which the tests compare whole, order and duplicates included. The
 * later tests vary one thing at a time: the play mode, the pick-up order, the language, or a
 * process killed partway.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "Analytics/AnalyticHelperService.h"
#include "Core/ComplexityController.h"
#include "Core/EnemyBehaviourController.h"
#include "Enemy/EnemyController.h"
#include "Enemy/SecondSight.h"
#include "Platform/AnalyticsClient/AnalyticsClient.h"
#include "Platform/Audio/AudioClip.h"
#include "Platform/Audio/AudioSource.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Time.h"
#include "Platform/Core/Transform.h"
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
#include "QuestSystems/ChapterOne.h"
#include "QuestSystems/GameActions.h"
#include "QuestSystems/QuestSystem.h"
#include "Support/ChapterPlay.h"
#include "Support/MemoryPreferences.h"
#include "Support/TempDir.h"
#include "Support/TestWorld.h"
#include "UI/GameScreenUIController.h"
#include "UI/InventoryUIController.h"
#include "UI/Item.h"
#include "UI/TaskUIController.h"
#include "World/InvolveComponent.h"
#include "World/InvolveDoor.h"
#include "World/PickUpComponent.h"

namespace {

const std::vector<std::string> kChapterOneLines = {
    "Find what opens the bronze lock in the hall",      "Find the office key",
    "Find both halves of the note with the code",       "Read the code on the note in your things",
    "Type the code on the keypad by the corridor door", "Find the bronze key",
    "Open the storeroom door with the bronze padlock",  "Set the bronze symbol into the lock in the hall",
};
// The standing line. It heads the expected list from the start and is still there when chapter Two
// has begun.
const std::string kChapterOneHouse = "Get out of the house";

// The shipped game scene on a fresh profile, played as a player does it, through the same
// pick-up and use calls the context button makes.
class ChapterOneRun : public ::testing::Test {
protected:
    // The expected preference keys, such as NormalChapterOneFearWardAccrued and
    // ReachedChapterOneNormal, carry this difficulty in their names.
    void SetUp() override { ComplexityController::SetComplexity(GameQuality::Normal); }
    // Sent events are kept statically, not in the world, so they would otherwise last into the
    // next test.
    void TearDown() override { mg::AnalyticsClient::ClearSentEvents(); }

    // Returns void because the ASSERT macros need it, so the results go into the members qs and
    // player. They point into the world made here and are good until that world is replaced or
    // reset.
    void Start(MaulgrimBehaviourEnum mode = MaulgrimBehaviourEnum::Normal) {
        mg::AnalyticsClient::ClearSentEvents();
        world = std::make_unique<mgtest::TestWorld>();
        // The menu's play mode, kept across the load as the chapter window leaves it.
        world->engine().CreateGameObject("PlayMode")->AddComponent<EnemyBehaviourController>()->CurrentState =
            mode;
        // The mode object has to exist before this load. The check on the next line then proves
        // that it came through with its value.
        ASSERT_NE(world->LoadNamed("SC_Game"), nullptr) << world->engine().failure();
        ASSERT_EQ(EnemyBehaviourController::CurrentMode(), mode);
        world->Frames(2);
        mg::Time::SetTimeScale(1.f);
        // Waits until the player is no longer driven by the game, so the tests begin when a real
        // player could act. The 20 bounds the wait, and a scene without GameActions skips it.
        while (GameActions::Instance() && GameActions::Instance()->PlayerDriven() && mg::Time::time() < 20.f)
            world->Frames(1);
        qs = QuestSystem::Instance();
        player = PlayerController::Instance();
        ASSERT_NE(qs, nullptr);
        ASSERT_NE(player, nullptr);
    }

    mg::GameObject* Find(const std::string& path) { return world->Find(path); }
    ChapterOne* One() { return Find("Quests/ChapterOne")->GetComponent<ChapterOne>(); }

    // Cuts a leading "- " from the shown text: "- Find the office key" becomes "Find the office
    // key". Calling rfind with position 0 matches at the very start or not at all, so a dash
    // further on stays.
    std::vector<std::string> TaskLines() {
        std::vector<std::string> out;
        for (auto* t : world->engine().FindFirst<TaskUIController>()->Lines())
            out.push_back(t->text.substr(t->text.rfind("- ", 0) == 0 ? 2 : 0));
        return out;
    }
    // Builds an expected task list: Lines({0, 2}) gives the standing line, then entries 0 and 2,
    // and Lines({}) gives the standing line alone. The order of the indices counts, because the
    // lists are compared element by element.
    std::vector<std::string> Lines(std::initializer_list<int> indices) {
        std::vector<std::string> out{kChapterOneHouse};
        for (int i : indices)
            out.push_back(kChapterOneLines[i]);
        return out;
    }
    /// The objects the hint points at now.
    std::vector<std::string> Hint() {
        // Stays empty when there is no current quest or the quest has no list. An entry whose
        // object is gone appears as "(gone)", so a stale hint fails the comparison with a readable
        // name and is not dereferenced.
        std::vector<std::string> out;
        auto* quest = qs->CurrentQuest();
        if (!quest || !quest->CurrentFindingObjs()) return out;
        for (auto& ref : *quest->CurrentFindingObjs())
            out.push_back(ref ? ref->name() : "(gone)");
        return out;
    }

    // Picks an object up and records its item for later Use calls. Items stay in carried even
    // after the game has used them up, so this list is what has ever been taken, while InInventory
    // tells what the player still has.
    void Take(const std::string& path) {
        auto* pickUp = Find(path)->GetComponent<PickUpComponent>();
        // Find also returns inactive objects, such as the full note before it is earned, so being
        // found does not prove that the player could reach it.
        ASSERT_TRUE(pickUp->gameObject().activeInHierarchy()) << path << " is not in the world";
        pickUp->Up();
        carried.push_back(pickUp->SharedItem());
        player->Interaction()->AddFoundItem(pickUp->SharedItem());
        player->PickUp(pickUp);
        world->Frames(1);
    }
    /// Offers what the player carries, then uses it; false when it stays locked.
    bool Use(InvolveComponent* involve) {
        // Stops at the first item the lock accepts. Permission is asked for again afterwards
        // because an object may need no item at all: keypad keys and unlocked doors pass with
        // nothing carried.
        for (auto& item : carried)
            if (involve->GetInvolvePermission(*item)) break;
        if (!involve->HaveInvolvePermission()) return false;
        involve->Involve(true, [] {});
        player->Involve(involve);
        world->Frames(1);
        return true;
    }
    // Looks up through the parents as well, so a path may name a part that hangs below the usable
    // object.
    bool Use(const std::string& path) { return Use(Find(path)->GetComponentInParent<InvolveComponent>()); }
    // The inventory is asked by item, and the item is reached through its scene object. The object
    // must therefore still exist, which holds for taken items during the run but not after a
    // restart on a finished chapter.
    bool InInventory(const std::string& path) {
        return world->engine().FindFirst<InventoryUIController>()->HasItemInInventory(
            Find(path)->GetComponent<PickUpComponent>()->GetItem());
    }

    /// The code as the player reads it in the full note's description.
    std::string CodeOnTheNote() {
        // Gathers the digits of the description in reading order, so a text like "4 then 7" would
        // give "47". Any other number in the description would end up in the code too. The cast is
        // needed because isdigit is undefined for negative char values, which the bytes of
        // non-English text can have.
        std::string code;
        for (char c : Find("Items/FullNote")->GetComponent<PickUpComponent>()->GetItem().Description())
            if (std::isdigit(static_cast<unsigned char>(c))) code += c;
        return code;
    }
    // Presses one key object per character, so '4' uses Keypads/KeypadCorridor/Key4. The pause at
    // the end follows a wrong code as well as a right one.
    void Type(const std::string& code) {
        for (char c : code)
            ASSERT_TRUE(Use("Keypads/KeypadCorridor/Key" + std::string(1, c)));
        world->Seconds(1.5f);  // the door swings open
    }

    /// The chapter-step marks sent, in order: design ids and progression texts.
    std::vector<std::string> StepMarks() {
        // Keeps two kinds of event and drops the rest. The prefix "Difficulty" covers both
        // DifficultyStart and DifficultyFinish.
        std::vector<std::string> out;
        for (const auto& e : mg::AnalyticsClient::SentEvents()) {
            if (e.kind == mg::AnalyticsEvent::Kind::Design) {
                if (e.eventId.rfind("TimeComplete", 0) == 0 || e.eventId.rfind("Difficulty", 0) == 0)
                    out.push_back(e.eventId);
            } else if (e.kind == mg::AnalyticsEvent::Kind::Progression) {
                // Joins the status and the parts with colons, so a start event with parts
                // Difficulty0, Chapter0 and Quest02 reads "start:Difficulty0:Chapter0:Quest02".
                std::string s = mg::AnalyticsStatusName(e.status);
                for (const auto& p : e.progression)
                    s += ":" + p;
                out.push_back(s);
            }
        }
        return out;
    }

    // Takes the usual route and stops with the symbol in hand and the main lock still unused, so
    // the caller decides whether the chapter ends. The steps follow the locks: a key comes before
    // its door, and both halves come before the code is typed.
    void PlayToTheSymbol() {
        // Lines 1 and 6 are each removed twice on the way; the task list says so and goes on.
        mg::LogCapture log;
        Take("Items/OfficeKey");
        ASSERT_TRUE(Use("Doors/OfficeDoor"));
        Take("Items/Note1Lock1");
        Take("Items/Note2Lock1");
        Type(CodeOnTheNote());
        Take("Items/KeyBronze");
        ASSERT_TRUE(Use("Doors/StoreroomDoor"));
        Take("Items/BronzeSymbol");
    }

    // Members are destroyed in reverse order, so the world goes before the carried items and the
    // preferences declared above it.
    mgtest::MemoryPreferences prefs;
    std::vector<std::shared_ptr<const Item>> carried;
    std::unique_ptr<mgtest::TestWorld> world;
    QuestSystem* qs = nullptr;
    PlayerController* player = nullptr;
};

TEST_F(ChapterOneRun, APlayerTakesTheChapterFromTheOfficeToTheBronzeLockAndItIsSaved) {
    Start();
    EXPECT_EQ(qs->CurrentQuestId(), "ChapterOne");
    EXPECT_EQ(TaskLines(), Lines({1}));
    EXPECT_EQ(Hint(), std::vector<std::string>{"OfficeKey"});
    auto* enemy = EnemyController::Instance();
    ASSERT_NE(enemy, nullptr);
    EXPECT_FALSE(enemy->NoizeDetecting());
    for (const char* hidden : {"Items/ToolBox", "Items/FullNote"})
        EXPECT_FALSE(Find(hidden)->activeSelf()) << hidden;

    // The office door is locked to its key: refused without it, and aimed at through its lock.
    EXPECT_FALSE(Use("Doors/OfficeDoor"));
    Take("Items/OfficeKey");
    EXPECT_EQ(TaskLines(), Lines({}));
    // Hints give object names, not paths, so this is the part called "Lock" and not the door
    // itself.
    EXPECT_EQ(Hint(), std::vector<std::string>{"Lock"});
    mg::LogCapture second;  // line 1 goes twice: with the key and with the door
    ASSERT_TRUE(Use("Doors/OfficeDoor"));
    EXPECT_TRUE(second.Contains("Cant found same text to destroy!"));
    EXPECT_TRUE(Find("Doors/OfficeDoor")->GetComponent<InvolveDoor>()->IsOpened());
    EXPECT_EQ(TaskLines(), Lines({0, 2}));
    EXPECT_EQ(Hint(), (std::vector<std::string>{"Note1Lock1", "Note2Lock1"}));

    // The two halves: the second leaves the full note in the inventory instead of the halves.
    Take("Items/Note1Lock1");
    EXPECT_EQ(TaskLines(), Lines({0, 2, 4}));
    EXPECT_EQ(Hint(), std::vector<std::string>{"Note2Lock1"}) << "the taken half leaves the hint";
    {
        mg::LogCapture log;  // each half asks for the code line
        Take("Items/Note2Lock1");
        EXPECT_TRUE(log.Contains("Cant add task text in task manager!"));
    }
    EXPECT_EQ(TaskLines(), Lines({0, 4}));
    EXPECT_TRUE(InInventory("Items/FullNote"));
    EXPECT_FALSE(InInventory("Items/Note1Lock1"));
    EXPECT_FALSE(InInventory("Items/Note2Lock1"));
    EXPECT_EQ(Hint(), std::vector<std::string>{"KeypadCorridor"});

    // The code as read on the note opens the code door; a wrong one does not.
    const std::string code = CodeOnTheNote();
    ASSERT_EQ(code.size(), 6u);
    std::string wrong = code;
    // Changes the first digit to one that surely differs: a code beginning with 1 gets a 2, and
    // any other gets a 1. The length stays at six, so the keypad receives a complete but wrong
    // entry.
    wrong[0] = code[0] == '1' ? '2' : '1';
    Type(wrong);
    EXPECT_FALSE(Find("Doors/CodeDoor")->GetComponent<InvolveDoor>()->IsOpened());
    // Also shows that a wrong entry leaves nothing behind: the right six digits work straight
    // after it.
    Type(code);
    EXPECT_TRUE(Find("Doors/CodeDoor")->GetComponent<InvolveDoor>()->IsOpened());
    EXPECT_FALSE(InInventory("Items/FullNote"));
    EXPECT_EQ(TaskLines(), Lines({0, 5}));
    EXPECT_EQ(Hint(), std::vector<std::string>{"KeyBronze"});

    // By now the office key and both halves are in carried and are offered to this door, so the
    // refusal shows that other items do not open it.
    EXPECT_FALSE(Use("Doors/StoreroomDoor"));
    Take("Items/KeyBronze");
    EXPECT_EQ(TaskLines(), Lines({0, 6}));
    EXPECT_EQ(Hint(), std::vector<std::string>{"Padlock"});
    ASSERT_TRUE(Use("Doors/StoreroomDoor"));
    EXPECT_TRUE(Find("Doors/StoreroomDoor")->GetComponent<InvolveDoor>()->IsOpened());
    EXPECT_EQ(TaskLines(), Lines({0}));
    EXPECT_EQ(Hint(), std::vector<std::string>{"BronzeSymbol"});
    {
        // This capture closes before the one named end is opened, so the check for warnings
        // further down covers the lock and what follows, not this pick-up.
        mg::LogCapture log;
        Take("Items/BronzeSymbol");
    }
    EXPECT_EQ(TaskLines(), Lines({0, 7}));
    EXPECT_EQ(Hint(), std::vector<std::string>{"BronzeSymbolSightPoint"});

    // The symbol into the lock: the lock shines and the chapter ends three seconds later.
    mg::LogCapture end;
    ASSERT_TRUE(Use("ChapterLocks/BronzeMainLock"));
    EXPECT_TRUE(
        Find("ChapterLocks/BronzeMainLock/Particles")->GetComponent<mg::ParticleSystem>()->isPlaying());
    EXPECT_TRUE(Find("ChapterLocks/BronzeMainLock/BronzeSymbolFiller")->activeSelf());
    // The ward is counted as soon as the symbol is set, while the chapter's own keys are still
    // missing almost three seconds later.
    EXPECT_EQ(mg::Preferences::GetInt("NormalChapterOneFearWardAccrued"), 1);
    EXPECT_EQ(mg::Preferences::GetInt("FearWardCount"), 1);
    world->Seconds(2.8f);
    EXPECT_FALSE(mg::Preferences::HasKey("ChapterOne"));
    EXPECT_FALSE(enemy->NoizeDetecting()) << "deaf until the chapter's end";
    EXPECT_TRUE(enemy->IsFreezed()) << "frozen until the chapter's end";
    // The frame of the chapter's end, before chapter Two starts on the next.
    for (int i = 0; i < 60 && !mg::Preferences::HasKey("ChapterOne"); ++i)
        world->Frames(1);

    EXPECT_EQ(mg::Preferences::GetString("ChapterOne"), "Done");
    EXPECT_EQ(mg::Preferences::GetString("ContinueQuality"), "Normal");
    EXPECT_EQ(mg::Preferences::GetString("ReachedChapterOneNormal"), "Yes");
    EXPECT_TRUE(mg::Preferences::HasKey("ShownChaperBtn"));
    EXPECT_EQ(mg::Preferences::GetString("ShowRateUs"), "True");
    EXPECT_EQ(mg::Preferences::GetInt("last_opened_chapter"), 2);
    EXPECT_TRUE(enemy->NoizeDetecting());
    EXPECT_FALSE(enemy->IsFreezed());
    // Chapter Two follows in the same scene, with its own lines.
    world->Frames(3);
    EXPECT_EQ(qs->CurrentQuestId(), "ChapterTwo");
    EXPECT_EQ(TaskLines(),
              (std::vector<std::string>{kChapterOneHouse, "Find what opens the tin lock in the hall",
                                        "Find the key with the green tag"}));
    for (const auto& line : end.Lines())
        EXPECT_TRUE(line.level != mg::LogLevel::Error && line.level != mg::LogLevel::Warning) << line.message;

    // The exact sequence since Start cleared the events. An extra mark fails as surely as a
    // missing one, so this also shows that taking the office key and typing the wrong code send
    // none. A step usually closes the old number and opens the next: the office door ends Quest02,
    // then starts and completes Quest03.
    const std::vector<std::string> marks = {
        // Init at the scene's load, of chapters One, Two (which names the chapter), Three, Four
        // (whose mark names the difficulty) and Five (whose first time mark names the
        // difficulty), then Starting.
        "TimeComplete:Difficulty0:Chapter0:Quest01", "DifficultyStart:Difficulty0:Chapter0:Quest02",
        "TimeComplete:Difficulty0:Chapter0:Quest01", "DifficultyStart:Difficulty0:ChapterOne:Quest02",
        "TimeComplete:Difficulty0:Chapter0:Quest01", "DifficultyStart:Difficulty0:Chapter0:Quest02",
        "TimeComplete:DifficultyNormal:Chapter0:Quest02", "TimeComplete:DifficultyNormal:Chapter0:Quest01",
        "DifficultyStart:Difficulty0:Chapter0:Quest02", "TimeComplete:Difficulty0:Chapter0:Quest01",
        "DifficultyStart:Difficulty0:Chapter0:Quest02", "start:Difficulty0:Chapter0:Quest02",
        // The office door.
        "TimeComplete:Difficulty0:Chapter0:Quest02", "DifficultyStart:Difficulty0:Chapter0:Quest03",
        "complete:Difficulty0:Chapter0:Quest03",
        // The second half: once for each hall pick-up.
        "TimeComplete:Difficulty0:Chapter0:Quest03", "DifficultyStart:Difficulty0:Chapter0:Quest04",
        "complete:Difficulty0:Chapter0:Quest04", "TimeComplete:Difficulty0:Chapter0:Quest04",
        "DifficultyStart:Difficulty0:Chapter0:Quest04", "complete:Difficulty0:Chapter0:Quest04",
        // The code door before the bronze key.
        "TimeComplete:Difficulty0:Chapter0:Quest04", "complete:Difficulty0:Chapter0:Quest05",
        "TimeComplete:Difficulty0:Chapter0:Quest05", "complete:Difficulty0:Chapter0:Quest06",
        // The bronze key after both halves.
        "TimeComplete:Difficulty0:Chapter0:Quest06", "DifficultyStart:Difficulty0:Chapter0:Quest06",
        "complete:Difficulty0:Chapter0:Quest06",
        // The padlock door.
        "TimeComplete:Difficulty0:Chapter0:Quest06", "DifficultyStart:Difficulty0:Chapter0:Quest07",
        "complete:Difficulty0:Chapter0:Quest07",
        // The symbol set.
        "TimeComplete:Difficulty0:Chapter0:Quest07", "DifficultyFinish:Difficulty0:Chapter0:Quest07",
        "complete:Difficulty0:Chapter0:Quest07",
        // Chapter Two's start, on the step chapter One left.
        "start:Difficulty0:Chapter1:Quest07"};
    EXPECT_EQ(StepMarks(), marks);
    // This event is not a step mark, so StepMarks leaves it out and it is looked for in the raw
    // list.
    bool success = false;
    for (const auto& e : mg::AnalyticsClient::SentEvents())
        success |= e.eventId == "ActivateEntitySuccess:GameWindow:Involve entity OfficeDoor";
    EXPECT_TRUE(success);
}

TEST_F(ChapterOneRun, InGhostModeTheChapterGivesNoWardSavesNothingAndLeavesTheMaulgrimDeaf) {
    Start(MaulgrimBehaviourEnum::Ghost);
    PlayToTheSymbol();
    ASSERT_TRUE(Use("ChapterLocks/BronzeMainLock"));
    // Runs past the three seconds after which the chapter ends, so the missing keys below are not
    // merely late.
    world->Seconds(3.2f);
    EXPECT_FALSE(mg::Preferences::HasKey("NormalChapterOneFearWardAccrued"));
    EXPECT_EQ(mg::Preferences::GetInt("FearWardCount"), 0);
    EXPECT_FALSE(mg::Preferences::HasKey("ChapterOne"));
    EXPECT_FALSE(mg::Preferences::HasKey("ReachedChapterOneNormal"));
    EXPECT_FALSE(EnemyController::Instance()->NoizeDetecting());
    std::vector<std::string> marks = StepMarks();
    // Guards the index below: with fewer than two marks, the unsigned size() - 2 would wrap round
    // to a huge number.
    ASSERT_GE(marks.size(), 2u);
    EXPECT_EQ(marks[marks.size() - 2], "complete:Difficulty_GhostModeLevel:Chapter0:Quest07");
    EXPECT_EQ(marks.back(), "start:Difficulty0:Chapter1:Quest07") << "chapter Two's start, in every mode";
}

TEST_F(ChapterOneRun, TheBronzeKeyBeforeTheCodeLeavesOutItsLineAndTheMarksOfStepFive) {
    Start();
    Take("Items/OfficeKey");
    {
        mg::LogCapture log;
        ASSERT_TRUE(Use("Doors/OfficeDoor"));
    }
    Take("Items/Note1Lock1");
    // Before the second half the step goes back to "03".
    {
        mg::LogCapture log;  // line 5 was never shown
        Take("Items/KeyBronze");
    }
    EXPECT_EQ(AnalyticHelperService::CurrentQuestId(), "03");
    EXPECT_EQ(TaskLines(), Lines({0, 2, 4, 6})) << "line 5 was never there, so only 6 is added";
    {
        mg::LogCapture log;
        Take("Items/Note2Lock1");
    }
    // Remembers how many marks there are before the code is typed, so that only those sent by the
    // code door are compared.
    const auto before = StepMarks().size();
    Type(CodeOnTheNote());
    EXPECT_EQ(TaskLines(), Lines({0, 6}));
    // Held in a variable because both iterators of the range must come from the same vector, and
    // another call would return a new one. The usual order sends four marks here, ending Quest04,
    // completing and ending Quest05, then completing Quest06. With the bronze key already taken,
    // the Quest05 pair is left out.
    const std::vector<std::string> all = StepMarks();
    EXPECT_EQ(std::vector<std::string>(all.begin() + static_cast<long>(before), all.end()),
              (std::vector<std::string>{"TimeComplete:Difficulty0:Chapter0:Quest04",
                                        "complete:Difficulty0:Chapter0:Quest06"}));
    EXPECT_EQ(Hint(), std::vector<std::string>{"Padlock"}) << "not moved to the key already taken";
}

// The keyed doors are used through their own leaves: the lock hanging on them takes no aim.
TEST_F(ChapterOneRun, TheLockedDoorsAreAimedAtAsDoors) {
    Start();
    // One row per keyed door: where the player stands, the point looked at, and the clip expected
    // when the door refuses.
    struct Case {
        const char* door;
        mg::Vector3 feet, target;
        const char* voice;
    };
    const Case cases[] = {
        {"Doors/OfficeDoor",
         {7.0f, 0.f, 11.0f},
         {8.f, 1.2f, 11.2f},
         "sounds/voices/en/player_office_locked.ogg"},
        {"Doors/StoreroomDoor",
         {7.0f, 0.f, 5.0f},
         {7.2f, 1.2f, 4.f},
         "sounds/voices/en/player_padlock_locked.ogg"},
    };
    for (const Case& c : cases) {
        mgtest::ChapterPlay::Face(c.feet, c.target);
        world->Frames(2);
        // Compares against the door's own component, so aiming that stopped at the hanging lock
        // would fail here.
        EXPECT_EQ(player->Interaction()->GetInvolveComponent(), Find(c.door)->GetComponent<InvolveDoor>())
            << c.door;
        // Without its key the player says which key the door wants.
        mg::GameObject* button = Find("PlayScreen/Screen/Play/Interact");
        ASSERT_TRUE(button && button->activeInHierarchy()) << c.door;
        // Goes through the on-screen button and not through Use, since the spoken refusal belongs
        // to the player's real path.
        ASSERT_NE(mg::UISystem::Current()->PressWidget(*button), nullptr) << c.door;
        world->Frames(1);
        mg::AudioSource* voice = player->AudioController()->VoiceSource();
        ASSERT_TRUE(voice->clip) << c.door;
        EXPECT_EQ(voice->clip->path(), c.voice) << c.door;
        EXPECT_TRUE(voice->isPlaying()) << c.door;
        EXPECT_FALSE(Find(c.door)->GetComponent<InvolveDoor>()->IsOpened()) << c.door;
        world->Seconds(4.f);  // the line is said to its end
    }
}

TEST_F(ChapterOneRun, ARussianProfileReadsTheTitleAndTheLinesInRussian) {
    // Set before Start, so the scene loads with the language already chosen.
    mg::Preferences::SetString("EnglishLocalization", "No");
    Start();
    // Half a second is enough because Start has already let game time run while the player was
    // being driven.
    world->Seconds(0.5f);  // the title comes six seconds after the chapter starts
    auto* screen = world->engine().FindFirst<GameScreenUIController>();
    ASSERT_TRUE(screen && screen->MassageText());
    EXPECT_EQ(screen->MassageText()->text, "Глава первая. Бронзовый замок");
    EXPECT_EQ(TaskLines(), (std::vector<std::string>{"Выбраться из дома", "Найти ключ от кабинета"}));
}

TEST_F(ChapterOneRun, TheOfficeExitTriggerGoesOnItsFirstEntry) {
    Start();
    auto* trigger = Find("Triggers/LeaveOffice")->GetComponent<EventTrigger>();
    player->EventTriggerEnter(trigger);
    world->Frames(1);
    // Looked up again by path, since the earlier pointer must not be used once the trigger has
    // been removed.
    EXPECT_EQ(Find("Triggers/LeaveOffice"), nullptr);
}

TEST_F(ChapterOneRun, TheMaulgrimGoesToItsFirstPointFourteenGameSecondsAfterTheStart) {
    Start();
    auto* enemy = EnemyController::Instance();
    const mg::Vector3 first = Find("EnemyWayPoints/ChapterOneDefault/P1")->transform().position();
    // Distance on the ground plane: y is left out, so a difference in height between the Maulgrim
    // and the marker does not count. An offset of 3 in x and 4 in z gives 5.
    auto away = [&] {
        mg::Vector3 d = enemy->transform().position() - first;
        return std::sqrt(d.x * d.x + d.z * d.z);
    };
    // Game time already spent inside Start, to be taken off the fourteen seconds below.
    const float woke = mg::Time::time();
    EXPECT_GT(away(), 1.f);
    // The task window holds game time: the fourteen seconds wait with it.
    auto* tasks = world->engine().FindFirst<TaskUIController>();
    tasks->Show();
    // Longer than the whole fourteen seconds, so the move would have happened here if the open
    // window did not hold the clock.
    world->Seconds(20.f);
    EXPECT_GT(away(), 1.f);
    tasks->Hide();
    // Brings game time to 13.9 whatever Start used up: if woke is 6, this waits 7.9. The 0.2 after
    // it crosses the fourteen-second mark, which pins the move to a narrow gap.
    world->Seconds(13.9f - woke);
    EXPECT_GT(away(), 1.f);
    world->Seconds(0.2f);
    EXPECT_LT(away(), 0.5f);
    // The wake-up's walk is long over; the Maulgrim stands where it was put for the whole chapter.
    world->Seconds(40.f);
    EXPECT_TRUE(enemy->IsFreezed());
    EXPECT_LT(away(), 0.5f);
}

// A run killed in the middle of chapter One, and one killed right after its end.
TEST_F(ChapterOneRun, ARestartAfterAKillBeginsTheChapterAgainOrShowsItsAfterState) {
    mgtest::TempDir folder;
    for (bool finish : {false, true}) {
        const auto file = folder.Path() / (finish ? "done.db" : "middle.db");
        // The first run happens in a child process, so its world, its carried items and its memory
        // vanish with it. What reaches the parent is the preferences file, as with a real restart.
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            auto store = mg::PreferencesStore::Open(file);
            mg::Preferences::SetCurrent(store.get());
            Start();
            PlayToTheSymbol();
            if (finish) {
                Use("ChapterLocks/BronzeMainLock");
                world->Seconds(3.2f);
            }
            // SIGKILL cannot be caught, so no destructor or exit handler gets a chance to save.
            // What the parent reads must already have been written during play.
            kill(getpid(), SIGKILL);
            // Reached only if the kill fails. The process then ends with a normal exit status,
            // which the check on the signal rejects, and _exit keeps the child from running the
            // test program's exit handlers.
            _exit(3);
        }
        int status = 0;
        // Blocks until the child is gone, so the file is opened again only after the first run has
        // let go of it.
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the first run was to be killed";

        auto store = mg::PreferencesStore::Open(file);
        mg::Preferences::SetCurrent(store.get());
        // Opened before Start so that errors during the scene's load are caught too.
        mg::LogCapture log;
        Start();
        for (const auto& line : log.Lines())
            EXPECT_NE(line.level, mg::LogLevel::Error) << line.message;
        if (!finish) {
            // Nothing of the unfinished run is kept: the quest, its lines, the items and the locks
            // are back at their beginning.
            EXPECT_EQ(qs->CurrentQuestId(), "ChapterOne");
            EXPECT_EQ(TaskLines(), Lines({1}));
            EXPECT_EQ(One()->NotesPickedUp(), 0);
            for (const char* path :
                 {"Items/OfficeKey", "Items/Note1Lock1", "Items/KeyBronze", "Items/BronzeSymbol"})
                EXPECT_TRUE(Find(path)->activeSelf()) << path;
            EXPECT_FALSE(Find("Doors/OfficeDoor")->GetComponent<InvolveDoor>()->IsOpened());
            // The key was taken in the child, so carried is empty here and the door has nothing to
            // accept.
            EXPECT_FALSE(Use("Doors/OfficeDoor")) << "locked to its key again";
            EXPECT_FALSE(Find("ChapterLocks/BronzeMainLock/BronzeSymbolFiller")->activeSelf());
        } else {
            EXPECT_EQ(qs->CurrentQuestId(), "ChapterTwo");
            world->Frames(1);
            for (const char* gone :
                 {"Items/OfficeKey", "Items/KeyBronze", "Items/ToolBox", "Items/BronzeSymbol",
                  "Items/Note1Lock1", "Items/Note2Lock1", "Triggers/TrigerOpenAndCloseDoor"})
                EXPECT_EQ(Find(gone), nullptr) << gone;
            // The symbol shows in the lock although its pick-up is gone, so the finished state is
            // rebuilt from the preferences alone.
            EXPECT_TRUE(Find("ChapterLocks/BronzeMainLock/BronzeSymbolFiller")->activeSelf());
            // Both keyed doors open to a hand with nothing in it.
            EXPECT_TRUE(Use("Doors/OfficeDoor"));
            EXPECT_TRUE(Use("Doors/StoreroomDoor"));
            EXPECT_EQ(TaskLines().size(), 3u) << "the standing line and chapter Two's first two";
        }
        // The world goes first, while the store is still open. The current pointer is then
        // cleared, because store is local to this pass and would leave it dangling.
        world.reset();
        mg::Preferences::SetCurrent(nullptr);
    }
}

}  // namespace
