/*
 * Floats a keypad panel near the player while the door is locked, driven by trigger callbacks and
 * tuned from scene data. The two enums say which door this is for chapter changes and along which
 * axis the panel keeps its distance. ChangeStateDoor and DisableDummyViewLock both work by writing
 * isOpenDoor, which the trigger handlers read.
 */
#pragma once

#include <string>

#include "Enums/GameEnums.h"
#include "Platform/Core/Component.h"
#include "Platform/Core/Event.h"
#include "Platform/Core/Ref.h"

class CodeLock;

enum class DoorElectronicHelperChapterAlias { ChapterOneDoor = 0, ChapterTwoDoor = 1 };
enum class LockMovementDiraction { x = 0, y = 1, z = 2 };

MG_ENUM_NAMES(DoorElectronicHelperChapterAlias,
              {"ChapterOneDoor", DoorElectronicHelperChapterAlias::ChapterOneDoor},
              {"ChapterTwoDoor", DoorElectronicHelperChapterAlias::ChapterTwoDoor});
MG_ENUM_NAMES(LockMovementDiraction, {"x", LockMovementDiraction::x}, {"y", LockMovementDiraction::y},
              {"z", LockMovementDiraction::z});

/// Brings a keypad's floating panel up to the player's face while the player stands at the
/// still-locked door, so the small keys are reachable on a phone.
class DoorElectronicHelper : public mg::Component {
    MG_COMPONENT(DoorElectronicHelper)
public:
    void Visit(mg::FieldVisitor& v) override;
    void Awake() override;
    void OnDestroy() override;
    void OnTriggerStay(mg::Collider& other) override;
    void OnTriggerExit(mg::Collider& other) override;

    void ChangeStateDoor(ChapterNumber chapterNumber);
    // Only sets the flag: the panel is neither hidden nor moved by this call.
    void DisableDummyViewLock() { isOpenDoor = true; }

    bool isOpenDoor = false;

private:
    // Marks the place the panel returns to; only its position is used, not its rotation.
    mg::Ref<mg::GameObject> _electronicLockDefaultPosition;
    mg::Ref<mg::GameObject> _electronicLockTransform;
    mg::Ref<mg::GameObject> _playerTranform;
    mg::Ref<CodeLock> _codeLock;
    DoorElectronicHelperChapterAlias _doorElectronicHelperChapterAliasAlias =
        DoorElectronicHelperChapterAlias::ChapterOneDoor;
    LockMovementDiraction _enumSide = LockMovementDiraction::x;
    // A world height, not an offset from the player.
    float heighNearPlayer = 2.8f;
    // Signed offset along _enumSide, subtracted from the player's position.
    float _distanceNearPlayer = -0.6f;
    float _durationSpeed = 0.5f;
    bool isNeedLookAt = false;
    std::string _playerTag = "Player";

    mg::Subscription _chapterChanged;
    mg::Subscription _doorOpened;
};
