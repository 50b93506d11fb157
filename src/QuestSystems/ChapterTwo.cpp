/*
 * Runs the second chapter: the doors and the hiding scene at its start, then the green key, the
 * two code parts, the code door and the symbol for the hall's lock. OnPickUp and OnInvolve hand
 * events to the parts along with the reaction to run, while the code door and the chapter lock
 * come in through subscriptions made in Init. The hiding scene runs beside that chain and ends in
 * StartEnemySearch, reached either by a timer or by hiding in the bad zone. Two flags in the
 * mid-chapter storage record opened doors, and EndQuest reads one of them when it builds the
 * finished state.
 */
#include "QuestSystems/ChapterTwo.h"

#include "Analytics/AnalyticHelperService.h"
#include "Analytics/AnalyticSaver.h"
#include "Core/ComplexityController.h"
#include "Core/EnemyBehaviourController.h"
#include "Enemy/EnemyController.h"
#include "Enemy/SecondSight.h"
#include "FearWards/FearWardsData.h"
#include "Platform/Core/Engine.h"
#include "Platform/Core/Log.h"
#include "Platform/Rendering/ParticleSystem.h"
#include "Platform/SceneData/FieldVisitor.h"
#include "Player/EventTrigger.h"
#include "Player/HideComponent.h"
#include "Player/PlayerController.h"
#include "Player/PlayerFear.h"
#include "QuestSystems/QuestSystem.h"
#include "Storage/MidChapterSaveStorage.h"
#include "Storage/SaveManagementHelper.h"
#include "UI/UIController.h"
#include "World/InvolveDoor.h"
#include "World/InvolveLock.h"
#include "World/PickUpComponent.h"

namespace {

// Null is allowed, so a reference that yields nothing can be passed straight in.
void DestroyInChapterTwo(mg::GameObject* go) {
    if (go) mg::Destroy(go);
}

// Picks what a hint should point at: the lock while the door has one, otherwise the door, and null
// when the part has no door.
mg::GameObject* LockOrDoor(const DoorKey& part) {
    auto* door = part.SceneInvolve.Get();
    if (!door) return nullptr;
    return door->Lock() ? &door->Lock()->gameObject() : &door->gameObject();
}

}  // namespace

// The strings are the names the visitor knows the fields by. They do not follow a renamed member,
// so keep them as they are.
void ChapterTwo::Visit(mg::FieldVisitor& v) {
    Quest::Visit(v);
    v("_enemyPointsWhenGreenDoorUnLocked", _enemyPointsWhenGreenDoorUnLocked);
    v("_enemyPointsWhenGoldKeyPickUp", _enemyPointsWhenGoldKeyPickUp);
    v("_enemyPointsWhenPlayerHide", _enemyPointsWhenPlayerHide);
    v("_jamDoor", _jamDoor);
    v("firestSceneDoor", firestSceneDoor);
    v("_keyMapGreenDoor", _keyMapGreenDoor);
    v("_keyMapGreenDoor2", _keyMapGreenDoor2);
    v("_keyCode1", _keyCode1);
    v("_keyCode2", _keyCode2);
    v("_fullKeyCodeDoor", _fullKeyCodeDoor);
    v("_doorWithCode", _doorWithCode);
    v("_fullKeyCode", _fullKeyCode);
    v("_removeMainDoorLock", _removeMainDoorLock);
    v("_hideZone", _hideZone);
    v("_hideZoneBad", _hideZoneBad);
    v("_jamSecondDoor", _jamSecondDoor);
    v("_hideTutorialText", _hideTutorialText);
    v("_monsterSearchText", _monsterSearchText);
    v("initializeInEnemyTime", initializeInEnemyTime);
    v("chapterMainLock", chapterMainLock);
    v("chapterSymbolFiller", chapterSymbolFiller);
    v("chapterSimbol", chapterSimbol);
    v("chapterParticles", chapterParticles);
    v("_tinSymbolSightPoint", _tinSymbolSightPoint);
    // These three change as the chapter is played, so they go through State and not with the scene
    // references above.
    v.State("_foundKeyCode", _foundKeyCode);
    v.State("chapterIsStarted", chapterIsStarted);
    v.State("_hideInBad", _hideInBad);
}

