#pragma once

#include <memory>
#include <string>
#include <vector>

#include "World/InvolveComponent.h"

class InvolveDoor;
class InvolveLock;

/// The main door: one or more locks taken off in turn, then its own door swings.
class InvolveMainDoor : public InvolveComponent {
    MG_COMPONENT(InvolveMainDoor)
public:
    void Visit(mg::FieldVisitor& v) override;
    void Awake() override;
    bool GetInvolvePermission(const Item& item) override;
    void Involve(bool makeNoize, Callback callback) override;

    /// Hangs a lock made from the template object `lockObj` at the next lock point, opened
    /// by `item`; returns the lock's identifier (empty when it could not be made).
    std::string AddLock(const std::string& lockObj, std::shared_ptr<const Item> item);
    /// Makes that lock the current one and shows its requirements on the main door.
    void ActivateLock(const std::string& identificator);
    void OpenDoor();

    InvolveLock* CurrentLock() const { return _currentLock.Get(); }

private:
    std::vector<mg::Ref<InvolveLock>> _locks;
    mg::Ref<InvolveLock> _currentLock;
    mg::Ref<InvolveDoor> _door;
    std::vector<mg::Ref<mg::GameObject>> _lockPoints;
};
