/*
 * Guards an inner door with locks that AddLock hangs and ActivateLock selects. While a lock is
 * current, offered items and use go to that lock. Opening it clears the current lock, and the next
 * Involve drives the inner door. AddLock returns the identifier that ActivateLock expects, so the
 * caller has to keep it.
 */
#include "World/InvolveMainDoor.h"

#include "Platform/Core/Log.h"
#include "Platform/Core/Transform.h"
#include "Platform/Files/Files.h"
#include "Platform/SceneData/FieldVisitor.h"
#include "Platform/SceneData/SceneLoader.h"
#include "World/InvolveDoor.h"
#include "World/InvolveLock.h"

void InvolveMainDoor::Visit(mg::FieldVisitor& v) {
    InvolveComponent::Visit(v);
    v("_lockPoints", _lockPoints);
}

void InvolveMainDoor::Awake() {
    InvolveComponent::Awake();
    // Searches each direct child with everything below it, in order; the first door found wins.
    for (mg::Transform* child : transform().children())
        if (auto* door = child->gameObject().GetComponentInChildren<InvolveDoor>(true)) {
            _door.Reset(door);
            break;
        }
}

bool InvolveMainDoor::GetInvolvePermission(const Item& item) {
    auto* lock = _currentLock.Get();
    // With no current lock the item is not examined; the answer is the permission as it stands.
    if (!lock) return HaveInvolvePermission();
    bool granted = lock->GetInvolvePermission(item);
    // The door mirrors the lock's answer, so a wrong item sets its permission to false.
    SetPermission(granted);
    return granted;
}

void InvolveMainDoor::Involve(bool, Callback callback) {
    if (auto* lock = _currentLock.Get()) {
        if (!lock->HaveInvolvePermission()) return;
        // This use opens only the lock, which also runs the callback; the door itself does not
        // swing until the next Involve.
        lock->Involve(true, callback);
        SetPermission(true);
        _currentLock.Reset();
        mg::Log::Info("All locks removed from main door!");
        OnInvoledEvent();
        return;
    }
    OpenDoor();
    OnInvoledEvent();
}

void InvolveMainDoor::OpenDoor() {
    if (auto* door = _door.Get()) door->Involve(true, nullptr);
}

std::string InvolveMainDoor::AddLock(const std::string& lockObj, std::shared_ptr<const Item> item) {
    // The number of locks so far is the index of the next point: with 3 points and 2 locks, index
    // 2 is used, and a further lock is refused. An empty point is refused too, and the caller gets
    // an empty identifier.
    if (_locks.size() >= _lockPoints.size() || !_lockPoints[_locks.size()]) {
        mg::Log::Error("No lock point for lock " + std::to_string(_locks.size()) + " of " +
                       gameObject().name());
        return {};
    }
    std::string error;
    mg::SceneLoader loader(mg::Files::ContentPath());
    mg::GameObject* lockObject = loader.Instantiate(lockObj, *gameObject().scene(), error);
    auto* lock = lockObject ? lockObject->GetComponent<InvolveLock>() : nullptr;
    if (!lock) {
        mg::Log::Error("Cannot add lock '" + lockObj + "' to " + gameObject().name() + ": " + error);
        return {};
    }
    auto& t = lockObject->transform();
    t.SetParent(&_lockPoints[_locks.size()]->transform(), false);
    t.SetLocalPosition(mg::Vector3(0.f));
    t.SetLocalScale(mg::Vector3(1.f));
    t.SetLocalRotation(mg::Quaternion(1.f, 0.f, 0.f, 0.f));
    // Init draws a new identifier, so it must run before the one returned below is read.
    lock->Init(std::move(item));
    _locks.emplace_back(lock);
    return lock->Identificator();
}

void InvolveMainDoor::ActivateLock(const std::string& identificator) {
    for (auto& ref : _locks) {
        auto* lock = ref.Get();
        if (!lock || lock->Identificator() != identificator) continue;
        // Only a match changes the current lock; an unknown identifier leaves the earlier one in
        // force, and locks already destroyed are skipped.
        _currentLock = ref;
        // The door takes over the lock's item, permission, hint, sprite and refusal voice, so
        // anyone asking the door gets the answers of its lock.
        CopyLockState(*lock);
        return;
    }
}
