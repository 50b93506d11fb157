/*
 * Runs the first chapter from the office key to the symbol set into the main lock. Pick-ups and
 * uses reach the parts through OnPickUp and OnInvolve, while the code door and the chapter lock
 * report through subscriptions that Init makes and OnDestroy drops. The player may find the bronze
 * key before or after the note halves, so a flag and a counter record what has been found and
 * decide the next step and target. The enemy is deactivated in Starting and comes back in
 * ChapterEnd, which follows the use of the chapter lock after a short delay.
 */
#include "QuestSystems/ChapterOne.h"

#include <algorithm>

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
#include "Player/EventTrigger.h"
#include "Player/PlayerController.h"
#include "Player/PlayerFear.h"
#include "QuestSystems/QuestSystem.h"
#include "Storage/SaveManagementHelper.h"
#include "UI/InventoryUIController.h"
#include "World/CodeLock.h"
#include "World/InvolveDoor.h"
#include "World/InvolveLock.h"
#include "World/PickUpComponent.h"

namespace {

// Null is ignored, so unset scene references can be passed as they are.
void DestroyObject(mg::GameObject* go) {
    if (go) mg::Destroy(go);
}

}  // namespace

void ChapterOne::Visit(mg::FieldVisitor& v) {
    Quest::Visit(v);
    v("uiController", uiController);
    v("_leaveOffice", _leaveOffice);
    v("trigerOpenAndCloseDoor", trigerOpenAndCloseDoor);
    v("_officeDoor", _officeDoor);
    v("_doorPadLockBronze", _doorPadLockBronze);
    v("_keyBronze", _keyBronze);
    v("_ToolBox", _ToolBox);
    v("_FullNote", _FullNote);
    v("closeCorridorDoorLock", closeCorridorDoorLock);
    v("codeDoor", codeDoor);
    v("passwordNoteParts", passwordNoteParts);
    v("pickUpPaswordNote", pickUpPaswordNote);
    v("pickupsInHoll", pickupsInHoll);
    v("chapterSymbolFiller", chapterSymbolFiller);
    v("bronzeMainLock", bronzeMainLock);
    v("bronzeSimbol", bronzeSimbol);
    v("chapterParticles", chapterParticles);
    v("_bronzeSymbolSightPoint", _bronzeSymbolSightPoint);
    // What the player has already done goes through State, apart from the scene references above.
    // These values choose the branches in BronzeKeyTaken, OnOpeningCodeDoor and HallPickUp.
    v.State("bronzeKeyPickedUp", bronzeKeyPickedUp);
    v.State("bronzeSymbolPickedUp", bronzeSymbolPickedUp);
    v.State("_notesPickedUp", _notesPickedUp);
}

// Both callbacks capture this, so the subscriptions have to end with the chapter; a later use of
// the lock or the door would otherwise call into a destroyed object.
void ChapterOne::OnDestroy() {
    _chapterLockUsed.Reset();
    _codeDoorUsed.Reset();
}

// ---------------------------------------------------------------- the sequencer's calls

void ChapterOne::Init() {
    auto* lockObject = bronzeMainLock.Get();
    // The scene reference names an object, and the lock is looked up on it. With no lock the
    // chapter cannot finish, since this subscription is the one path to OnChapterSymbolUsed; that
    // is why its absence is logged as an error.
    _chapterLock.Reset(lockObject ? lockObject->GetComponent<InvolveLock>() : nullptr);
    if (auto* lock = _chapterLock.Get())
        _chapterLockUsed = lock->OnInvolved.Subscribe([this] { OnChapterSymbolUsed(); });
    else
        mg::Log::Error("Chapter One has no chapter lock");
    if (auto* door = codeDoor.Get())
        _codeDoorUsed = door->OnInvolved.Subscribe([this] { OnOpeningCodeDoor(); });

    _doorPadLockBronze.Init();
    _officeDoor.Init();
    _keyBronze.Init();
    _ToolBox.Init();
    // The full note stands in the scene only so that it wakes and takes its code; nobody
    // picks it up, it comes into the inventory with the second half.
    _FullNote.Init();

    // The time mark falls in step "01" and the start mark in "02", so the order of these four
    // calls decides which step each mark belongs to.
    BeginStep("01");
    TimeMark();
    BeginStep("02");
    StartMark();
}

