#pragma once

#include <string>

#include "Platform/Core/Event.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Ref.h"
#include "QuestSystems/DoorKey.h"
#include "QuestSystems/Involve.h"
#include "QuestSystems/PickUp.h"
#include "QuestSystems/Quest.h"

namespace mg {
class ParticleSystem;
}
class InvolveDoor;
class InvolveLock;
class PickUpComponent;

/// The third chapter: the crowbar through the kitchen's boards, the canister and the empty
/// blowtorch made one, the boiler room's lock burnt off, the hand-lock key (the Maulgrim goes
/// up to guard the archive), the archive, and the copper symbol into the hall's lock.
class ChapterThree : public Quest {
    MG_COMPONENT(ChapterThree)
public:
    void Visit(mg::FieldVisitor& v) override;
    void OnDestroy() override;

    void Init() override;
    void EndQuest() override;
    void Starting() override;
    void OnPickUp(PickUpComponent* pickUp) override;
    void OnInvolve(InvolveComponent* involve) override;
    void AccruedFearWards() override;

    void OnChapterSymbolUsed();
    /// Canister and empty blowtorch become the full blowtorch once both are in hand.
    void ChangeBlowtorchToFull();

private:
    void CrowbarTaken();
    void CanisterTaken();
    void ObstacleCleared();
    void HandLockKeyTaken();
    void HandLockDoorOpened();
    void GreenDoorUsed();
    void SymbolTaken();
    void ChapterEnd();
    void ToFirstDefaultPoint();
    /// What the hint shows for a keyed door: its hanging lock, or the door itself.
    static mg::GameObject* LockOf(const DoorKey& door);

    mg::Ref<InvolveDoor> _jamDoor;
    PickUp _cowbar;
    Involve _cowbarObstacle;
    PickUp _blowtorch;
    mg::Ref<PickUpComponent> _blowtorchFull;
    PickUp _canister;
    DoorKey _bigMetalLockDoor;
    DoorKey _keyMapGreenDoor;
    DoorKey _handLockDoor;
    mg::Ref<mg::GameObject> _enemyPointsHandTake;
    mg::Ref<mg::GameObject> chapterSymbolFiller;
    PickUp _chapterSymbol;
    mg::Ref<InvolveLock> mainLockPart;
    mg::Ref<mg::ParticleSystem> chapterParticles;
    mg::Ref<mg::GameObject> _copperSymbolSightPoint;

    mg::Subscription _chapterLockUsed;
};
