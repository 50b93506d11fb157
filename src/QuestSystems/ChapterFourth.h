#pragma once

#include <string>

#include "Platform/Core/GameObject.h"
#include "Platform/Core/Ref.h"
#include "QuestSystems/DoorKey.h"
#include "QuestSystems/EventTriggerPart.h"
#include "QuestSystems/Involve.h"
#include "QuestSystems/MainDoor.h"
#include "QuestSystems/PickUp.h"
#include "QuestSystems/Quest.h"

class InvolveDoor;
class PickUpComponent;

/// The fourth chapter: the lamp, the sledgehammer key and the workshop, the bucket and the
/// nippers, the silver key out of the acid, the pantry's crates, the second code key and the
/// studio, the wires cut at the switchboard (the safe opens, the dining door shuts), the silver
/// symbol, and out through the hall past the scrawled door. It ends in a trigger volume and keeps
/// the silver symbol for the main door.
class ChapterFourth : public Quest {
    MG_COMPONENT(ChapterFourth)
public:
    void Visit(mg::FieldVisitor& v) override;

    void Init() override;
    void EndQuest() override;
    void Starting() override;
    void OnPickUp(PickUpComponent* pickUp) override;
    void OnInvolve(InvolveComponent* involve) override;
    void OnEventTriggerEnter(EventTrigger* trigger) override;
    void AccruedFearWards() override;

    /// Both the bucket and the nippers in hand: the line asking for them goes.
    void CheckBukedAndNepples();

private:
    void LampTaken();
    void SledgehammerKeyTaken();
    void SledgehammerDoorOpened();
    void BucketTaken();
    void NippersTaken();
    /// The second of the bucket and the nippers: on to the silver key.
    void BothToolsInHand();
    void WaterAcidUsed();
    void SilverKeyTaken();
    void SilverDoorOpened(InvolveComponent* involve);
    void CodeKey2Taken();
    void CodeKeyDoorOpened();
    void WiresCut();
    void SymbolTaken();
    void SafeBoxReached();
    void ChapterEnd();

    /// Swings a door the other way with its own sound, as a hand would, without the noise.
    static void OpenCloseDoor(InvolveDoor* door);
    static mg::GameObject* KeyObject(const DoorKey& part) { return part.KeyObject.Get(); }

    EventTriggerPart _lockedDoorTrigger;
    EventTriggerPart _safeboxTrigger;
    mg::Ref<InvolveDoor> _jamDoor;
    PickUp _lamp;
    Involve _cowbarObstacle;
    DoorKey _sledgehammerDoor;
    PickUp _bucket;
    Involve _waterAcid;
    DoorKey _codeKey2Door;
    DoorKey _keySilverDoor;
    Involve _electricSwitchboard;
    mg::Ref<InvolveDoor> _safeBox;
    PickUp _nippers;
    mg::Ref<InvolveDoor> _doorLockWhenCutWires;
    mg::Ref<mg::GameObject> _doorInscription;
    mg::Ref<PickUpComponent> _cowbar;
    MainDoor _removeMainDoorLock;
    PickUp _silverSymbol;
};
