/*
 * Runs the fourth chapter as a chain of reactions. Init readies the parts, Starting activates them
 * and posts the first tasks, and the OnPickUp, OnInvolve and OnEventTriggerEnter handlers then
 * pass each event to the parts, whose callbacks change task lines, move the find target and
 * advance the step. Cutting the wires is the turning point: it frees the safe and jams another
 * door, and taking the symbol afterwards activates the trigger that ends the chapter. EndQuest
 * sets up the chapter's after-state directly, without going through those reactions.
 */
#include "QuestSystems/ChapterFourth.h"

#include "Analytics/AnalyticHelperService.h"
#include "Analytics/AnalyticSaver.h"
#include "Core/ComplexityController.h"
#include "Enemy/EnemyController.h"
#include "Enemy/SecondSight.h"
#include "FearWards/FearWardsData.h"
#include "Platform/Core/Engine.h"
#include "Platform/SceneData/FieldVisitor.h"
#include "Player/EventTrigger.h"
#include "Player/PlayerController.h"
#include "Player/PlayerFear.h"
#include "Storage/SaveManagementHelper.h"
#include "World/InvolveDoor.h"
#include "World/PickUpComponent.h"

namespace {

std::string D() {
    return AnalyticSaver::DifficultyNumber(ComplexityController::Complexity());
}

// Asks for the current chapter at each call, so the text follows SetCurrentChapter and not this
// class: an event sent after the switch to Five carries Five.
std::string C() {
    return AnalyticSaver::ChapterNumberText(SaveManagementHelper::CurrentChapter());
}

const std::string& Q() {
    return AnalyticHelperService::CurrentQuestId();
}

// Accepts null, so callers can pass an unset reference without testing it first.
void DestroyObject(mg::GameObject* go) {
    if (go) mg::Destroy(go);
}

// Turns a null component into a null object, so the result can go straight into DestroyObject or
// Hide.
mg::GameObject* ObjectOf(mg::Component* c) {
    return c ? &c->gameObject() : nullptr;
}

// Deactivates without destroying, so the object can be shown again, as WiresCut does with the
// inscription.
void Hide(mg::GameObject* go) {
    if (go) go->SetActive(false);
}

}  // namespace

// The base visits its fields first. Each string is the name the visitor gets for a field, so
// renaming a member in C++ does not change that name.
void ChapterFourth::Visit(mg::FieldVisitor& v) {
    Quest::Visit(v);
    v("_lockedDoorTrigger", _lockedDoorTrigger);
    v("_safeboxTrigger", _safeboxTrigger);
    v("_jamDoor", _jamDoor);
    v("_lamp", _lamp);
    v("_cowbarObstacle", _cowbarObstacle);
    v("_sledgehammerDoor", _sledgehammerDoor);
    v("_bucket", _bucket);
    v("_waterAcid", _waterAcid);
    v("_codeKey2Door", _codeKey2Door);
    v("_keySilverDoor", _keySilverDoor);
    v("_electricSwitchboard", _electricSwitchboard);
    v("_safeBox", _safeBox);
    v("_nippers", _nippers);
    v("_doorLockWhenCutWires", _doorLockWhenCutWires);
    v("_doorInscription", _doorInscription);
    v("_cowbar", _cowbar);
    v("_removeMainDoorLock", _removeMainDoorLock);
    v("_silverSymbol", _silverSymbol);
}

// ---------------------------------------------------------------- the sequencer's calls

void ChapterFourth::Init() {
    // Stays jammed until Starting or EndQuest wedges it.
    if (auto* door = _jamDoor.Get()) door->Jam();

    _codeKey2Door.Init();
    _bucket.Init();
    _sledgehammerDoor.Init();
    _lamp.Init();
    _nippers.Init();
    _waterAcid.Init();
    _cowbarObstacle.Init();
    _keySilverDoor.Init();
    _electricSwitchboard.Init();

    // The safe needs nothing in hand: only the current through the switchboard holds it.
    if (auto* safe = _safeBox.Get()) safe->Init();

    _silverSymbol.Init();
    _removeMainDoorLock.Init();
    // Hidden until the wires are cut, or until EndQuest shows it as part of the after-state.
    Hide(_doorInscription.Get());
    _lockedDoorTrigger.Init();
    _safeboxTrigger.Init();

    // SafeBoxReached tests this jam to decide whether to post its task, and WiresCut lifts it with
    // Wedge before opening the safe.
    if (auto* safe = _safeBox.Get()) safe->Jam();

    AnalyticSaver::SetTimeCompleteQuestEvent(
        AnalyticSaver::DifficultyName(ComplexityController::Complexity()), C(), Q(),
        AnalyticHelperService::SecondsSinceQuestStart());
}

