/*
 * Runs the third chapter from its first task to the moment its symbol is set into the hall's lock.
 * Init wires that lock and puts the scene's objects in their waiting state, and Starting activates
 * them and gives out the first tasks and hint. From then on OnPickUp and OnInvolve pass each event
 * to the parts along with the reaction to run, and the reactions swap task texts, hints and enemy
 * routes. The chapter lock reports through its own event instead: OnChapterSymbolUsed, then
 * ChapterEnd three seconds later, then QuestDone. EndQuest builds the finished state directly,
 * without going through those reactions.
 */
#include "QuestSystems/ChapterThree.h"

#include <memory>

#include "Analytics/AnalyticHelperService.h"
#include "Analytics/AnalyticSaver.h"
#include "Core/ComplexityController.h"
#include "Core/EnemyBehaviourController.h"
#include "Enemy/EnemyController.h"
#include "Enemy/SecondSight.h"
#include "FearWards/FearWardsData.h"
#include "Platform/Core/Engine.h"
#include "Platform/Core/Log.h"
#include "Platform/Preferences/Preferences.h"
#include "Platform/Rendering/ParticleSystem.h"
#include "Platform/SceneData/FieldVisitor.h"
#include "Player/PlayerController.h"
#include "Player/PlayerFear.h"
#include "Storage/SaveManagementHelper.h"
#include "UI/UIController.h"
#include "World/InvolveDoor.h"
#include "World/InvolveLock.h"
#include "World/PickUpComponent.h"

namespace {

// Accepts null, so EndQuest can pass on whatever a reference yields without checking it first.
void DestroyInChapterThree(mg::GameObject* go) {
    if (go) mg::Destroy(go);
}

// Takes a pointer because a part may have no item to give, while the player's own method needs a
// reference. With no item or no player, nothing happens.
void DellItem(const Item* item) {
    if (!item) return;
    if (auto* player = PlayerController::Instance()) player->DellItem(*item);
}

// Hands over the item behind the component, not the scene object. That is how the full blowtorch
// reaches the player while its object stays switched off.
void AddFound(PickUpComponent* pickUp) {
    if (!pickUp) return;
    if (auto* player = PlayerController::Instance()) player->AddFound(pickUp->SharedItem());
}

}  // namespace

// The strings are the names the visitor receives, independent of the C++ members. When renaming a
// member keep its string, or the visitor will be asked for a different field.
void ChapterThree::Visit(mg::FieldVisitor& v) {
    Quest::Visit(v);
    v("_jamDoor", _jamDoor);
    v("_cowbar", _cowbar);
    v("_cowbarObstacle", _cowbarObstacle);
    v("_blowtorch", _blowtorch);
    v("_blowtorchFull", _blowtorchFull);
    v("_canister", _canister);
    v("_bigMetalLockDoor", _bigMetalLockDoor);
    v("_keyMapGreenDoor", _keyMapGreenDoor);
    v("_handLockDoor", _handLockDoor);
    v("_enemyPointsHandTake", _enemyPointsHandTake);
    v("chapterSymbolFiller", chapterSymbolFiller);
    v("_chapterSymbol", _chapterSymbol);
    v("mainLockPart", mainLockPart);
    v("chapterParticles", chapterParticles);
    v("_copperSymbolSightPoint", _copperSymbolSightPoint);
}

// The lock's callback captures this chapter, so the subscription must go before the chapter does.
void ChapterThree::OnDestroy() {
    _chapterLockUsed.Reset();
}

// ---------------------------------------------------------------- the sequencer's calls

void ChapterThree::Init() {
    // Nothing else in this class calls OnChapterSymbolUsed, so without the lock the chapter has no
    // way to its end. The error is logged and the rest of the setup still runs.
    if (auto* lock = mainLockPart.Get())
        _chapterLockUsed = lock->OnInvolved.Subscribe([this] { OnChapterSymbolUsed(); });
    else
        mg::Log::Error("Chapter Three has no chapter lock");
    // Stays jammed until Starting or EndQuest wedges it.
    if (auto* door = _jamDoor.Get()) door->Jam();

    _cowbar.Init();
    _blowtorch.Init();
    if (auto* full = _blowtorchFull.Get()) full->gameObject().SetActive(false);
    _handLockDoor.Init();
    _canister.Init();
    _cowbarObstacle.Init();
    _bigMetalLockDoor.Init();

    // Step 02 is the current one from here. The reactions carry it on: 03 when the blowtorch is
    // full, 04 with the hand-lock key, 05 with the symbol.
    TimeMark("01");
    BeginStep("02");
    StartMark();
}