// Both callbacks capture this chapter and must not outlive it.
void ChapterTwo::OnDestroy() {
    _codeDoorUsed.Reset();
    _chapterLockUsed.Reset();
}

// Null when there is no quest system, so each caller checks. EndQuest then treats the far corridor
// as unopened, and OnCodeDoorOpened goes on without recording anything.
MidChapterSaveStorage* ChapterTwo::Storage() const {
    auto* quests = QuestSystem::Instance();
    return quests ? quests->SaveStorage() : nullptr;
}

// ---------------------------------------------------------------- the sequencer's calls

void ChapterTwo::Init() {
    // This door and the chapter lock answer through their own events, which is why OnInvolve has
    // no branch for either.
    if (auto* door = _doorWithCode.Get())
        _codeDoorUsed = door->OnInvolved.Subscribe([this] { OnCodeDoorOpened(); });
    if (auto* lock = chapterMainLock.Get())
        _chapterLockUsed = lock->OnInvolved.Subscribe([this] { OnOpenChapterLock(); });
    else
        mg::Log::Error("Chapter Two has no chapter lock");
    // Held shut until Starting or EndQuest wedges it.
    if (auto* door = _jamDoor.Get()) door->Jam();

    _keyMapGreenDoor.Init();
    _keyMapGreenDoor2.Init();
    _keyCode1.Init();
    _keyCode2.Init();
    _fullKeyCodeDoor.Init();
    _removeMainDoorLock.Init();

    // Step 01 is opened and timed at once, leaving 02 as the current step until the green key is
    // taken.
    BeginStep("01");
    TimeMark();
    BeginStep("02");
    // This one mark names the chapter instead of numbering it.
    AnalyticSaver::SetQuestDifficultyStartEvent(
        AnalyticSaver::DifficultyNumber(ComplexityController::Complexity()),
        AnalyticSaver::ChapterName(SaveManagementHelper::CurrentChapter()),
        AnalyticHelperService::CurrentQuestId());
}

void ChapterTwo::EndQuest() {
    if (auto* particles = chapterParticles.Get(); particles && !particles->isPlaying()) particles->Play();
    if (auto* filler = chapterSymbolFiller.Get()) filler->SetActive(true);

    DestroyInChapterTwo(_keyCode1.SceneObject.Get());
    DestroyInChapterTwo(_keyCode2.SceneObject.Get());
    if (auto* full = _fullKeyCode.Get()) DestroyInChapterTwo(&full->gameObject());

    // The code key was destroyed just above, so the door is freed of its lock and then opened
    // without it.
    if (auto* door = _fullKeyCodeDoor.SceneInvolve.Get()) {
        door->RemoveLock();
        door->OpenDoor();
    }
    if (auto* door = _jamDoor.Get()) door->Wedge();

    auto* storage = Storage();
    // The green key still matters after this chapter. If the far corridor was opened, its door
    // simply loses the lock; if not, or if there is no storage to ask, the player is given the key
    // to open it later.
    if (storage && storage->HasOpenedFarCorridor) {
        if (auto* door = _keyMapGreenDoor2.SceneInvolve.Get()) door->RemoveLock();
    } else if (auto* key = _keyMapGreenDoor.Key()) {
        if (auto* player = PlayerController::Instance()) player->AddFound(key->SharedItem());
    }

    // Hidden rather than destroyed, unlike the code parts: the player may have just been given
    // this key's item.
    if (auto* key = _keyMapGreenDoor.KeyObject.Get()) key->SetActive(false);
    DestroyInChapterTwo(_removeMainDoorLock.PickUp.SceneObject.Get());

    // Left as a player who finished the chapter leaves them: the doors it opened as it began,
    // and the attic its code opened, where later chapters still have things to take.
    for (auto& ref : firestSceneDoor)
        if (auto* door = ref.Get()) {
            door->Wedge();
            door->OpenDoor();
        }
    if (auto* door = _doorWithCode.Get()) {
        door->Wedge();
        door->OpenDoor();
    }

    auto points = getEnemyPoints(_enemyDefauldPointParent.Get());
    if (auto* enemy = EnemyController::Instance(); enemy && !points.empty() && points.front())
        enemy->ChangePosition(points.front()->transform());

    SaveManagementHelper::SetCurrentChapter(ChapterNumber::Three);

    TimeMark();
    StartMark();
    FinishMark();
}

