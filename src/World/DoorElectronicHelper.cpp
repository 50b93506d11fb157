/*
 * Moves a keypad panel to the player while a collider with the player's tag stays in the trigger,
 * and back to its rest place when that collider leaves. Both trigger handlers do nothing once
 * isOpenDoor is set. That flag changes from two sides: the chapter event, which can set or clear
 * it, and the lock's opened event, which sets it. Awake subscribes to both and OnDestroy drops
 * them.
 */
#include "World/DoorElectronicHelper.h"

#include "Platform/Animation/Tween.h"
#include "Platform/Core/Transform.h"
#include "Platform/Physics/Collider.h"
#include "Platform/SceneData/FieldVisitor.h"
#include "Storage/SaveManagementHelper.h"
#include "World/CodeLock.h"

void DoorElectronicHelper::Visit(mg::FieldVisitor& v) {
    v("_electronicLockDefaultPosition", _electronicLockDefaultPosition);
    v("_electronicLockTransform", _electronicLockTransform);
    v("_codeLock", _codeLock);
    v("_doorElectronicHelperChapterAliasAlias", _doorElectronicHelperChapterAliasAlias);
    v("_enumSide", _enumSide);
    v("heighNearPlayer", heighNearPlayer);
    v("_distanceNearPlayer", _distanceNearPlayer);
    v("_durationSpeed", _durationSpeed);
    v("isNeedLookAt", isNeedLookAt);
    v("_playerTag", _playerTag);
    v("isOpenDoor", isOpenDoor);
}

void DoorElectronicHelper::Awake() {
    _chapterChanged =
        SaveManagementHelper::OnChapterChanged.Subscribe([this](ChapterNumber c) { ChangeStateDoor(c); });
    if (auto* lock = _codeLock.Get())
        _doorOpened = lock->OnDoorOpened.Subscribe([this] { DisableDummyViewLock(); });
}

void DoorElectronicHelper::OnDestroy() {
    // Both handlers capture a plain this pointer, so neither may stay subscribed after the
    // component is gone.
    _chapterChanged.Reset();
    _doorOpened.Reset();
}

void DoorElectronicHelper::ChangeStateDoor(ChapterNumber chapterNumber) {
    switch (chapterNumber) {
        case ChapterNumber::One:
        case ChapterNumber::Ghost:
            isOpenDoor = false;
            break;
        case ChapterNumber::Two:
            // Chapter Two opens just the door marked ChapterOneDoor; a door with the other mark
            // keeps the flag it had. From Three on, the mark no longer matters.
            if (_doorElectronicHelperChapterAliasAlias == DoorElectronicHelperChapterAlias::ChapterOneDoor)
                isOpenDoor = true;
            break;
        case ChapterNumber::Three:
        case ChapterNumber::Fourth:
        case ChapterNumber::Five:
            isOpenDoor = true;
            break;
        // Leaves the flag as the last chapter or the lock's event set it.
        case ChapterNumber::Continue:
            break;
    }
}

void DoorElectronicHelper::OnTriggerStay(mg::Collider& other) {
    if (isOpenDoor || !other.gameObject().CompareTag(_playerTag)) return;
    auto* panel = _electronicLockTransform.Get();
    if (!panel) return;
    _playerTranform.Reset(&other.gameObject());
    mg::Vector3 player = other.transform().position();
    // The distance is subtracted, so a negative value moves the target up the axis: with -0.6 and
    // a player at x = 2.0 the panel goes to x = 2.6. Side y shifts neither axis, and the height
    // comes from heighNearPlayer, not from the player.
    if (_enumSide == LockMovementDiraction::x) player.x -= _distanceNearPlayer;
    if (_enumSide == LockMovementDiraction::z) player.z -= _distanceNearPlayer;
    mg::Tween::MoveTo(panel->transform(), mg::Vector3(player.x, heighNearPlayer, player.z), _durationSpeed);
    if (isNeedLookAt) {
        mg::Vector3 toPlayer = other.transform().position() - panel->transform().position();
        // A direction of almost zero length gives no usable rotation, so the panel keeps the one
        // it has.
        if (glm::length(toPlayer) > 1e-4f) panel->transform().SetRotation(mg::Math::LookRotation(toPlayer));
    }
}

void DoorElectronicHelper::OnTriggerExit(mg::Collider& other) {
    if (isOpenDoor || !other.gameObject().CompareTag(_playerTag)) return;
    _playerTranform.Reset();
    auto* panel = _electronicLockTransform.Get();
    auto* rest = _electronicLockDefaultPosition.Get();
    if (panel && rest) mg::Tween::MoveTo(panel->transform(), rest->transform().position(), _durationSpeed);
}