void ChapterThree::EndQuest() {
    if (auto* particles = chapterParticles.Get(); particles && !particles->isPlaying()) particles->Play();
    if (auto* filler = chapterSymbolFiller.Get()) filler->SetActive(true);

    // What the chapter used up is destroyed, so none of it is left lying about to be taken in a
    // later chapter.
    DestroyInChapterThree(_blowtorch.SceneObject.Get());
    DestroyInChapterThree(_canister.SceneObject.Get());
    if (auto* full = _blowtorchFull.Get()) DestroyInChapterThree(&full->gameObject());
    DestroyInChapterThree(_handLockDoor.KeyObject.Get());

    // The green key opened its last door here.
    if (auto* greenKey = _keyMapGreenDoor.Key()) DellItem(&greenKey->GetItem());
    // Comes after the item is taken from the player, because the item is read from the key itself.
    DestroyInChapterThree(_keyMapGreenDoor.KeyObject.Get());

    if (auto* obstacle = _cowbarObstacle.SceneInvolve.Get()) DestroyInChapterThree(&obstacle->gameObject());

    // The hand-lock key was destroyed above, so its door has to lose the lock too, or it would
    // wait for a key that no longer exists.
    if (auto* door = _bigMetalLockDoor.SceneInvolve.Get()) door->RemoveLock();
    if (auto* door = _handLockDoor.SceneInvolve.Get()) door->RemoveLock();
    if (auto* door = _jamDoor.Get()) door->Wedge();

    // The crowbar goes on to the next chapter in the player's hands.
    AddFound(_cowbar.Component());
    if (auto* crowbar = _cowbar.SceneObject.Get()) crowbar->SetActive(false);

    ToFirstDefaultPoint();
    // Chapter Two's after-state named chapter Three current; a loaded run past Three must not
    // leave it so, or the menu's continue would take the player back to chapter Three.
    SaveManagementHelper::SetCurrentChapter(ChapterNumber::Fourth);
}

void ChapterThree::Starting() {
    // Read once, so the chapter's own start time and the one kept for analytics are the same
    // moment.
    const auto now = AnalyticHelperService::Now();
    StartTimeChapter = now;
    AnalyticHelperService::SetStartTimeChapter(now);

    // It keeps hunting from where chapter Two left it: in a loaded run, parked at Two's first
    // point upstairs, away from the hall where the player wakes.
    if (auto* enemy = EnemyController::Instance())
        enemy->ChangeWayPoints(getEnemyPoints(_enemyDefauldPointParent.Get()), true);
    if (auto* player = PlayerController::Instance())
        if (auto* fear = player->PlayerFear(); fear && fear->isActiveAndEnabled()) fear->StartCheckFear();
    if (auto* door = _jamDoor.Get()) door->Wedge();

    _cowbar.Activate();
    _blowtorch.Activate();
    _canister.Activate();
    _handLockDoor.Activate();
    _cowbarObstacle.Activate();
    _bigMetalLockDoor.Activate();
    // The full blowtorch is only ever made from the canister and the empty one: lying in the
    // world it could be taken before the canister, and handed over a second time later.
    if (auto* full = _blowtorchFull.Get()) full->gameObject().SetActive(false);

    // TaskText(1) is the one that gets replaced, by 2, then 3, then 4 as the reactions run. No
    // reaction here deletes TaskText(0).
    AddTaskText(TaskText(0));
    AddTaskText(TaskText(1));
    auto hint = std::make_shared<FindList>();
    hint->emplace_back(_cowbar.SceneObject.Get());
    SetFindObject(hint);

    // The level start goes out in its difficulty form in every mode.
    DifficultyLevelStartMark();
    LevelCompleteMark();
}

// Every part is offered the pick-up with its own reaction. The canister and the blowtorch can come
// in either order, since both lead to ChangeBlowtorchToFull. The green key has an empty reaction:
// its part learns of the pick-up, but no task or hint changes.
void ChapterThree::OnPickUp(PickUpComponent* pickUp) {
    _cowbar.OnPickUp(pickUp, [this] { CrowbarTaken(); });
    _canister.OnPickUp(pickUp, [this] { CanisterTaken(); });
    _blowtorch.OnPickUp(pickUp, [this] { ChangeBlowtorchToFull(); });
    _handLockDoor.OnPickUp(pickUp, [this] { HandLockKeyTaken(); });
    _chapterSymbol.OnPickUp(pickUp, [this] { SymbolTaken(); });
    _keyMapGreenDoor.OnPickUp(pickUp, [] {});
}

void ChapterThree::OnInvolve(InvolveComponent* involve) {
    // Only the analytics line needs a non-null object; the parts below receive the pointer as it
    // came.
    if (involve)
        AnalyticSaver::SetActivateEntitySuccessEvent("Involve entity " + involve->gameObject().name());
    _cowbarObstacle.OnInvolve(involve, [this] { ObstacleCleared(); });
    _bigMetalLockDoor.OnInvolve(involve, [] {});
    _handLockDoor.OnInvolve(involve, [this] { HandLockDoorOpened(); });
    _keyMapGreenDoor.OnInvolve(involve, [this] { GreenDoorUsed(); });
}

