/*
 * Runs the fifth chapter as a set of linked steps. Init subscribes to the locks and puts the step
 * objects in their initial state, and Starting then activates them and gives the first tasks.
 * Pick-up, use and trigger events are offered to the step objects along with a reaction, and the
 * reactions change the task texts, the search hint, the enemy's route and the step number. The two
 * main-door locks may be opened in either order; the second one closes the chapter, with the final
 * scene after a delay.
 */
#include "QuestSystems/ChapterFive.h"

#include <memory>

#include "Analytics/AnalyticHelperService.h"
#include "Analytics/AnalyticSaver.h"
#include "Core/ComplexityController.h"
#include "Core/MonoHelper.h"
#include "Effects/SpriteAnimationController.h"
#include "Enemy/EnemyController.h"
#include "Enemy/SecondSight.h"
#include "FearWards/FearWardsData.h"
#include "Platform/Animation/Animation.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Transform.h"
#include "Platform/Rendering/ParticleSystem.h"
#include "Platform/SceneData/FieldVisitor.h"
#include "Player/EventTrigger.h"
#include "Player/PlayerController.h"
#include "Player/PlayerFear.h"
#include "QuestSystems/GameActions.h"
#include "Storage/SaveManagementHelper.h"
#include "UI/Item.h"
#include "World/InvolveDoor.h"
#include "World/InvolveLock.h"
#include "World/InvolveMainDoor.h"
#include "World/PickUpComponent.h"

namespace {

// Read afresh on each call, so an event carries the difficulty in force when it is sent.
std::string D() {
    return AnalyticSaver::DifficultyNumber(ComplexityController::Complexity());
}

std::string C() {
    return AnalyticSaver::ChapterNumberText(SaveManagementHelper::CurrentChapter());
}

const std::string& Q() {
    return AnalyticHelperService::CurrentQuestId();
}

// Accepts null, because a step may have no item to give; without a player it does nothing either.
void DellItem(const Item* item) {
    if (!item) return;
    if (auto* player = PlayerController::Instance()) player->DellItem(*item);
}

// Passes null through, so callers can hand in an unset reference and test the result once.
mg::GameObject* ObjectOf(InvolveComponent* involve) {
    return involve ? &involve->gameObject() : nullptr;
}

}  // namespace

void ChapterFive::Visit(mg::FieldVisitor& v) {
    // The base class has fields of its own to visit, which would be left out without this call.
    Quest::Visit(v);
    v("_enemyPointsWhenGelleryOpened", _enemyPointsWhenGelleryOpened);
    v("_enemyPointsWhenGetTrap", _enemyPointsWhenGetTrap);
    v("_jamDoor", _jamDoor);
    v("_redKeyDoor", _redKeyDoor);
    v("finalLock", finalLock);
    v("_fireExtinguisher", _fireExtinguisher);
    v("_fire", _fire);
    v("_statue", _statue);
    v("_statueLock", _statueLock);
    v("_trap", _trap);
    v("_hammer", _hammer);
    v("_glassObstacle", _glassObstacle);
    v("_keyCard3Door", _keyCard3Door);
    v("_windowFall", _windowFall);
    v("_windowFallPoint", _windowFallPoint);
    v("_trapPoint", _trapPoint);
    v("_enemyPointWhenTrapPlaced", _enemyPointWhenTrapPlaced);
    v("_enemyPointToMoveWhenTrapPlaced", _enemyPointToMoveWhenTrapPlaced);
    v("_removeMainDoorLock", _removeMainDoorLock);
    v("_trapEvent", _trapEvent);
    v("_kerosineNecessary", _kerosineNecessary);
    v("_bottleKerosene", _bottleKerosene);
    v("_enemyInTrapTime", _enemyInTrapTime);
    v("mainDoorAnimation", mainDoorAnimation);
    v("_goldenSymbol", _goldenSymbol);
    v("_silverMainLock", _silverMainLock);
    v("_goldMainLock", _goldMainLock);
    v("silverParticles", silverParticles);
    v("goldParticles", goldParticles);
    v("_silverSymbolSightPoint", _silverSymbolSightPoint);
    v("_goldSymbolSightPoint", _goldSymbolSightPoint);
    v.State("_inTrap", _inTrap);
    v.State("isGoldenMainLockOpen", isGoldenMainLockOpen);
    v.State("isSilverMainLockOpen", isSilverMainLockOpen);
}