// Builds the chapter's after-state without its reactions: the symbol shows in the main lock, the
// pick-ups are gone and the doors have lost their locks.
void ChapterOne::EndQuest() {
    // Particles that are already playing are left alone and not started again.
    if (auto* particles = chapterParticles.Get(); particles && !particles->isPlaying()) particles->Play();
    if (auto* filler = chapterSymbolFiller.Get()) filler->SetActive(true);

    DestroyObject(_keyBronze.SceneObject.Get());
    DestroyObject(_ToolBox.SceneObject.Get());
    DestroyObject(_FullNote.SceneObject.Get());
    DestroyObject(_officeDoor.KeyObject.Get());
    DestroyObject(bronzeSimbol.SceneObject.Get());
    DestroyObject(trigerOpenAndCloseDoor.Get());
    for (auto& part : passwordNoteParts)
        DestroyObject(part.SceneObject.Get());

    // The bronze key and the office key are destroyed above, so the doors they opened must not
    // stay locked.
    if (auto* door = _doorPadLockBronze.SceneInvolve.Get()) door->RemoveLock();
    if (auto* door = _officeDoor.SceneInvolve.Get()) door->RemoveLock();

    auto points = getEnemyPoints(_enemyDefauldPointParent.Get());
    // The point list may be empty or start with an unset reference, and in both cases the enemy
    // stays where it is.
    if (auto* enemy = EnemyController::Instance(); enemy && !points.empty() && points.front())
        enemy->ChangePosition(points.front()->transform());
}

void ChapterOne::Starting() {
    const auto now = AnalyticHelperService::Now();
    StartTimeChapter = now;
    AnalyticHelperService::SetStartTimeChapter(now);

    TimeMark("01");
    BeginStep("02");
    StartMark();
    LevelStartMark();

    // Gathers the hall pick-ups into one shared list, which OfficeDoorOpened later sets as the
    // target. The list itself must already exist here.
    for (auto& part : pickupsInHoll)
        notesList->emplace_back(part.SceneObject.Get());

    auto* enemy = EnemyController::Instance();
    if (enemy) {
        enemy->MuteVoice();
        enemy->ChangeWayPoints(getEnemyPoints(_enemyDefauldPointParent.Get()), true);
    }
    bronzeSimbol.Activate();
    // After fourteen seconds the enemy is put at its first point. The enemy and the points are
    // looked up again inside the callback, because what was true at the start may no longer hold
    // by then.
    Delay(14.f, [this] {
        auto points = getEnemyPoints(_enemyDefauldPointParent.Get());
        if (auto* e = EnemyController::Instance(); e && !points.empty() && points.front())
            e->ChangePosition(points.front()->transform());
    });
    if (enemy) {
        // ChapterEnd activates the enemy again and decides anew about its noise detection.
        enemy->ChangeNoizeDetecting(false);
        enemy->Deactivate();
    }

    _officeDoor.Activate();
    _doorPadLockBronze.Activate();
    _keyBronze.Activate();

    AddTaskText(TaskText(1));
    SetFindObject(_officeDoor.KeyObject.Get());

    // No fear checks during this chapter; chapter Fourth starts them again if fear is activated.
    if (auto* player = PlayerController::Instance())
        if (auto* fear = player->PlayerFear()) fear->StopCheckFear();
}

void ChapterOne::OnPickUp(PickUpComponent* pickUp) {
    bronzeSimbol.OnPickUp(pickUp, [this] { SymbolTaken(); });
    _officeDoor.OnPickUp(pickUp, [this] { OfficeKeyTaken(); });
    _keyBronze.OnPickUp(pickUp, [this] { BronzeKeyTaken(); });
    for (auto& part : pickupsInHoll)
        part.OnPickUp(pickUp, [this] { HallPickUp(); });
    for (auto& part : passwordNoteParts)
        part.OnPickUp(pickUp, [this] { NoteHalfTaken(); });
    for (auto& part : pickUpPaswordNote)
        part.OnPickUp(pickUp, [this] { CodeTask(); });
}