void ChapterThree::AccruedFearWards() {
    FearWardsData::AccrueChapterFearWard(ChapterNumber::Three);
}

// ---------------------------------------------------------------- reactions

void ChapterThree::CrowbarTaken() {
    // Only the hint moves. Tasks and step wait until the blowtorch is full.
    SetFindObject(_canister.SceneObject.Get());
}

void ChapterThree::CanisterTaken() {
    // Has to come before the call below. If the blowtorch is already in hand, that call moves the
    // hint on to the hand-lock key; in the other order the hint would end on something already
    // taken.
    SetFindObject(_blowtorch.SceneObject.Get());
    ChangeBlowtorchToFull();
}

void ChapterThree::ChangeBlowtorchToFull() {
    // Called after either pick-up, and only the second gets through. Blowtorch first: the canister
    // is still missing, so it returns; once the canister is taken both checks pass and the
    // exchange happens.
    if (!_canister.PickUped() || !_blowtorch.PickUped()) return;
    DellItem(_canister.GetItem());
    DellItem(_blowtorch.GetItem());
    if (auto* full = _blowtorchFull.Get())
        AddFound(full);
    else
        mg::Log::Error("Chapter Three has no full blowtorch to hand over");
    DeleteTaskText(TaskText(1));
    AddTaskText(TaskText(2));
    SetFindObject(_handLockDoor.KeyObject.Get());
    AdvanceTo("03");
}

void ChapterThree::ObstacleCleared() {
    // Prying the boards off took the crowbar out of the inventory; it is needed again later.
    AddFound(_cowbar.Component());
}

// Besides moving task and hint on, taking this key sends the enemy to the points under
// _enemyPointsHandTake.
void ChapterThree::HandLockKeyTaken() {
    DeleteTaskText(TaskText(2));
    AddTaskText(TaskText(3));
    SetFindObject(LockOf(_handLockDoor));
    if (auto* enemy = EnemyController::Instance())
        enemy->ChangeWayPoints(getEnemyPoints(_enemyPointsHandTake.Get()), true);
    AdvanceTo("04");
}

void ChapterThree::HandLockDoorOpened() {
    SetFindObject(_chapterSymbol.SceneObject.Get());
}

void ChapterThree::GreenDoorUsed() {
    auto* key = _keyMapGreenDoor.Key();
    // Without a key there is nothing to take away, either from the player or from the inventory
    // display.
    if (!key) return;
    DellItem(&key->GetItem());
    if (auto* ui = UIController::Instance()) ui->DellInventoryItem(key->GetItem());
}

void ChapterThree::SymbolTaken() {
    DeleteTaskText(TaskText(3));
    AddTaskText(TaskText(4));
    SetFindObject(_copperSymbolSightPoint.Get());
    AdvanceTo("05");
}

void ChapterThree::OnChapterSymbolUsed() {
    // A ghost-mode run earns no fear wards.
    if (!GhostMode()) AccruedFearWards();
    if (auto* sight = SecondSight::Instance()) sight->DisableOutlining();
    if (auto* particles = chapterParticles.Get()) particles->Play();
    // The lock keeps no symbol of its own: the one set into it shows from now on.
    if (auto* filler = chapterSymbolFiller.Get()) filler->SetActive(true);
    // Leaves three seconds for the particles before the chapter closes. The marks below do not
    // wait for it.
    Delay(3.f, [this] { ChapterEnd(); });
    TimeMark();
    FinishMark();
    LevelCompleteMark();
}

void ChapterThree::ChapterEnd() {
    mg::Preferences::SetString(SaveManagementHelper::kShownChaperBtn, "");
    mg::Preferences::SetString("ShowRateUs", "True");
    if (auto* enemy = EnemyController::Instance()) {
        enemy->Activate();
        // Noise detection comes on only in the Normal behaviour mode; any other mode switches it
        // off.
        enemy->ChangeNoizeDetecting(EnemyBehaviourController::CurrentMode() == MaulgrimBehaviourEnum::Normal);
    }
    // Set before QuestDone, so whatever that call sets off already finds the fourth chapter
    // current.
    SaveManagementHelper::SetCurrentChapter(ChapterNumber::Fourth);
    QuestDone();
}

// Moves the enemy to the first default point but leaves its route alone. With no enemy, an empty
// list or an empty first entry, it stays where it is.
void ChapterThree::ToFirstDefaultPoint() {
    auto points = getEnemyPoints(_enemyDefauldPointParent.Get());
    if (auto* enemy = EnemyController::Instance(); enemy && !points.empty() && points.front())
        enemy->ChangePosition(points.front()->transform());
}

// Gives null when the part has no door at all, so callers must be ready for a hint without an
// object.
mg::GameObject* ChapterThree::LockOf(const DoorKey& door) {
    auto* d = door.SceneInvolve.Get();
    auto* lock = d ? d->Lock() : nullptr;
    return lock ? &lock->gameObject() : d ? &d->gameObject() : nullptr;
}