void ChapterTwo::Starting() {
    // One reading serves both, so the chapter and the analytics count from the same moment.
    const auto now = AnalyticHelperService::Now();
    StartTimeChapter = now;
    AnalyticHelperService::SetStartTimeChapter(now);

    if (auto* player = PlayerController::Instance())
        if (auto* fear = player->PlayerFear(); fear && fear->IsFearActivated()) fear->StartCheckFear();

    const auto points = getEnemyPoints(_enemyDefauldPointParent.Get());
    if (auto* enemy = EnemyController::Instance()) {
        enemy->Activate();
        // The enemy is moved only if the first point exists, while the route is handed over either
        // way.
        if (!points.empty() && points.front()) enemy->ChangePosition(points.front()->transform());
        enemy->ChangeWayPoints(points, true);
        // Noise detection stays off until StartEnemySearch sets it according to the behaviour
        // mode.
        enemy->ChangeNoizeDetecting(false);
    }

    // The variable is set once the hiding tutorial has been shown. A player who has seen it gets a
    // search that starts by itself after initializeInEnemyTime seconds. For a newcomer no timer
    // runs, and the search waits until they hide in the bad zone.
    if (SaveManagementHelper::IsPermanentVariableSet(HiddingMessageKey)) {
        StartRoutine(InitializeEnemy(initializeInEnemyTime));
        if (auto* ui = UIController::Instance())
            ui->EnableHelp(true, 5.f, 4.f, _monsterSearchText.ToString());
    }

    for (auto& ref : firestSceneDoor)
        if (auto* door = ref.Get()) door->OpenDoor();
    if (auto* door = _jamDoor.Get()) {
        // Init jammed this door, so it is wedged before being opened.
        door->Wedge();
        door->OpenDoor();
    }
    // Stays jammed until StartEnemySearch wedges it.
    if (auto* door = _jamSecondDoor.Get()) door->Jam();

    _keyMapGreenDoor.Activate();
    _keyMapGreenDoor2.Activate();
    _keyCode1.Activate();
    _keyCode2.Activate();
    _fullKeyCodeDoor.Activate();
    _keyMapGreenDoor.Activate();
    // The code key only carries its item: it comes with the second part, never from the floor.
    if (auto* full = _fullKeyCode.Get()) full->gameObject().SetActive(false);

    AddTaskText(TaskText(0));
    AddTaskText(TaskText(1));
    SetFindObject(_keyMapGreenDoor.KeyObject.Get());

    // Before this the hide zone's enter and exit handlers ignore the player, so the tutorial
    // cannot be used up while an earlier chapter is running.
    chapterIsStarted = true;

    DifficultyLevelStartMark();
}

// Suspends at the wait, so Starting carries on with its setup and the search begins later.
mg::Routine ChapterTwo::InitializeEnemy(float seconds) {
    co_await mg::Wait(seconds);
    StartEnemySearch();
}

void ChapterTwo::OnPickUp(PickUpComponent* pickUp) {
    chapterSimbol.OnPickUp(pickUp, [this] { SymbolTaken(); });
    _keyMapGreenDoor.OnPickUp(pickUp, [this] { GreenKeyTaken(); });
    _keyCode1.OnPickUp(pickUp, [this] { CodePartOneTaken(); });
    _keyCode2.OnPickUp(pickUp, [this] { CodePartTwoTaken(); });
}

// Null is checked only for the analytics line; the parts are given the pointer as it came.
void ChapterTwo::OnInvolve(InvolveComponent* involve) {
    if (involve)
        AnalyticSaver::SetActivateEntitySuccessEvent("Involve entity " + involve->gameObject().name());
    _fullKeyCodeDoor.OnInvolve(involve, [this] { CodeKeyDoorOpened(); });
    _keyMapGreenDoor.OnInvolve(involve, [this] { GreenDoorOpened(); });
    _keyMapGreenDoor2.OnInvolve(involve, [this] { SecondGreenDoorOpened(); });
}