// Puts the world in the state the chapter leaves behind: the used objects go, the locks they
// served are removed, and the player receives the symbol and the lamp.
void ChapterFourth::EndQuest() {
    DestroyObject(_lamp.SceneObject.Get());
    DestroyObject(_bucket.SceneObject.Get());
    DestroyObject(KeyObject(_sledgehammerDoor));
    DestroyObject(KeyObject(_codeKey2Door));
    DestroyObject(KeyObject(_keySilverDoor));
    DestroyObject(_nippers.SceneObject.Get());

    auto* player = PlayerController::Instance();
    // The item is read from the crowbar component, so this has to come before the crowbar's object
    // is destroyed below.
    if (auto* crowbar = _cowbar.Get(); crowbar && player) player->DellItem(crowbar->GetItem());

    // The silver symbol waits in the player's things for the main door.
    _silverSymbol.Init();
    if (auto* symbol = _silverSymbol.Component(); symbol && player) player->AddFound(symbol->SharedItem());

    DestroyObject(ObjectOf(_cowbar.Get()));
    DestroyObject(ObjectOf(_waterAcid.SceneInvolve.Get()));
    DestroyObject(ObjectOf(_electricSwitchboard.SceneInvolve.Get()));
    DestroyObject(ObjectOf(_cowbarObstacle.SceneInvolve.Get()));
    DestroyObject(ObjectOf(_safeboxTrigger.Trigger.Get()));
    DestroyObject(ObjectOf(_lockedDoorTrigger.Trigger.Get()));

    // The keys were destroyed above, so their locks must go too, or the doors would be left asking
    // for something that cannot be found.
    if (auto* door = _keySilverDoor.SceneInvolve.Get()) door->RemoveLock();
    if (auto* door = _sledgehammerDoor.SceneInvolve.Get()) door->RemoveLock();
    if (auto* door = _codeKey2Door.SceneInvolve.Get()) door->RemoveLock();
    if (auto* door = _jamDoor.Get()) door->Wedge();

    if (auto* inscription = _doorInscription.Get()) inscription->SetActive(true);
    if (auto* door = _doorLockWhenCutWires.Get()) {
        // Shut first and jammed second, the same order as in WiresCut, so that the jam holds the
        // door in its closed position.
        if (door->IsOpened()) door->CloseDoor();
        door->Jam();
    }

    if (player) player->FindLamp();
    // As chapter Three's after-state does: the continue button starts where the run really is.
    SaveManagementHelper::SetCurrentChapter(ChapterNumber::Five);
}

// Activates the parts that Init prepared. _lockedDoorTrigger is left out on purpose: entering it
// runs ChapterEnd, so it waits for SymbolTaken.
void ChapterFourth::Starting() {
    // One clock reading serves both stores, so the chapter and the analytics service count from
    // the same instant.
    const auto now = AnalyticHelperService::Now();
    StartTimeChapter = now;
    AnalyticHelperService::SetStartTimeChapter(now);

    if (auto* enemy = EnemyController::Instance())
        enemy->ChangeWayPoints(getEnemyPoints(_enemyDefauldPointParent.Get()), true);
    // Chapter One stops the fear checks as it starts; here they start again, provided that fear is
    // already activated.
    if (auto* player = PlayerController::Instance())
        if (auto* fear = player->PlayerFear(); fear && fear->IsFearActivated()) fear->StartCheckFear();

    // The crowbar came along from chapter Three; its scene object has no place here.
    Hide(ObjectOf(_cowbar.Get()));

    _sledgehammerDoor.Activate();
    if (auto* door = _jamDoor.Get()) door->Wedge();
    _codeKey2Door.Activate();
    _bucket.Activate();
    _waterAcid.Activate();
    _nippers.Activate();
    _lamp.Activate();
    _keySilverDoor.Activate();
    _cowbarObstacle.Activate();
    _electricSwitchboard.Activate();
    Hide(_cowbarObstacle.RequiredObject.Get());
    _removeMainDoorLock.Activate();
    _silverSymbol.Activate();
    _safeboxTrigger.Activate();

    AddTaskText(TaskText(0));
    AddTaskText(TaskText(1));
    SetFindObject(_lamp.SceneObject.Get());

    AnalyticSaver::SetStartDifficultyLevelEvent(D(), C(), Q());
}

