/*
 * Drives the quest sequencer from a fresh start to the end of a run, using a scripted chapter
 * whose ending is chosen in its scene data. JSON builders make a scene where each chapter owns a
 * set of objects, and the QuestSequencer fixture loads it. The tests play by calling the player
 * controller, whose events reach the current chapter. Progress is kept in preferences, so a test
 * that needs earlier progress writes it before calling Start. The final test goes through the real
 * menu and loading screen with a script driver.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "Analytics/AnalyticHelperService.h"
#include "App/GameRuntime.h"
#include "App/ScriptDriver.h"
#include "Core/ComplexityController.h"
#include "Core/EnemyBehaviourController.h"
#include "Enemy/SecondSight.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Time.h"
#include "Platform/Preferences/Preferences.h"
#include "Platform/Preferences/PreferencesStore.h"
#include "Platform/SceneData/ComponentRegistry.h"
#include "Platform/SceneData/FieldVisitor.h"
#include "Platform/UI/Text.h"
#include "Player/EventTrigger.h"
#include "Player/HideComponent.h"
#include "Player/PlayerController.h"
#include "QuestSystems/DoorKey.h"
#include "QuestSystems/EventTriggerPart.h"
#include "QuestSystems/PickUp.h"
#include "QuestSystems/Quest.h"
#include "QuestSystems/QuestSystem.h"
#include "Storage/SaveManagementHelper.h"
#include "Support/MemoryPreferences.h"
#include "Support/TempDir.h"
#include "Support/TestWorld.h"
#include "UI/GameScreenUIController.h"
#include "UI/TaskUIController.h"
#include "UI/UIController.h"
#include "World/InvolveDoor.h"
#include "World/PickUpComponent.h"

namespace {

// A small chapter in the shape the real ones take: a key and its door, then a note, a hiding
// place and a trigger volume. `_endsOn` picks how it ends, so one fixture covers every kind.
class FixtureChapter : public Quest {
    MG_COMPONENT(FixtureChapter)
public:
    // Binds the scene data to the fields. The names must match the keys written by ChapterData,
    // and the base class visits its own fields, such as the id and task texts, first.
    void Visit(mg::FieldVisitor& v) override {
        Quest::Visit(v);
        v("_key", _key);
        v("_note", _note);
        v("_trigger", _trigger);
        v("_bed", _bed);
        v("_endsOn", _endsOn);
        v("_sloppyEnd", _sloppyEnd);
    }
    // Sets up the parts without starting the chapter; the counter lets tests tell an initialised
    // chapter from one that was skipped as done.
    void Init() override {
        ++inits;
        _key.Init();
        _note.Init();
        _trigger.Init();
    }
    // Puts the chapter's world into its finished state without playing it: the door opens with no
    // key involved. A chapter already marked done gets this call when the scene starts, and no
    // Init.
    void EndQuest() override {
        ++endQuests;
        if (auto* door = _key.SceneInvolve.Get()) door->OpenDoor();
    }
    // Shows the first task and sets the hint. The "door" ending activates the key part and points
    // at the key alone; any other ending activates the note and points at a list of note and bed.
    void Starting() override {
        ++startings;
        AddTaskText(TaskText(0));
        if (_endsOn == "door") {
            _key.Activate();
            SetFindObject(_key.KeyObject.Get());
            return;
        }
        _note.Activate();
        // The list is shared with the base class, so entries erased from it later vanish from the
        // hint without another SetFindObject call.
        _targets = std::make_shared<FindList>();
        _targets->emplace_back(_note.SceneObject.Get());
        _targets->emplace_back(_bed ? &_bed->gameObject() : nullptr);
        SetFindObject(_targets);
    }
    // Offers the pick-up to both parts, and each part decides whether it is its own. On a match
    // the callback swaps task 0 for task 1 and moves the hint on.
    void OnPickUp(PickUpComponent* pickUp) override {
        _key.OnPickUp(pickUp, [this] {
            DeleteTaskText(TaskText(0));
            AddTaskText(TaskText(1));
            SetFindObject(&_key.SceneInvolve->gameObject());
        });
        _note.OnPickUp(pickUp, [this] {
            DeleteTaskText(TaskText(0));
            AddTaskText(TaskText(1));
            // The live list: the note leaves the hint, the bed stays.
            std::erase_if(*_targets,
                          [this](const mg::Ref<mg::GameObject>& o) { return o == _note.SceneObject; });
        });
    }
    void OnInvolve(InvolveComponent* involve) override {
        _key.OnInvolve(involve, [this] { End(); });
    }
    void OnHide(HideComponent* hide) override {
        // Hiding counts once, in this chapter's own bed, and after the note was picked up. Hiding
        // earlier changes nothing, so the player has to hide again once the note is taken.
        if (!hide || hide != _bed.Get() || !_note.PickUped() || _hidden) return;
        _hidden = true;
        DeleteTaskText(TaskText(1));
        AddTaskText(TaskText(2));
        _trigger.Activate();
    }
    // The part reports its volume, but the chapter ends only if the player has hidden and the data
    // chose the "trigger" ending.
    void OnEventTriggerEnter(EventTrigger* trigger) override {
        _trigger.OnEventTriggerEnter(trigger, [this] {
            if (_hidden && _endsOn == "trigger") End();
        });
    }

    int inits = 0, endQuests = 0, startings = 0;
    DoorKey _key;
    PickUp _note;
    EventTriggerPart _trigger;
    mg::Ref<HideComponent> _bed;

private:
    // Removes the task line still on screen, which is 1 after the key was picked up or 2 after
    // hiding, and then reports the end. The line has to go first, because QuestDone hands over to
    // the sequencer.
    void End() {
        DeleteTaskText(TaskText(_endsOn == "door" ? 1 : 2));
        QuestDone();
        if (!_sloppyEnd) return;
        // What a careless chapter does after reporting its end; none of it may reach the next.
        AddTaskText(TaskText(2));
        SetFindObject(_key.KeyObject.Get());
        // Half a second is long enough for the next chapter to have started, so this write tests a
        // late callback from a chapter that is no longer current.
        Delay(0.5f, [this] { AddTaskText(TaskText(0)); });
    }

    std::string _endsOn = "door";
    bool _sloppyEnd = false;
    bool _hidden = false;
    // Built by Starting for endings other than "door"; with that ending it stays null.
    std::shared_ptr<FindList> _targets;
};

// Runs during static initialisation, before main starts the tests, so that scene data can create
// the chapter by its type name.
const bool kQuestSystemRegistered = [] {
    mg::ComponentRegistry::Instance().Register<FixtureChapter>();
    return true;
}();

// Makes the three texts that the chapter reads as TaskText(0) to TaskText(2). Prefix "C0" gives
// "C0 task 0", "C0 task 1" and "C0 task 2", so a line on screen shows which chapter wrote it.
mg::Json Texts(const std::string& prefix) {
    mg::Json texts = mg::Json::array();
    for (int i = 0; i < 3; ++i)
        texts.push_back({{"_textEn", prefix + " task " + std::to_string(i)}, {"_textRu", "ru"}});
    return texts;
}

// Chapter `i` of the fixture: its own key, door, note, bed and trigger under "World/C<i>".
mg::Json ChapterData(int i, const std::string& id, const std::string& endsOn, bool sloppy = false) {
    // The references below are paths into the tree built by ChapterWorld for the same index, so
    // the object names in both functions must agree.
    const std::string w = "World/C" + std::to_string(i);
    return {{"name", "Chapter" + std::to_string(i)},
            {"components",
             {{{"type", "FixtureChapter"},
               {"_id", id},
               {"_questName", {{"_textEn", "Title " + std::to_string(i)}, {"_textRu", "ru"}}},
               {"_taskTexts", Texts("C" + std::to_string(i))},
               {"_key", {{"SceneInvolve", w + "/Door"}, {"KeyObject", w + "/Key"}}},
               {"_note", {{"SceneObject", w + "/Note"}}},
               {"_trigger", {{"Trigger", w + "/Trigger"}}},
               {"_bed", w + "/Bed"},
               {"_endsOn", endsOn},
               {"_sloppyEnd", sloppy}}}}};
}

mg::Json ChapterWorld(int i) {
    // Chapters stand 3 m apart along x, so their objects do not coincide. For chapter 1 the root
    // is at (3, 0, 6), which puts its key at (3, 0.5, 6) and its door at (3, 0, 8).
    const float x = 3.f * static_cast<float>(i);
    return mg::Json::parse(R"({"name":"C)" + std::to_string(i) + R"(","position":[)" + std::to_string(x) +
                           R"(,0,6],"children":[
      {"name":"Key","position":[0,0.5,0],"components":[{"type":"BoxCollider","size":[0.2,0.2,0.2]},
        {"type":"PickUpComponent","_item":{"_name":"Key","_itemType":"Key"}}]},
      {"name":"Note","position":[1,0.5,0],"components":[{"type":"BoxCollider","size":[0.2,0.2,0.2]},
        {"type":"PickUpComponent","_item":{"_name":"Note","_itemType":"PartKeyNote"}}]},
      {"name":"Door","position":[0,0,2],"components":[{"type":"BoxCollider","size":[1,2,0.1]},
        {"type":"Animation","clip":"animation/world/door_swing.json","playAutomatically":false},
        {"type":"InvolveDoor"}]},
      {"name":"Bed","position":[1,0,2],"components":[{"type":"BoxCollider","size":[1,0.5,2]},{"type":"HideComponent"}]},
      {"name":"Trigger","position":[2,1,0],"components":[{"type":"BoxCollider","size":[1,2,1],"isTrigger":true},
        {"type":"EventTrigger"}]}]})");
}

// Two chapters (ids as the game's first two) or three, with the play screen and the player.
mg::Json FixtureScene(const std::vector<mg::Json>& chapters) {
    mg::Json objects = mg::Json::array();
    objects.push_back(mg::Json::parse(R"({"name":"Floor","position":[0,-0.05,0],
      "components":[{"type":"BoxCollider","size":[40,0.1,40]}]})"));
    objects.push_back(mg::Json::parse(R"({"template":"Player","position":[0,1.2,0]})"));
    objects.push_back(mg::Json::parse(R"({"template":"PlayScreen"})"));
    objects.push_back(mg::Json::parse(R"({"name":"SecondSight","components":[{"type":"SecondSight"}]})"));
    mg::Json world = {{"name", "World"}, {"children", mg::Json::array()}};
    mg::Json quests = mg::Json::array();
    // Each chapter's position in the vector fixes its world objects, its path and its place in the
    // running order. ChapterData must therefore have been called with the same index, or the
    // "Quests/Chapter<i>" paths would not resolve.
    for (size_t i = 0; i < chapters.size(); ++i) {
        world["children"].push_back(ChapterWorld(static_cast<int>(i)));
        quests.push_back("Quests/Chapter" + std::to_string(i));
    }
    objects.push_back(world);
    objects.push_back({{"name", "Quests"},
                       {"components",
                        {{{"type", "MidChapterSaveStorage"}},
                         {{"type", "QuestSystem"},
                          {"_playerController", "Player"},
                          {"_quests", quests},
                          {"_questTargetText", {{"_textEn", "Get out of the house"}, {"_textRu", "ru"}}}}}},
                       {"children", chapters}});
    return {{"objects", objects}};
}

// Holds one loaded world and its sequencer. Loading is left to Start and not done in SetUp, so
// that a test can first write marks, begin a log capture or fork.
class QuestSequencer : public ::testing::Test {
protected:
    void SetUp() override { ComplexityController::SetComplexity(GameQuality::Normal); }
    void Start(const std::vector<mg::Json>& chapters, const char* mode = "Normal") {
        world = std::make_unique<mgtest::TestWorld>();
        mg::Json scene = FixtureScene(chapters);
        scene["objects"].push_back(
            {{"name", "PlayMode"}, {"components", {{{"type", "EnemyBehaviourController"}}}}});
        world->Load("SC_Game", scene);
        // The mode is set after loading but before the first frames, so the scene already has it
        // when it begins to run.
        EnemyBehaviourController::instance()->CurrentState =
            std::string(mode) == "Ghost" ? MaulgrimBehaviourEnum::Ghost : MaulgrimBehaviourEnum::Normal;
        // Two frames let the sequencer initialise and start a chapter. The time scale is then put
        // to 1, because chapter titles wait on game time.
        world->Frames(2);
        mg::Time::SetTimeScale(1.f);
        qs = QuestSystem::Instance();
        ASSERT_NE(qs, nullptr);
    }
    FixtureChapter* Chapter(int i) {
        return world->Find("Quests/Chapter" + std::to_string(i))->GetComponent<FixtureChapter>();
    }
    std::vector<std::string> TaskLines() {
        std::vector<std::string> out;
        // Lines are shown as "- text".
        for (auto* t : world->engine().FindFirst<TaskUIController>()->Lines())
            out.push_back(t->text.substr(t->text.rfind("- ", 0) == 0 ? 2 : 0));
        return out;
    }
    // Gives the message the player can see now. A missing screen, a missing text and a hidden text
    // all come back as an empty string, so a stale text on an inactive object does not count.
    std::string Message() {
        auto* screen = world->engine().FindFirst<GameScreenUIController>();
        auto* text = screen ? screen->MassageText() : nullptr;
        return text && text->gameObject().activeInHierarchy() ? text->text : "";
    }
    PlayerController* Player() { return PlayerController::Instance(); }
    PickUpComponent* PickUpOf(int chapter, const char* name) {
        return world->Find("World/C" + std::to_string(chapter) + "/" + name)->GetComponent<PickUpComponent>();
    }
    InvolveDoor* Door(int chapter) {
        return world->Find("World/C" + std::to_string(chapter) + "/Door")->GetComponent<InvolveDoor>();
    }
    // Closes the task window if it is open and sets game time running again, so the seconds a test
    // simulates next count towards delays and titles.
    void CloseTaskWindow() {
        if (auto* tasks = world->engine().FindFirst<TaskUIController>(); tasks && tasks->IsOpen())
            tasks->Back();
        mg::Time::SetTimeScale(1.f);
    }

    // Declared before the world, so the preferences outlive it when the fixture is destroyed.
    mgtest::MemoryPreferences prefs;
    std::unique_ptr<mgtest::TestWorld> world;
    QuestSystem* qs = nullptr;
};

// Chapters still ahead are initialised at the start too, which hides their unplaced objects, but
// only the current one is started.
TEST_F(QuestSequencer, AFreshProfileInitialisesEveryChapterAndStartsTheFirstWithItsTitleAfterSixSeconds) {
    Start({ChapterData(0, "ChapterOne", "door"), ChapterData(1, "ChapterTwo", "trigger")});
    EXPECT_EQ(qs->CurrentQuest(), Chapter(0));
    EXPECT_EQ(qs->CurrentChapterNumber(), 1);
    EXPECT_EQ(Chapter(0)->inits, 1);
    EXPECT_EQ(Chapter(1)->inits, 1);
    EXPECT_EQ(Chapter(1)->startings, 0);
    EXPECT_EQ(TaskLines(), (std::vector<std::string>{"Get out of the house", "C0 task 0"}));
    // A death now reports seconds since the chapter began, not since 1970.
    EXPECT_LT(AnalyticHelperService::SecondsSinceChapterStart(), 60);
    EXPECT_LT(AnalyticHelperService::SecondsSinceQuestStart(), 60);
    // Parts hide what is not placed yet; the first chapter placed its key.
    EXPECT_TRUE(PickUpOf(0, "Key")->gameObject().activeSelf());
    EXPECT_FALSE(PickUpOf(1, "Note")->gameObject().activeSelf());

    // Two checks bracket the six-second delay: nothing at 5.5 s, the title by 7 s.
    world->Seconds(5.5f);
    EXPECT_EQ(Message(), "");
    world->Seconds(1.5f);
    EXPECT_EQ(Message(), "Title 0");
}

// Ten seconds at time scale 0 must not use up any of the six-second delay. A title counting real
// time would already have come and gone behind the loading screen.
TEST_F(QuestSequencer, TheTitleWaitsGameTimeSoAPausedScreenHidesNothingFromThePlayer) {
    Start({ChapterData(0, "ChapterOne", "door"), ChapterData(1, "ChapterTwo", "trigger")});
    // The loading screen holds the game at time scale 0 for ten seconds.
    mg::Time::SetTimeScale(0.f);
    world->Seconds(10.f);
    EXPECT_EQ(Message(), "");
    mg::Time::SetTimeScale(1.f);
    world->Seconds(5.5f);
    EXPECT_EQ(Message(), "");
    world->Seconds(1.5f);
    EXPECT_EQ(Message(), "Title 0");
}

TEST_F(QuestSequencer, AChapterEndedByItsDoorSavesAndStartsTheNextInTheSameScene) {
    // The first chapter is built with the sloppy ending, so it goes on writing a task line, a hint
    // and a delayed line after reporting its end.
    Start({ChapterData(0, "ChapterOne", "door", true), ChapterData(1, "ChapterTwo", "trigger")});
    // Changed after the start, so the saved quality and the "Reached" key must follow the
    // difficulty at the moment the chapter ends.
    ComplexityController::SetComplexity(GameQuality::Hard);
    Player()->PickUp(PickUpOf(0, "Key"));
    EXPECT_EQ(TaskLines(), (std::vector<std::string>{"Get out of the house", "C0 task 1"}));
    Player()->Involve(Door(0));

    // Read before another frame runs: the save belongs to the chapter's end itself and does not
    // wait for the next chapter to start.
    EXPECT_EQ(mg::Preferences::GetString("ChapterOne"), "Done");
    EXPECT_EQ(mg::Preferences::GetString("ContinueQuality"), "Hard");
    EXPECT_EQ(mg::Preferences::GetString("ReachedChapterOneHard"), "Yes");
    world->Frames(2);
    EXPECT_EQ(qs->CurrentQuest(), Chapter(1));
    EXPECT_EQ(Chapter(1)->startings, 1);
    // The ended chapter's own writes after its end reached nothing: only the next chapter's
    // lines, and the hint points at the next chapter's targets.
    EXPECT_EQ(TaskLines(), (std::vector<std::string>{"Get out of the house", "C1 task 0"}));
    ASSERT_TRUE(qs->CurrentQuest()->CurrentFindingObjs());
    EXPECT_EQ(qs->CurrentQuest()->CurrentFindingObjs()->front().Get(), &PickUpOf(1, "Note")->gameObject());
    CloseTaskWindow();
    // One second covers both the sloppy chapter's write at 0.5 s and the title of a later chapter,
    // which comes after one second.
    world->Seconds(1.f);
    EXPECT_EQ(TaskLines(), (std::vector<std::string>{"Get out of the house", "C1 task 0"}));
    EXPECT_EQ(Message(), "Title 1");
}

TEST_F(QuestSequencer, AChapterEndedByATriggerVolumeStopsBeforeTheNextStarts) {
    // A third chapter follows, so a sequencer that advanced twice would show up as chapter 2 being
    // current.
    Start({ChapterData(0, "ChapterOne", "trigger"), ChapterData(1, "ChapterTwo", "door"),
           ChapterData(2, "ChapterThree", "door")});
    Player()->PickUp(PickUpOf(0, "Note"));
    // The order matters: note, bed, then volume. The chapter ignores the bed before the note and
    // does not end on the volume before the bed.
    Player()->Hiden(world->Find("World/C0/Bed")->GetComponent<HideComponent>());
    EXPECT_EQ(TaskLines(), (std::vector<std::string>{"Get out of the house", "C0 task 2"}));
    Player()->EventTriggerEnter(world->Find("World/C0/Trigger")->GetComponent<EventTrigger>());
    world->Frames(2);
    EXPECT_EQ(qs->CurrentQuest(), Chapter(1));
    // A second entry into the old chapter's volume goes to the new chapter, which ignores it.
    Player()->EventTriggerEnter(world->Find("World/C0/Trigger")->GetComponent<EventTrigger>());
    world->Frames(2);
    EXPECT_EQ(qs->CurrentQuest(), Chapter(1));
    EXPECT_TRUE(mg::Preferences::HasKey("ChapterOne"));
    EXPECT_FALSE(mg::Preferences::HasKey("ChapterTwo"));
}

TEST_F(QuestSequencer, TheLastChapterEndsTheRunKeepingWhatOutlivesRuns) {
    Start({ChapterData(0, "ChapterOne", "door"), ChapterData(1, "ChapterTwo", "door")});
    // The main menu opens both upper difficulties, so finishing a run unlocks nothing more.
    ComplexityController::UnlockAllComplexity();
    ComplexityController::SetComplexity(GameQuality::Insane);
    // Written beforehand, so its absence at the end shows that finishing the run deleted it.
    mg::Preferences::SetString("ShownChaperBtn", "");
    Player()->PickUp(PickUpOf(0, "Key"));
    Player()->Involve(Door(0));
    world->Frames(2);
    CloseTaskWindow();
    Player()->PickUp(PickUpOf(1, "Key"));
    Player()->Involve(Door(1));
    world->Frames(2);
    // The end of the run clears the chapter marks, so a new game begins at the first chapter. The
    // reached-chapter keys and the last quality stay, while the current difficulty falls back to
    // Normal and no chapter is current.
    for (const char* key : SaveManagementHelper::kChapterKeys)
        EXPECT_FALSE(mg::Preferences::HasKey(key)) << key;
    EXPECT_FALSE(mg::Preferences::HasKey("ShownChaperBtn"));
    EXPECT_TRUE(mg::Preferences::HasKey("ReachedChapterTwoInsane"));
    EXPECT_EQ(mg::Preferences::GetString("ContinueQuality"), "Insane");
    EXPECT_EQ(ComplexityController::Complexity(), GameQuality::Normal);
    EXPECT_EQ(qs->CurrentQuest(), nullptr);
}

// The sequencer still moves on to the next chapter, but no progress, quality or reached-chapter
// key is written. A later start would therefore begin again at the first chapter.
TEST_F(QuestSequencer, InGhostModeAChapterEndSavesNothing) {
    Start({ChapterData(0, "ChapterOne", "door"), ChapterData(1, "ChapterTwo", "door")}, "Ghost");
    Player()->PickUp(PickUpOf(0, "Key"));
    Player()->Involve(Door(0));
    world->Frames(2);
    EXPECT_EQ(qs->CurrentQuest(), Chapter(1));
    EXPECT_FALSE(mg::Preferences::HasKey("ChapterOne"));
    EXPECT_FALSE(mg::Preferences::HasKey("ContinueQuality"));
    EXPECT_FALSE(mg::Preferences::HasKey("ReachedChapterOneNormal"));
}

TEST_F(QuestSequencer, AStartedSceneContinuesAtTheFirstChapterWithoutAMarkWithTheDoneOnesInTheirAfterState) {
    // Any value counts as a mark; this is what a killed and restarted run finds in its store.
    mg::Preferences::SetString("ChapterOne", "anything");
    Start({ChapterData(0, "ChapterOne", "door"), ChapterData(1, "ChapterTwo", "door")});
    EXPECT_EQ(qs->CurrentQuest(), Chapter(1));
    EXPECT_EQ(Chapter(0)->endQuests, 1);
    // A done chapter is not initialised, since its parts would hide and lock things again that the
    // after-state has to leave open.
    EXPECT_EQ(Chapter(0)->inits, 0);
    EXPECT_TRUE(Door(0)->IsOpened());
    // Not the first chapter: the title comes after one second.
    world->Seconds(0.9f);
    EXPECT_EQ(Message(), "");
    // Brings the total to 1.2 s, so the title must fall between 0.9 s and here, well short of the
    // first chapter's six seconds.
    world->Seconds(0.3f);
    EXPECT_EQ(Message(), "Title 1");
}

TEST_F(QuestSequencer, ARunKilledRightAfterAChapterEndContinuesAtTheNextWithTheFirstDone) {
    mgtest::TempDir folder;
    const auto file = folder.Path() / "preferences.db";
    const std::vector<mg::Json> chapters = {ChapterData(0, "ChapterOne", "door"),
                                            ChapterData(1, "ChapterTwo", "door")};
    // The child process plays the first run and is killed; the parent then plays the second run
    // from the file it left. A real process is needed, because within one process destructors
    // could still save something late.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The first run: chapter One ends, and the process dies before anything is tidied.
        auto store = mg::PreferencesStore::Open(file);
        // Replaces the fixture's in-memory preferences with the file, which is the one thing the
        // two runs share.
        mg::Preferences::SetCurrent(store.get());
        Start(chapters);
        Player()->PickUp(PickUpOf(0, "Key"));
        Player()->Involve(Door(0));
        // SIGKILL cannot be caught, so no destructor, exit handler or buffered write in this
        // process gets a chance to run. What the parent reads afterwards was saved while the
        // chapter ended.
        kill(getpid(), SIGKILL);
        // Reached only if the kill failed. The plain exit code then makes the parent's assertion
        // fail, and _exit keeps the child from running on into the rest of the test program.
        _exit(3);
    }
    int status = 0;
    // The parent waits for the child's death before it opens the same file, so the two never use
    // the store at the same time.
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the first run was to be killed";

    auto store = mg::PreferencesStore::Open(file);
    mg::Preferences::SetCurrent(store.get());
    Start(chapters);
    EXPECT_EQ(qs->CurrentQuest(), Chapter(1));
    EXPECT_EQ(Chapter(0)->endQuests, 1);
    EXPECT_TRUE(Door(0)->IsOpened()) << "chapter One's after-state";
    EXPECT_EQ(TaskLines(), (std::vector<std::string>{"Get out of the house", "C1 task 0"}));
    // The world goes first, while the store is still current, and then the store is detached. It
    // is a local that closes when the test returns, so a pointer left in Preferences would dangle.
    world.reset();
    mg::Preferences::SetCurrent(nullptr);
}

// With every mark set there is no chapter to continue at, as when a run dies between its last save
// and the clean-up. The start does the clean-up itself, logs it and begins again at the first
// chapter, keeping the reached-chapter key.
TEST_F(QuestSequencer, EveryMarkLeftByAKilledEndOfGameIsClearedAndChapterOneStarts) {
    for (const char* key : SaveManagementHelper::kChapterKeys)
        mg::Preferences::SetString(key, "Done");
    mg::Preferences::SetString("ShownChaperBtn", "");
    mg::Preferences::SetString("ReachedChapterFiveNormal", "Yes");
    // Created before Start, because the message is logged while the scene starts.
    mg::LogCapture log;
    Start({ChapterData(0, "ChapterOne", "door"), ChapterData(1, "ChapterTwo", "door")});
    EXPECT_EQ(qs->CurrentQuest(), Chapter(0));
    for (const char* key : SaveManagementHelper::kChapterKeys)
        EXPECT_FALSE(mg::Preferences::HasKey(key)) << key;
    EXPECT_FALSE(mg::Preferences::HasKey("ShownChaperBtn"));
    EXPECT_TRUE(mg::Preferences::HasKey("ReachedChapterFiveNormal"));
    EXPECT_TRUE(log.Contains("Every chapter is marked done"));
}

TEST_F(QuestSequencer, RestartingTheGameDeletesEveryChapterMark) {
    mg::Preferences::SetString("ChapterOne", "Done");
    mg::Preferences::SetString("ShownChaperBtn", "");
    // The first chapter is already marked, so the second one is running when the reset is called.
    // The reset is checked for its effect on the stored marks, not on the running chapter.
    Start({ChapterData(0, "ChapterOne", "door"), ChapterData(1, "ChapterTwo", "door")});
    qs->ResetQuestsProgress();
    EXPECT_FALSE(mg::Preferences::HasKey("ChapterOne"));
    EXPECT_FALSE(mg::Preferences::HasKey("ShownChaperBtn"));
}

TEST_F(QuestSequencer, SecondSightPointsAtTheChaptersLiveTargets) {
    Start({ChapterData(0, "ChapterOne", "trigger"), ChapterData(1, "ChapterTwo", "door")});
    auto* sight = SecondSight::Instance();
    ASSERT_NE(sight, nullptr);
    qs->UseSecondSight();
    // Note and bed are both targets at first. Picking up the note erases it from the shared list,
    // so the next use outlines the bed alone.
    EXPECT_EQ(sight->OutlinedObjects().size(), 2u);
    Player()->PickUp(PickUpOf(0, "Note"));
    sight->UnOutline(nullptr);
    qs->UseSecondSight();
    ASSERT_EQ(sight->OutlinedObjects().size(), 1u);
    EXPECT_EQ(sight->OutlinedObjects()[0].Get(), world->Find("World/C0/Bed"));
}

// The game's own content with the fixture as its game scene, for a run through the whole road
// a player takes: menu, loading screen, continue, play.
class FixtureContent {
public:
    // Builds a content folder that is a view of the real one: entries are symbolic links, except
    // "scenes", which is a real directory so that one file in it can differ. Writing SC_Game.json
    // there leaves the source content untouched, since its link is skipped. The environment
    // variable then points at this folder, so the object must exist before the runtime starts.
    explicit FixtureContent(const mg::Json& game) {
        namespace fs = std::filesystem;
        const fs::path real = MAULGRIM_SOURCE_CONTENT;
        fs::create_directory(_dir.Path() / "scenes");
        for (const auto& entry : fs::directory_iterator(real))
            if (entry.path().filename() != "scenes")
                fs::create_directory_symlink(entry.path(), _dir.Path() / entry.path().filename());
        for (const auto& entry : fs::directory_iterator(real / "scenes"))
            if (entry.path().filename() != "SC_Game.json")
                fs::create_symlink(entry.path(), _dir.Path() / "scenes" / entry.path().filename());
        _dir.Write("scenes/SC_Game.json", game.dump());
        const char* previous = getenv("MAULGRIM_CONTENT_DIR");
        // Copied into a string at once, because the pointer from getenv may no longer be valid
        // after setenv changes the variable.
        _previous = previous ? previous : "";
        _hadPrevious = previous != nullptr;
        setenv("MAULGRIM_CONTENT_DIR", _dir.Path().c_str(), 1);
    }
    // Restores the variable, or removes it if it was not set before. The temporary folder is a
    // member and goes after this body, so the variable never names a deleted folder.
    ~FixtureContent() {
        if (_hadPrevious)
            setenv("MAULGRIM_CONTENT_DIR", _previous.c_str(), 1);
        else
            unsetenv("MAULGRIM_CONTENT_DIR");
    }

private:
    mgtest::TempDir _dir;
    std::string _previous;
    bool _hadPrevious = false;
};

TEST(QuestFixtureRun, TheTitleWaitsForTheLoadingScreenAndTheChaptersRunThroughTheDriver) {
    mg::Json game =
        FixtureScene({ChapterData(0, "ChapterOne", "door"), ChapterData(1, "ChapterTwo", "door")});
    // Declared before the runtime, so the folder and the variable are in place when it starts and
    // are still there when it is destroyed.
    FixtureContent content(game);
    GameRuntime runtime{[] {
        RuntimeOptions o;
        o.memoryPreferences = true;
        return o;
    }()};
    std::ostringstream out;
    ScriptDriver driver{runtime, out};
    std::string error;
    ASSERT_TRUE(runtime.Start(&error)) << error;
    // Sends one command through the driver as text and gives back its result, so that a press can
    // be asserted on its "pressed" field.
    auto run = [&](const mg::Json& command) {
        driver.Execute(command.dump());
        return driver.lastResult();
    };
    auto message = [&] {
        auto* screen = runtime.engine().FindFirst<GameScreenUIController>();
        auto* text = screen ? screen->MassageText() : nullptr;
        return text && text->gameObject().activeInHierarchy() ? text->text : std::string();
    };

    // Gives the menu time to come up. The two popups then have to be dismissed in this order
    // before the start button is pressed.
    run({{"cmd", "seconds"}, {"s", 4}});
    ASSERT_TRUE(run({{"cmd", "press"}, {"ref", "PrivatePolicyPopup.gotIt"}})["pressed"]);
    ASSERT_TRUE(run({{"cmd", "press"}, {"ref", "FearWardFirstPopup.gotItBtn"}})["pressed"]);
    ASSERT_TRUE(run({{"cmd", "press"}, {"ref", "MainMenuUIController._startButton"}})["pressed"]);
    run({{"cmd", "frames"}, {"n", 2}});
    ASSERT_TRUE(run(
        {{"cmd", "press"}, {"path", "SC_MainMenu:ChapterSelect/Window/Chapters/One/Enabled"}})["pressed"]);
    // Ten seconds on the loading screen: the game waits, and so does the chapter's title.
    run({{"cmd", "seconds"}, {"s", 10}});
    ASSERT_NE(runtime.engine().scenes().GetSceneByName("SC_Game"), nullptr);
    EXPECT_EQ(message(), "");
    ASSERT_TRUE(run({{"cmd", "press"}, {"ref", "LodingScreenUIController._continueBtn"}})["pressed"]);
    // The delay counts from the continue button: nothing at 5.5 s and the title by 6.5 s, although
    // ten more seconds were spent on the loading screen.
    run({{"cmd", "seconds"}, {"s", 5.5}});
    EXPECT_EQ(message(), "") << "the first chapter's title comes 6 s after the continue";
    run({{"cmd", "seconds"}, {"s", 1}});
    EXPECT_EQ(message(), "Title 0");

    auto* player = PlayerController::Instance();
    ASSERT_NE(player, nullptr);
    auto* scene = runtime.engine().scenes().GetSceneByName("SC_Game");
    // Picks up the key and uses the door by calling the player directly, which leaves aiming and
    // walking out of the test. The objects are looked up in the game scene, because the driver
    // started from the menu.
    player->PickUp(scene->FindObject("World/C0/Key")->GetComponent<PickUpComponent>());
    player->Involve(scene->FindObject("World/C0/Door")->GetComponent<InvolveDoor>());
    run({{"cmd", "frames"}, {"n", 2}});
    EXPECT_EQ(run({{"cmd", "pref.get"}, {"key", "ChapterOne"}, {"type", "string"}})["value"], "Done");
    // The saved mark and the current id together show that the chapter ended and that the
    // sequencer moved on within the running game.
    EXPECT_EQ(QuestSystem::Instance()->CurrentQuestId(), "ChapterTwo");
}

}  // namespace