// Reacts once, and only to the bad zone: _hideInBad turns every later hide away. Hiding there
// starts the search and clears the help text from the screen.
void ChapterTwo::OnHide(HideComponent* hide) {
    if (!hide || hide != _hideZoneBad.Get() || _hideInBad) return;
    StartEnemySearch();
    _hideInBad = true;
    if (auto* ui = UIController::Instance()) ui->EnableHelp(false, 0.f, 0.f, {});
}

void ChapterTwo::OnEventTriggerEnter(EventTrigger* trigger) {
    if (!chapterIsStarted || !trigger || trigger != _hideZone.Get()) return;
    // The tutorial is shown a single time. The variable is set right after the text appears, so
    // entering the zone again, or in a later run, shows nothing.
    if (SaveManagementHelper::IsPermanentVariableSet(HiddingMessageKey)) return;
    if (auto* ui = UIController::Instance()) ui->EnableHelp(true, 0.f, -1.f, _hideTutorialText.ToString());
    SaveManagementHelper::SetPermanentVariable(HiddingMessageKey);
}

void ChapterTwo::OnEventTriggerExit(EventTrigger* trigger) {
    if (!chapterIsStarted || !trigger || trigger != _hideZone.Get()) return;
    // Does not look at the variable, so leaving the zone clears the help whether or not this visit
    // put it up.
    if (auto* ui = UIController::Instance()) ui->EnableHelp(false, 0.f, 0.f, {});
}

void ChapterTwo::AccruedFearWards() {
    FearWardsData::AccrueChapterFearWard(ChapterNumber::Two);
}

// Can be reached both by the timer and by OnHide. A second run sets the same route and noise mode
// again, and destroys the zone only if its reference still yields one.
void ChapterTwo::StartEnemySearch() {
    if (auto* door = _jamSecondDoor.Get()) door->Wedge();
    if (auto* enemy = EnemyController::Instance()) {
        enemy->ChangeWayPoints(getEnemyPoints(_enemyPointsWhenPlayerHide.Get()), true);
        enemy->ChangeNoizeDetecting(EnemyBehaviourController::CurrentMode() == MaulgrimBehaviourEnum::Normal);
    }
    // With the zone gone, the tutorial has nothing left to trigger it.
    if (auto* zone = _hideZone.Get()) mg::Destroy(&zone->gameObject());
}

// ---------------------------------------------------------------- reactions

void ChapterTwo::GreenKeyTaken() {
    // The hint now shows where the key belongs: the door's lock, or the door itself if it has
    // none.
    SetFindObject(LockOrDoor(_keyMapGreenDoor));
    DeleteTaskText(TaskText(1));
    AdvanceTo("03");
}

void ChapterTwo::GreenDoorOpened() {
    // Deleted here as well as in GreenKeyTaken, so task 2 takes its place even if the key's own
    // reaction did not run.
    DeleteTaskText(TaskText(1));
    AddTaskText(TaskText(2));
    if (auto* enemy = EnemyController::Instance())
        enemy->ChangeWayPoints(getEnemyPoints(_enemyPointsWhenGreenDoorUnLocked.Get()), true);
    // Both parts go into one hint because either may be found first. Each part's reaction then
    // narrows it to the other.
    auto parts = std::make_shared<FindList>();
    parts->emplace_back(_keyCode1.SceneObject.Get());
    parts->emplace_back(_keyCode2.SceneObject.Get());
    SetFindObject(parts);
    // The green key also opens the far corridor: it goes back into the player's things.
    if (auto* key = _keyMapGreenDoor.Key())
        if (auto* ui = UIController::Instance()) ui->AddInventoryItem(key->SharedItem());
}

// EndQuest reads this flag to choose between unlocking that door and handing out the green key.
void ChapterTwo::SecondGreenDoorOpened() {
    if (auto* storage = Storage()) storage->HasOpenedFarCorridor = true;
}

void ChapterTwo::CodePartOneTaken() {
    ++_foundKeyCode;
    // Set before the check, which may overrule it. Part one first: the count is 1, the check
    // returns and the hint stays on part two. Part two then raises the count to 2, and the check
    // moves the hint on to the door; in the reverse order it would end on a part already taken.
    SetFindObject(_keyCode2.SceneObject.Get());
    CheckIfBothCodesFound();
}

