#pragma once

#include <string>
#include <vector>

#include "Core/LocalizatedText.h"
#include "Platform/Core/Event.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Ref.h"
#include "Platform/Core/Routine.h"
#include "QuestSystems/DoorKey.h"
#include "QuestSystems/MainDoor.h"
#include "QuestSystems/PickUp.h"
#include "QuestSystems/Quest.h"

namespace mg {
class ParticleSystem;
}
class EventTrigger;
class HideComponent;
class InvolveDoor;
class InvolveLock;
class MidChapterSaveStorage;
class PickUpComponent;

/// The second chapter: the green key and door, the two parts of the attic code that make the
/// code key, the east door and the attic keypad, and the tin symbol into the hall's lock. The
/// Maulgrim hunts from the start; hiding in the marked bed sets it searching around the bedroom.
class ChapterTwo : public Quest {
    MG_COMPONENT(ChapterTwo)
public:
    /// Kept on the profile once the hiding hint has been shown: later starts search by themselves.
    static constexpr const char* HiddingMessageKey = "Hidding message marker";

    void Visit(mg::FieldVisitor& v) override;
    void OnDestroy() override;

    void Init() override;
    void EndQuest() override;
    void Starting() override;
    void OnPickUp(PickUpComponent* pickUp) override;
    void OnInvolve(InvolveComponent* involve) override;
    void OnHide(HideComponent* hide) override;
    void OnEventTriggerEnter(EventTrigger* trigger) override;
    void OnEventTriggerExit(EventTrigger* trigger) override;
    void AccruedFearWards() override;

    void OnCodeDoorOpened();
    void OnOpenChapterLock();
    void CheckIfBothCodesFound();
    /// The Maulgrim walks the search round the bedroom and listens again; the hint zone goes.
    void StartEnemySearch();

    int FoundKeyCode() const { return _foundKeyCode; }
    bool ChapterIsStarted() const { return chapterIsStarted; }
    bool HideInBad() const { return _hideInBad; }

private:
    mg::Routine InitializeEnemy(float seconds);
    MidChapterSaveStorage* Storage() const;

    void GreenKeyTaken();
    void GreenDoorOpened();
    void SecondGreenDoorOpened();
    void CodePartOneTaken();
    void CodePartTwoTaken();
    void CodeKeyDoorOpened();
    void SymbolTaken();

    mg::Ref<mg::GameObject> _enemyPointsWhenGreenDoorUnLocked;
    mg::Ref<mg::GameObject> _enemyPointsWhenGoldKeyPickUp;
    mg::Ref<mg::GameObject> _enemyPointsWhenPlayerHide;
    mg::Ref<InvolveDoor> _jamDoor;
    std::vector<mg::Ref<InvolveDoor>> firestSceneDoor;
    DoorKey _keyMapGreenDoor;
    DoorKey _keyMapGreenDoor2;
    PickUp _keyCode1;
    PickUp _keyCode2;
    DoorKey _fullKeyCodeDoor;
    mg::Ref<InvolveDoor> _doorWithCode;
    mg::Ref<PickUpComponent> _fullKeyCode;
    MainDoor _removeMainDoorLock;
    mg::Ref<EventTrigger> _hideZone;
    mg::Ref<HideComponent> _hideZoneBad;
    mg::Ref<InvolveDoor> _jamSecondDoor;
    LocalizatedText _hideTutorialText;
    LocalizatedText _monsterSearchText;
    float initializeInEnemyTime = 10.f;
    mg::Ref<InvolveLock> chapterMainLock;
    mg::Ref<mg::GameObject> chapterSymbolFiller;
    PickUp chapterSimbol;
    mg::Ref<mg::ParticleSystem> chapterParticles;
    mg::Ref<mg::GameObject> _tinSymbolSightPoint;
    int _foundKeyCode = 0;
    bool chapterIsStarted = false;
    bool _hideInBad = false;

    mg::Subscription _codeDoorUsed;
    mg::Subscription _chapterLockUsed;
};