// Each part is offered the same pick-up, and the callback is the chapter's answer when the part
// accepts it. The calls are not exclusive: a reaction in one part does not stop the later ones
// from being asked.
void ChapterFourth::OnPickUp(PickUpComponent* pickUp) {
    _silverSymbol.OnPickUp(pickUp, [this] { SymbolTaken(); });
    _lamp.OnPickUp(pickUp, [this] { LampTaken(); });
    _codeKey2Door.OnPickUp(pickUp, [this] { CodeKey2Taken(); });
    _bucket.OnPickUp(pickUp, [this] { BucketTaken(); });
    _nippers.OnPickUp(pickUp, [this] { NippersTaken(); });
    _keySilverDoor.OnPickUp(pickUp, [this] { SilverKeyTaken(); });
    _sledgehammerDoor.OnPickUp(pickUp, [this] { SledgehammerKeyTaken(); });
}

void ChapterFourth::OnInvolve(InvolveComponent* involve) {
    _codeKey2Door.OnInvolve(involve, [this] { CodeKeyDoorOpened(); });
    _electricSwitchboard.OnInvolve(involve, [this] { WiresCut(); });
    _waterAcid.OnInvolve(involve, [this] { WaterAcidUsed(); });
    // Clearing this obstacle changes no task or step, but the part still has to hear that it was
    // used.
    _cowbarObstacle.OnInvolve(involve, [] {});
    _sledgehammerDoor.OnInvolve(involve, [this] { SledgehammerDoorOpened(); });
    // The component is captured as well because SilverDoorOpened puts its object's name into an
    // analytics event.
    _keySilverDoor.OnInvolve(involve, [this, involve] { SilverDoorOpened(involve); });
}

void ChapterFourth::OnEventTriggerEnter(EventTrigger* trigger) {
    _safeboxTrigger.OnEventTriggerEnter(trigger, [this] { SafeBoxReached(); });
    _lockedDoorTrigger.OnEventTriggerEnter(trigger, [this] { ChapterEnd(); });
}

void ChapterFourth::AccruedFearWards() {
    FearWardsData::AccrueChapterFearWard(ChapterNumber::Fourth);
}

void ChapterFourth::CheckBukedAndNepples() {
    if (_bucket.PickUped() && _nippers.PickUped()) DeleteTaskText(TaskText(4));
}

// ---------------------------------------------------------------- reactions

void ChapterFourth::LampTaken() {
    if (auto* player = PlayerController::Instance()) player->FindLamp();
    AddTaskText(TaskText(2));
    DeleteTaskText(TaskText(1));
    SetFindObject(KeyObject(_sledgehammerDoor));
    AdvanceTo("03");
}

void ChapterFourth::SledgehammerKeyTaken() {
    DeleteTaskText(TaskText(2));
    AddTaskText(TaskText(4));
    SetFindObject(_bucket.SceneObject.Get());
    AdvanceTo("04");
}

void ChapterFourth::SledgehammerDoorOpened() {
    AdvanceTo("05");
}

// The tools may come in either order. With the bucket first, the target becomes the nippers; when
// those are taken, NippersTaken sees the bucket in hand and goes on to BothToolsInHand. The
// mirrored order works the same way.
void ChapterFourth::BucketTaken() {
    if (!_nippers.PickUped()) {
        SetFindObject(_nippers.SceneObject.Get());
        return;
    }
    BothToolsInHand();
}

void ChapterFourth::NippersTaken() {
    if (!_bucket.PickUped()) {
        SetFindObject(_bucket.SceneObject.Get());
        return;
    }
    BothToolsInHand();
}

void ChapterFourth::BothToolsInHand() {
    SetFindObject(KeyObject(_keySilverDoor));
    CheckBukedAndNepples();
    AddTaskText(TaskText(5));
}

void ChapterFourth::WaterAcidUsed() {
    DeleteTaskText(TaskText(5));
    // The time mark is taken while the previous step is still current, and the start mark once
    // "06" has begun, so the three calls must keep this order.
    TimeMark();
    BeginStep("06");
    StartMark();
}