void ChapterOne::OnInvolve(InvolveComponent* involve) {
    // Sent for any component that is used, before the parts decide whether it concerns them.
    if (involve)
        AnalyticSaver::SetActivateEntitySuccessEvent("Involve entity " + involve->gameObject().name());
    _officeDoor.OnInvolve(involve, [this] { OfficeDoorOpened(); });
    _doorPadLockBronze.OnInvolve(involve, [this] { PadlockDoorOpened(); });
}

void ChapterOne::OnEventTriggerEnter(EventTrigger* trigger) {
    // Other triggers and null are ignored. The matching one is destroyed, so it serves a single
    // time.
    if (!trigger || trigger != _leaveOffice.Get()) return;
    mg::Destroy(&trigger->gameObject());
}

void ChapterOne::AccruedFearWards() {
    FearWardsData::AccrueChapterFearWard(ChapterNumber::One);
}

// ---------------------------------------------------------------- reactions

void ChapterOne::OfficeKeyTaken() {
    DeleteTaskText(TaskText(1));
    auto* door = _officeDoor.SceneInvolve.Get();
    auto* lock = door ? door->Lock() : nullptr;
    // Prefers the lock as the target, falls back to the door when it has none, and passes null
    // when there is no door either.
    SetFindObject(lock ? &lock->gameObject() : door ? &door->gameObject() : nullptr);
}

void ChapterOne::OfficeDoorOpened() {
    DeleteTaskText(TaskText(1));
    AddTaskText(TaskText(0));
    AddTaskText(TaskText(2));
    // Sets the whole list of hall pick-ups as the target, from which RemoveNote can take single
    // entries.
    SetFindObject(notesList);
    // Lifts the mute from Starting. The enemy itself stays deactivated until ChapterEnd.
    if (auto* enemy = EnemyController::Instance()) enemy->UnMuteVoice();
    AdvanceTo("03");
}

void ChapterOne::HallPickUp() {
    // The target moves on to the code door once both note halves are counted; before that the hall
    // list remains.
    if (_notesPickedUp > 1) SetFindObject(CodeDoorLock());
}

void ChapterOne::NoteHalfTaken() {
    // The first half takes the count from 0 to 1, tells the player and stops at the check below.
    // The second takes it to 2, so the task line goes and the full note enters the inventory.
    ++_notesPickedUp;
    if (auto* player = PlayerController::Instance()) player->CodePartFound();
    if (_notesPickedUp < 2) return;
    DeleteTaskText(TaskText(2));
    auto* inventory = uiController.Get();
    if (auto* full = _FullNote.Component(); inventory && full) inventory->AddToInventory(full->SharedItem());
    for (auto& part : pickupsInHoll) {
        // The full note replaces what was gathered in the hall, so those items leave the
        // inventory.
        if (auto* item = part.GetItem(); inventory && item) inventory->DeleteFromInventory(*item);
        AdvanceTo("04");
    }
}

void ChapterOne::CodeTask() {
    AddTaskText(TaskText(4));
}

void ChapterOne::OnOpeningCodeDoor() {
    // Chapter Two opens this door again as it starts: that is no longer this chapter's step.
    if (auto* quests = QuestSystem::Instance(); quests && quests->CurrentQuest() != this) return;
    DeleteTaskText(TaskText(4));
    if (!bronzeKeyPickedUp) {
        SetFindObject(_keyBronze.SceneObject.Get());
        AddTaskText(TaskText(5));
        TimeMark();
        BeginStep("05");
        LevelCompleteMark();
    }
    if (auto* lock = closeCorridorDoorLock.Get()) lock->SetIsOpen(false);
    TimeMark();
    BeginStep("06");
    LevelCompleteMark();
}

