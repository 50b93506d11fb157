#pragma once

#include <functional>
#include <string>

#include "Platform/Core/Event.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Ref.h"
#include "QuestSystems/DoorKey.h"
#include "QuestSystems/EventTriggerPart.h"
#include "QuestSystems/Involve.h"
#include "QuestSystems/MainDoor.h"
#include "QuestSystems/PickUp.h"
#include "QuestSystems/Quest.h"

namespace mg {
class Animation;
class ParticleSystem;
}  // namespace mg
class InvolveDoor;
class InvolveLock;
class PickUpComponent;
class SpriteAnimationController;

/// The last chapter: the lamp refuelled with kerosene, the statue on its plinth, the fire put
/// out, the trap set in the hall for the Maulgrim (which gives up the golden symbol), the glass
/// broken, the fall from the balcony, and the silver and golden symbols into the main door.
class ChapterFive : public Quest {
    MG_COMPONENT(ChapterFive)
public:
    void Visit(mg::FieldVisitor& v) override;
    void OnDestroy() override;

    void Init() override;
    void Starting() override;
    void ResetUnitPositions() override;
    void OnPickUp(PickUpComponent* pickUp) override;
    void OnInvolve(InvolveComponent* involve) override;
    void OnEventTriggerEnter(EventTrigger* trigger) override;
    void AccruedFearWards() override;

    void silverMainLock_OnInvolved();
    void goldMainLock_OnInvolved();
    bool CheckForBothMainLocksOpened() const { return isSilverMainLockOpen && isGoldenMainLockOpen; }
    void EndChapterActions();
    void RedKeyDoorOpened();
    void OnHitTrap();
    void CheckOnGlassBreakeAndGetGoldKey();
    void CheckOnGlassBreakeAndTrapPlaced();

    /// True while the trap holds the Maulgrim.
    bool InTrap() const { return _inTrap; }
    float EnemyInTrapTime() const { return _enemyInTrapTime; }

private:
    void KeroseneTaken();
    void StatueTaken();
    void StatueSet();
    void KeyCardTaken();
    void ExtinguisherTaken();
    void FirePutOut();
    void HammerTaken();
    void TrapTaken();
    void TrapSet();
    void GlassBroken();
    void GoldenSymbolTaken();
    void WindowFall();
    void FinalSteps();
    void Delay(std::function<void()> callback, float seconds);
    void SetFindObjects(std::initializer_list<mg::GameObject*> objects);

    mg::Ref<mg::GameObject> _enemyPointsWhenGelleryOpened;
    mg::Ref<mg::GameObject> _enemyPointsWhenGetTrap;
    mg::Ref<InvolveDoor> _jamDoor;
    mg::Ref<InvolveDoor> _redKeyDoor;
    mg::Ref<mg::GameObject> finalLock;
    PickUp _fireExtinguisher;
    Involve _fire;
    PickUp _statue;
    Involve _statueLock;
    PickUp _trap;
    PickUp _hammer;
    Involve _glassObstacle;
    DoorKey _keyCard3Door;
    mg::Ref<InvolveComponent> _windowFall;
    /// Where the player stands at the broken rail for the fall, so it lands in the yard from
    /// wherever the window was used.
    mg::Ref<mg::GameObject> _windowFallPoint;
    mg::Ref<InvolveComponent> _trapPoint;
    mg::Ref<mg::GameObject> _enemyPointWhenTrapPlaced;
    mg::Ref<mg::GameObject> _enemyPointToMoveWhenTrapPlaced;
    MainDoor _removeMainDoorLock;
    EventTriggerPart _trapEvent;
    mg::Ref<SpriteAnimationController> _kerosineNecessary;
    PickUp _bottleKerosene;
    float _enemyInTrapTime = 8.f;
    mg::Ref<mg::Animation> mainDoorAnimation;
    PickUp _goldenSymbol;
    mg::Ref<InvolveLock> _silverMainLock;
    mg::Ref<InvolveLock> _goldMainLock;
    mg::Ref<mg::ParticleSystem> silverParticles;
    mg::Ref<mg::ParticleSystem> goldParticles;
    mg::Ref<mg::GameObject> _silverSymbolSightPoint;
    mg::Ref<mg::GameObject> _goldSymbolSightPoint;
    bool _inTrap = false;
    bool isGoldenMainLockOpen = false;
    bool isSilverMainLockOpen = false;

    mg::Subscription _silverLockUsed;
    mg::Subscription _goldLockUsed;
    mg::Subscription _redKeyDoorUsed;
};
