#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Platform/Core/Event.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Ref.h"
#include "QuestSystems/DoorKey.h"
#include "QuestSystems/PickUp.h"
#include "QuestSystems/Quest.h"

namespace mg {
class ParticleSystem;
}
class InventoryUIController;
class EventTrigger;
class CodeLock;
class InvolveDoor;
class InvolveLock;

/// The first chapter: out of the office, the two halves of the corridor code in the hall, the
/// code door, the bronze key and padlock, and the bronze symbol into the hall's lock. The
/// Maulgrim stands frozen and silent until the symbol is set.
class ChapterOne : public Quest {
    MG_COMPONENT(ChapterOne)
public:
    void Visit(mg::FieldVisitor& v) override;
    void OnDestroy() override;

    void Init() override;
    void EndQuest() override;
    void Starting() override;
    void OnPickUp(PickUpComponent* pickUp) override;
    void OnInvolve(InvolveComponent* involve) override;
    void OnEventTriggerEnter(EventTrigger* trigger) override;
    void AccruedFearWards() override;

    void OnOpeningCodeDoor();
    void OnChapterSymbolUsed();
    bool HasNotesToPickUp() const { return _notesPickedUp < 2; }
    /// Second sight lets go of a note half: it leaves the hint list, and an emptied list
    /// points at the code door's lock instead.
    void RemoveNote(mg::GameObject* noteObject);

    int NotesPickedUp() const { return _notesPickedUp; }
    bool BronzeKeyPickedUp() const { return bronzeKeyPickedUp; }

private:
    void OfficeKeyTaken();
    void OfficeDoorOpened();
    void HallPickUp();
    void NoteHalfTaken();
    void CodeTask();
    void BronzeKeyTaken();
    void PadlockDoorOpened();
    void SymbolTaken();
    void ChapterEnd();
    /// What the hint shows once the code is known: the door's hanging lock, or its keypad.
    mg::GameObject* CodeDoorLock() const;

    mg::Ref<InventoryUIController> uiController;
    mg::Ref<EventTrigger> _leaveOffice;
    mg::Ref<mg::GameObject> trigerOpenAndCloseDoor;
    DoorKey _officeDoor;
    DoorKey _doorPadLockBronze;
    PickUp _keyBronze;
    PickUp _ToolBox;
    PickUp _FullNote;
    mg::Ref<CodeLock> closeCorridorDoorLock;
    mg::Ref<InvolveDoor> codeDoor;
    std::vector<PickUp> passwordNoteParts;
    std::vector<PickUp> pickUpPaswordNote;
    std::vector<PickUp> pickupsInHoll;
    std::shared_ptr<FindList> notesList = std::make_shared<FindList>();
    mg::Ref<mg::GameObject> chapterSymbolFiller;
    mg::Ref<mg::GameObject> bronzeMainLock;
    PickUp bronzeSimbol;
    mg::Ref<mg::ParticleSystem> chapterParticles;
    mg::Ref<mg::GameObject> _bronzeSymbolSightPoint;
    bool bronzeKeyPickedUp = false;
    bool bronzeSymbolPickedUp = false;
    int _notesPickedUp = 0;
    mg::Ref<InvolveLock> _chapterLock;

    mg::Subscription _chapterLockUsed;
    mg::Subscription _codeDoorUsed;
};