void ChapterOne::BronzeKeyTaken() {
    DeleteTaskText(TaskText(5));
    AddTaskText(TaskText(6));
    // Remembered for OnOpeningCodeDoor, which must not send the player after a key already in
    // hand.
    bronzeKeyPickedUp = true;
    auto* door = _doorPadLockBronze.SceneInvolve.Get();
    auto* lock = door ? door->Lock() : nullptr;
    SetFindObject(lock ? &lock->gameObject() : door ? &door->gameObject() : nullptr);
    TimeMark();
    // The key can be found early. With both halves counted (2 > 1) the step is "06"; with none or
    // one it is "03", because the code door is still ahead.
    BeginStep(_notesPickedUp > 1 ? "06" : "03");
    StartMark();
    LevelCompleteMark();
}

void ChapterOne::PadlockDoorOpened() {
    DeleteTaskText(TaskText(6));
    SetFindObject(bronzeSimbol.SceneObject.Get());
    AdvanceTo("07");
}

void ChapterOne::SymbolTaken() {
    DeleteTaskText(TaskText(6));
    AddTaskText(TaskText(7));
    // The target is a sight point in the scene, and not the lock object itself.
    SetFindObject(_bronzeSymbolSightPoint.Get());
    bronzeSymbolPickedUp = true;
}

// Reached through the subscription made in Init, when the symbol is used on the chapter lock. The
// ward and the marks are settled at once; the handover to the next chapter waits.
void ChapterOne::OnChapterSymbolUsed() {
    if (auto* sight = SecondSight::Instance()) sight->DisableOutlining();
    if (!GhostMode()) AccruedFearWards();
    if (auto* particles = chapterParticles.Get()) particles->Play();
    // The lock keeps no symbol of its own: the one set into it shows from now on.
    if (auto* filler = chapterSymbolFiller.Get()) filler->SetActive(true);
    // Three seconds let the particles be seen before ChapterEnd brings the enemy back and closes
    // the quest.
    Delay(3.f, [this] { ChapterEnd(); });
    TimeMark();
    FinishMark();
    LevelCompleteMark();
}

void ChapterOne::ChapterEnd() {
    mg::Preferences::SetString(SaveManagementHelper::kShownChaperBtn, "");
    mg::Preferences::SetString("ShowRateUs", "True");
    if (auto* enemy = EnemyController::Instance()) {
        enemy->Activate();
        // Noise detection returns in Normal mode alone; in any other mode it is switched off here,
        // even though the enemy is active again.
        enemy->ChangeNoizeDetecting(EnemyBehaviourController::CurrentMode() == MaulgrimBehaviourEnum::Normal);
    }
    // Stored before QuestDone, so whatever follows from that call already finds chapter Two as the
    // current one.
    SaveManagementHelper::SetCurrentChapter(ChapterNumber::Two);
    QuestDone();
}

// Takes one found object off the current target list. With two entries, the first removal leaves
// one and the second empties the list, which moves the target to the code door. An object that is
// not listed changes nothing in the list.
void ChapterOne::RemoveNote(mg::GameObject* noteObject) {
    // Held by reference, so erasing changes the very list the target uses. A null list means there
    // is no group to shorten.
    auto& list = CurrentFindingObjs();
    if (!list) return;
    auto found = std::find_if(list->begin(), list->end(), [noteObject](const mg::Ref<mg::GameObject>& o) {
        return o.Get() == noteObject;
    });
    if (found != list->end()) list->erase(found);
    if (list->empty()) SetFindObject(CodeDoorLock());
}

// Looks for the code door's own lock first and then for the separately referenced keypad; callers
// get null when neither is there.
mg::GameObject* ChapterOne::CodeDoorLock() const {
    if (auto* door = codeDoor.Get(); door && door->Lock()) return &door->Lock()->gameObject();
    if (auto* keypad = closeCorridorDoorLock.Get()) return &keypad->gameObject();
    return nullptr;
}
