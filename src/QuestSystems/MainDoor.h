#pragma once

#include "Platform/Core/Ref.h"
#include "QuestSystems/PickUp.h"
#include "QuestSystems/QuestPart.h"

namespace mg {
class FieldVisitor;
}
class InvolveMainDoor;
class Item;

/// The main door and the object it needs. Unlike the other parts it matches by identifier
/// string, so any item carrying the same identifier counts.
class MainDoor : public QuestPart {
public:
    void Visit(mg::FieldVisitor& v);

    void Init() override;
    void Activate() override;
    void OnPickUp(PickUpComponent* pickUp, const Callback& callback) override;
    void OnInvolve(InvolveComponent* involve, const Callback& callback) override;

    /// Offers `item` to the main door and uses it: the current lock opens, or the door.
    void RemoveLock(const Item& item);

    bool Involved() const { return _involved; }
    bool PickUped() const { return _pickUped; }
    InvolveMainDoor* Door() const { return _mainDoor.Get(); }

    ::PickUp PickUp;

private:
    mg::Ref<InvolveMainDoor> _mainDoor;
    bool _involved = false;
    bool _pickUped = false;
};