// The subscribed callbacks capture this, so they are released here before a lock or door could
// call into a destroyed chapter.
void ChapterFive::OnDestroy() {
    _silverLockUsed.Reset();
    _goldLockUsed.Reset();
    _redKeyDoorUsed.Reset();
}

// ---------------------------------------------------------------- the sequencer's calls

void ChapterFive::Init() {
    if (auto* door = _jamDoor.Get()) door->Jam();

    // A missing lock is only logged and the chapter still starts, but its ending needs the flags
    // of both locks.
    if (auto* lock = _silverMainLock.Get())
        _silverLockUsed = lock->OnInvolved.Subscribe([this] { silverMainLock_OnInvolved(); });
    else
        mg::Log::Error("Chapter Five has no silver lock on the main door");
    if (auto* lock = _goldMainLock.Get())
        _goldLockUsed = lock->OnInvolved.Subscribe([this] { goldMainLock_OnInvolved(); });
    else
        mg::Log::Error("Chapter Five has no golden lock on the main door");
    if (auto* door = _redKeyDoor.Get())
        _redKeyDoorUsed = door->OnInvolved.Subscribe([this] { RedKeyDoorOpened(); });

    _fireExtinguisher.Init();
    _fire.Init();
    // The fire stays out of the scene until Starting switches it on.
    if (auto* fire = ObjectOf(_fire.SceneInvolve.Get())) fire->SetActive(false);
    _statue.Init();
    _statueLock.Init();
    _trap.Init();
    _hammer.Init();
    _goldenSymbol.Init();
    _glassObstacle.Init();
    _trapEvent.Init();
    _bottleKerosene.Init();
    _keyCard3Door.Init();
    // The window waits for GoldenSymbolTaken and the trap point for TrapTaken, so neither can be
    // used ahead of its step.
    if (auto* window = ObjectOf(_windowFall.Get())) window->SetActive(false);
    if (auto* point = ObjectOf(_trapPoint.Get())) point->SetActive(false);

    // This chapter's first time mark names the difficulty instead of numbering it.
    AnalyticSaver::SetTimeCompleteQuestEvent(std::string(mg::EnumName(ComplexityController::Complexity())),
                                             C(), "01", AnalyticHelperService::SecondsSinceQuestStart());
    // The mark above belongs to step 01. The reactions go on from here with AdvanceTo, from 03 for
    // the kerosene to 08 for the fall.
    BeginStep("02");
    StartMark();
}