void ChapterFourth::SilverKeyTaken() {
    AddTaskText(TaskText(6));
    SetFindObject(KeyObject(_codeKey2Door));
    AdvanceTo("07");
}

void ChapterFourth::SilverDoorOpened(InvolveComponent* involve) {
    SetFindObject(KeyObject(_codeKey2Door));
    if (involve)
        AnalyticSaver::SetActivateEntitySuccessEvent("Involve entity " + involve->gameObject().name());
    DeleteTaskText(TaskText(6));
    AdvanceTo("08");
}

void ChapterFourth::CodeKey2Taken() {
    DeleteTaskText(TaskText(6));
    AddTaskText(TaskText(7));
    SetFindObject(ObjectOf(_codeKey2Door.SceneInvolve.Get()));
    // Nippers still lying in the scene take over as the target, because the player will need them
    // at the switchboard beyond this door.
    if (auto* nippers = _nippers.SceneObject.Get(); nippers && nippers->activeInHierarchy())
        SetFindObject(nippers);
}

void ChapterFourth::CodeKeyDoorOpened() {
    AddTaskText(TaskText(3));
    DeleteTaskText(TaskText(7));
    SetFindObject(ObjectOf(_electricSwitchboard.SceneInvolve.Get()));
}

void ChapterFourth::WiresCut() {
    auto* player = PlayerController::Instance();
    // The nippers are used up here and leave the player's things.
    if (auto* nippers = _nippers.GetItem(); nippers && player) player->DellItem(*nippers);
    if (auto* inscription = _doorInscription.Get()) inscription->SetActive(true);
    if (auto* safe = _safeBox.Get()) {
        // Freed before it is swung. OpenCloseDoor is a toggle, so the IsOpened test keeps an
        // already open safe from being shut again.
        safe->Wedge();
        if (!safe->IsOpened()) OpenCloseDoor(safe);
    }
    if (auto* door = _doorLockWhenCutWires.Get()) {
        // The reverse of the safe: toggled if it stands open, so that it ends up shut, and then
        // jammed.
        if (door->IsOpened()) OpenCloseDoor(door);
        door->Jam();
    }
    DeleteTaskText(TaskText(3));
    AddTaskText(TaskText(10));
    SetFindObject(_silverSymbol.SceneObject.Get());
    AdvanceTo("10");
}

void ChapterFourth::SymbolTaken() {
    // Repeats the jam from WiresCut, so the door is jammed from here on even if something freed it
    // in between.
    if (auto* door = _doorLockWhenCutWires.Get()) door->Jam();
    // From this point the way out can end the chapter through OnEventTriggerEnter.
    _lockedDoorTrigger.Activate();
    DeleteTaskText(TaskText(10));
    AddTaskText(TaskText(11));
    SetFindObject(_doorInscription.Get());
    AdvanceTo("11");
}

void ChapterFourth::SafeBoxReached() {
    // The hint makes sense while the safe is still jammed; once WiresCut has wedged it, reaching
    // the safe adds nothing.
    if (auto* safe = _safeBox.Get(); safe && safe->Jamed()) AddTaskText(TaskText(9));
}

void ChapterFourth::ChapterEnd() {
    // Ghost mode earns no fear ward, and further down it reports its own kind of completion event.
    if (!GhostMode()) AccruedFearWards();
    QuestDone();
    SaveManagementHelper::SetCurrentChapter(ChapterNumber::Five);
    if (auto* sight = SecondSight::Instance()) sight->DisableOutlining();

    TimeMark();
    FinishMark();
    const int seconds = AnalyticHelperService::SecondsSinceQuestStart();
    if (GhostMode())
        AnalyticSaver::SetCompletedGhostModeEvent(AnalyticSaver::ChapterName(ChapterNumber::Five), Q(),
                                                  seconds);
    else
        AnalyticSaver::SetCompletedDifficultyLevelEvent(D(), C(), Q(), seconds);

    // ChapterEnd runs from the callback of _lockedDoorTrigger, so the trigger objects are
    // destroyed last, when nothing here needs them any more.
    DestroyObject(ObjectOf(_lockedDoorTrigger.Trigger.Get()));
    DestroyObject(ObjectOf(_safeboxTrigger.Trigger.Get()));
}

// Toggles the door, opening a closed one and closing an open one, so callers check IsOpened first
// to get the position they want. Null is ignored.
void ChapterFourth::OpenCloseDoor(InvolveDoor* door) {
    if (door) door->Involve(false, nullptr);
}