void ChapterTwo::CodePartTwoTaken() {
    ++_foundKeyCode;
    SetFindObject(_keyCode1.SceneObject.Get());
    CheckIfBothCodesFound();
}

void ChapterTwo::CheckIfBothCodesFound() {
    // The count is kept as state, so one part found before a save still counts after it.
    if (_foundKeyCode < 2) return;
    auto* player = PlayerController::Instance();
    // The two parts are exchanged for the full code key, whose own object stays switched off.
    // Tasks, hint and step move on below even when there is no player to make the exchange for.
    if (player) {
        if (auto* item = _keyCode1.GetItem()) player->DellItem(*item);
        if (auto* item = _keyCode2.GetItem()) player->DellItem(*item);
        if (auto* full = _fullKeyCode.Get()) player->AddFound(full->SharedItem());
    }
    DeleteTaskText(TaskText(2));
    AddTaskText(TaskText(3));
    SetFindObject(LockOrDoor(_fullKeyCodeDoor));
    AdvanceTo("04");
}

void ChapterTwo::CodeKeyDoorOpened() {
    // Using the code key on the east door took it out of the player's things, but the attic's
    // code is read off it, and the attic door takes it away when it opens.
    if (auto* full = _fullKeyCode.Get())
        if (auto* ui = UIController::Instance()) ui->AddInventoryItem(full->SharedItem());
    // The step is opened and timed as in Init, not through AdvanceTo, and leaves 05 as the current
    // step.
    BeginStep("01");
    TimeMark();
    BeginStep("05");
    StartMark();
    LevelCompleteMark();
}

void ChapterTwo::OnCodeDoorOpened() {
    auto* storage = Storage();
    // A door already recorded as opened changes nothing: the code key is not taken again and the
    // tasks are not set back. The flag is written last, once the whole reaction has run.
    if (storage && storage->HasOpenedSecondCodeDoor) return;
    if (auto* full = _fullKeyCode.Get())
        if (auto* player = PlayerController::Instance()) player->DellItem(full->GetItem());
    DeleteTaskText(TaskText(3));
    AddTaskText(TaskText(4));
    SetFindObject(chapterSimbol.SceneObject.Get());
    if (storage) storage->HasOpenedSecondCodeDoor = true;
}

void ChapterTwo::SymbolTaken() {
    // No new task follows this one. From here only the hint at the sight point leads the player to
    // the lock.
    SetFindObject(_tinSymbolSightPoint.Get());
    DeleteTaskText(TaskText(4));
    // Despite its name, _enemyPointsWhenGoldKeyPickUp is the route for the moment the symbol is
    // taken.
    if (auto* enemy = EnemyController::Instance())
        enemy->ChangeWayPoints(getEnemyPoints(_enemyPointsWhenGoldKeyPickUp.Get()), true);
}

void ChapterTwo::OnOpenChapterLock() {
    // In ghost mode the chapter can be finished, but it earns no fear wards and sends no
    // completed-level event.
    if (!GhostMode()) AccruedFearWards();
    if (auto* sight = SecondSight::Instance()) sight->DisableOutlining();
    TimeMark();
    FinishMark();
    // Reads the current chapter, so it must come before SetCurrentChapter below, or the event
    // would be reported under chapter Three.
    if (!GhostMode())
        AnalyticSaver::SetCompletedDifficultyLevelEvent(
            AnalyticSaver::DifficultyNumber(ComplexityController::Complexity()),
            AnalyticSaver::ChapterNumberText(SaveManagementHelper::CurrentChapter()),
            AnalyticHelperService::CurrentQuestId(), AnalyticHelperService::SecondsSinceQuestStart());
    if (auto* particles = chapterParticles.Get()) particles->Play();
    // The lock keeps no symbol of its own: the one set into it shows from now on.
    if (auto* filler = chapterSymbolFiller.Get()) filler->SetActive(true);
    Delay(3.f, [this] { QuestDone(); });
    // Takes effect at once, while QuestDone waits out the three seconds. Leaving the game during
    // that pause still finds chapter Three current.
    SaveManagementHelper::SetCurrentChapter(ChapterNumber::Three);
}