void ChapterFive::Starting() {
    // One reading of the clock serves both the chapter and the analytics helper, so they count
    // from the same moment.
    const auto now = AnalyticHelperService::Now();
    StartTimeChapter = now;
    AnalyticHelperService::SetStartTimeChapter(now);

    if (auto* enemy = EnemyController::Instance())
        enemy->ChangeWayPoints(getEnemyPoints(_enemyDefauldPointParent.Get()), true);
    auto* player = PlayerController::Instance();
    // A fear component that is missing, inactive or disabled is left alone, and the chapter runs
    // without the fear check.
    if (player)
        if (auto* fear = player->PlayerFear(); fear && fear->isActiveAndEnabled()) fear->StartCheckFear();

    _removeMainDoorLock.Init();
    if (auto* door = _jamDoor.Get()) door->Wedge();

    _statue.Activate();
    _statueLock.Activate();
    if (auto* fire = ObjectOf(_fire.SceneInvolve.Get())) fire->SetActive(true);
    _fire.Activate();
    _fireExtinguisher.Activate();
    _trap.Activate();
    _hammer.Activate();
    _goldenSymbol.Init();  // hidden until the Maulgrim steps into the trap
    _glassObstacle.Activate();
    _bottleKerosene.Activate();
    _keyCard3Door.Activate();

    CloseDoors();

    // These three tasks end independently: 0 with the golden symbol, 1 with the kerosene and 2
    // with the statue in its place.
    AddTaskText(TaskText(0));
    AddTaskText(TaskText(1));
    AddTaskText(TaskText(2));

    // The lamp has burnt dry: it goes out and wants fuel before it lights again.
    if (player) {
        // A lamp that is already out is not switched, only marked as empty.
        if (player->LampActivated()) player->SwitchLampState();
        player->LampGassState(true, _kerosineNecessary.Get());
    }
    // The first search hint. Each later reaction that sets one replaces it, so the hint follows
    // whatever the player did last, not a fixed route.
    SetFindObject(_bottleKerosene.SceneObject.Get());

    // The level start goes out in its difficulty form in every mode.
    AnalyticSaver::SetStartDifficultyLevelEvent(D(), C(), Q());
    LevelCompleteMark();
}

// Puts the enemy back on the first default way point; an empty list or an unset first entry leaves
// it where it is.
void ChapterFive::ResetUnitPositions() {
    auto points = getEnemyPoints(_enemyDefauldPointParent.Get());
    if (auto* enemy = EnemyController::Instance(); enemy && !points.empty() && points.front())
        enemy->ChangePosition(points.front()->transform());
}

// The pick-up is offered to each step in turn with the reaction to run, so a new item needs both a
// line here and its Init and Activate calls.
void ChapterFive::OnPickUp(PickUpComponent* pickUp) {
    _trap.OnPickUp(pickUp, [this] { TrapTaken(); });
    _hammer.OnPickUp(pickUp, [this] { HammerTaken(); });
    _goldenSymbol.OnPickUp(pickUp, [this] { GoldenSymbolTaken(); });
    _fireExtinguisher.OnPickUp(pickUp, [this] { ExtinguisherTaken(); });
    _statue.OnPickUp(pickUp, [this] { StatueTaken(); });
    _bottleKerosene.OnPickUp(pickUp, [this] { KeroseneTaken(); });
    _keyCard3Door.OnPickUp(pickUp, [this] { KeyCardTaken(); });
}

void ChapterFive::OnInvolve(InvolveComponent* involve) {
    if (involve)
        AnalyticSaver::SetActivateEntitySuccessEvent("Involve entity " + involve->gameObject().name());
    _fire.OnInvolve(involve, [this] { FirePutOut(); });
    _glassObstacle.OnInvolve(involve, [this] { GlassBroken(); });
    _statueLock.OnInvolve(involve, [this] { StatueSet(); });
    // The null test matters: an unset _trapPoint also yields null, and a null involve would then
    // count as setting the trap. The same holds for the window below.
    if (involve && involve == _trapPoint.Get()) TrapSet();
    if (involve && involve == _windowFall.Get()) WindowFall();
    // The door step still has to hear of the use, but nothing else in the chapter follows from it.
    _keyCard3Door.OnInvolve(involve, [] {});
}

void ChapterFive::OnEventTriggerEnter(EventTrigger* trigger) {
    _trapEvent.OnEventTriggerEnter(trigger, [this] { OnHitTrap(); });
}

void ChapterFive::AccruedFearWards() {
    FearWardsData::AccrueChapterFearWard(ChapterNumber::Five);
}

// ---------------------------------------------------------------- reactions

void ChapterFive::KeroseneTaken() {
    // The bottle is spent as soon as it is taken: the item is given up and the lamp stops being
    // empty, with no separate refuelling step.
    DellItem(_bottleKerosene.GetItem());
    if (auto* player = PlayerController::Instance()) player->LampGassState(false, nullptr);
    DeleteTaskText(TaskText(1));
    SetFindObject(_statue.SceneObject.Get());
    AdvanceTo("03");
}

void ChapterFive::StatueTaken() {
    // Task 3 can end in two ways, by taking the extinguisher or by opening the red key door.
    AddTaskText(TaskText(3));
    SetFindObject(ObjectOf(_statueLock.SceneInvolve.Get()));
}

void ChapterFive::StatueSet() {
    DeleteTaskText(TaskText(2));
    SetFindObject(_keyCard3Door.KeyObject.Get());
    AdvanceTo("04");
}

void ChapterFive::KeyCardTaken() {
    // Task 5 is added by FirePutOut, so the fire leads to the key card in the task list.
    DeleteTaskText(TaskText(5));
    SetFindObject(_fireExtinguisher.SceneObject.Get());
}

void ChapterFive::ExtinguisherTaken() {
    DeleteTaskText(TaskText(3));
    AddTaskText(TaskText(4));
    SetFindObject(_trap.SceneObject.Get());
    AdvanceTo("05");
}

void ChapterFive::FirePutOut() {
    AddTaskText(TaskText(5));
    SetFindObject(_hammer.SceneObject.Get());
}

void ChapterFive::HammerTaken() {
    SetFindObject(_goldenSymbol.SceneObject.Get());
}

void ChapterFive::TrapTaken() {
    // The place for the trap becomes usable only now that the player has one to set.
    if (auto* point = ObjectOf(_trapPoint.Get())) point->SetActive(true);
    if (auto* enemy = EnemyController::Instance())
        enemy->ChangeWayPoints(getEnemyPoints(_enemyPointsWhenGetTrap.Get()), true);
    DeleteTaskText(TaskText(4));
    AddTaskText(TaskText(6));
    SetFindObjects({ObjectOf(_trapPoint.Get())});
    AdvanceTo("06");
}

void ChapterFive::TrapSet() {
    // Until the trap is set its event is not active; from here on, entering it leads to OnHitTrap.
    _trapEvent.Activate();
    DellItem(_trap.GetItem());
    if (auto* enemy = EnemyController::Instance()) {
        // The enemy is moved first and then sent walking, so that the walk starts from the new
        // position. Either point may be unset, and its half is then skipped.
        if (auto* point = _enemyPointWhenTrapPlaced.Get()) enemy->ChangePosition(point->transform());
        if (auto* point = _enemyPointToMoveWhenTrapPlaced.Get()) enemy->MoveToPoint(point->transform());
    }
    CheckOnGlassBreakeAndTrapPlaced();
    SetFindObjects({ObjectOf(_glassObstacle.SceneInvolve.Get())});
}

void ChapterFive::GlassBroken() {
    CheckOnGlassBreakeAndTrapPlaced();
    CheckOnGlassBreakeAndGetGoldKey();
}

void ChapterFive::GoldenSymbolTaken() {
    // Activating the window here makes the fall possible only after the golden symbol has been
    // taken.
    if (auto* window = ObjectOf(_windowFall.Get())) window->SetActive(true);
    DeleteTaskText(TaskText(0));
    CheckOnGlassBreakeAndGetGoldKey();
    AdvanceTo("07");
}

void ChapterFive::WindowFall() {
    // The player is moved before the fall scene begins. If either the player or the point is
    // missing, the scene still plays from where things stand.
    if (auto* player = PlayerController::Instance())
        if (auto* point = _windowFallPoint.Get()) player->TeleportToPoint(point->transform());
    if (auto* actions = GameActions::Instance())
        actions->FallFromBalkonyGameAction();
    else
        mg::Log::Error("Chapter Five has no game actions for the fall");
    // Both sight points are given together, as the two locks may be opened in either order.
    SetFindObjects({_goldSymbolSightPoint.Get(), _silverSymbolSightPoint.Get()});
    AdvanceTo("08");
}

void ChapterFive::RedKeyDoorOpened() {
    if (auto* enemy = EnemyController::Instance())
        enemy->ChangeWayPoints(getEnemyPoints(_enemyPointsWhenGelleryOpened.Get()), true);
    DeleteTaskText(TaskText(3));
}

void ChapterFive::CheckOnGlassBreakeAndTrapPlaced() {
    if (_goldenSymbol.PickUped() && _glassObstacle.Involved()) DeleteTaskText(TaskText(6));
}

// Asked from both GlassBroken and GoldenSymbolTaken, so that the glass and the symbol may come in
// either order before task 7 appears.
void ChapterFive::CheckOnGlassBreakeAndGetGoldKey() {
    if (_goldenSymbol.PickUped() && _glassObstacle.Involved()) AddTaskText(TaskText(7));
}

void ChapterFive::OnHitTrap() {
    // Ignores further hits while the enemy is held; otherwise each would start another release
    // timer.
    if (_inTrap) return;
    _inTrap = true;
    if (auto* enemy = EnemyController::Instance()) enemy->HitTrap();
    // The golden symbol was only initialised in Starting, so springing the trap is what makes it
    // available.
    _goldenSymbol.Activate();
    Delay(
        [this] {
            // After _enemyInTrapTime seconds the trap event goes back to its initial state, the
            // enemy is let go and the flag falls.
            _trapEvent.Init();
            if (auto* enemy = EnemyController::Instance()) enemy->LeaveTrap();
            _inTrap = false;
        },
        _enemyInTrapTime);
}

// ---------------------------------------------------------------- the main door

void ChapterFive::silverMainLock_OnInvolved() {
    if (auto* particles = silverParticles.Get()) particles->Play();
    // The flag is set before the other one is tested. With silver first, the golden flag is still
    // false and nothing follows; the golden lock then finds silver open and ends the chapter.
    isSilverMainLockOpen = true;
    if (isGoldenMainLockOpen) EndChapterActions();
}

void ChapterFive::goldMainLock_OnInvolved() {
    if (auto* particles = goldParticles.Get()) particles->Play();
    isGoldenMainLockOpen = true;
    if (isSilverMainLockOpen) EndChapterActions();
}

void ChapterFive::EndChapterActions() {
    if (auto* sight = SecondSight::Instance()) sight->DisableOutlining();
    // Ghost mode finishes the chapter in the same way but earns no fear wards.
    if (!GhostMode()) AccruedFearWards();
    // Only the door and the final scene wait the 2 seconds; the marks below are sent at once.
    Delay([this] { FinalSteps(); }, 2.f);
    TimeMark();
    FinishMark();
    LevelCompleteMark();
}

void ChapterFive::FinalSteps() {
    // The lock object is hidden before the door opens, so it does not hang in the open doorway.
    if (auto* lock = finalLock.Get()) lock->SetActive(false);
    if (auto* door = _removeMainDoorLock.Door()) door->OpenDoor();
    if (auto* animation = mainDoorAnimation.Get()) animation->Play();
    // Missing game actions cost only the end scene: the quest is still completed and the chapter
    // still recorded below.
    if (auto* actions = GameActions::Instance())
        actions->EndGameAction();
    else
        mg::Log::Error("Chapter Five has no game actions for the end of the game");
    QuestDone();
    SaveManagementHelper::SetCurrentChapter(ChapterNumber::Five);
}

// Takes the callback first and swaps the arguments for the base class version.
void ChapterFive::Delay(std::function<void()> callback, float seconds) {
    Quest::Delay(seconds, std::move(callback));
}

// Builds a new list for each hint, so an earlier one is not altered. Null objects are not filtered
// out and get an entry too.
void ChapterFive::SetFindObjects(std::initializer_list<mg::GameObject*> objects) {
    auto hint = std::make_shared<FindList>();
    for (auto* object : objects)
        hint->emplace_back(object);
    SetFindObject(hint);
}
