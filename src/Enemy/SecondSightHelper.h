#pragma once

#include "Platform/Core/Component.h"
#include "Platform/Core/Event.h"
#include "Platform/Core/Ref.h"

class InvolveComponent;
class PickUpComponent;
class Pointer;

/// Sits on an object the second sight may point at: keeps its pointer and gives the hint up
/// once the object is used or picked up.
class SecondSightHelper : public mg::Component {
    MG_COMPONENT(SecondSightHelper)
public:
    void Awake() override;
    void OnDestroy() override;

    void AddPointer(Pointer* pointer);
    void DestroyPointer();
    /// For other code that finishes with the object in its own way.
    void ExternalUnOutline() { UnOutline(); }

    Pointer* GetPointer() const { return _pointer.Get(); }

private:
    void UnOutline();

    mg::Ref<InvolveComponent> _involve;
    mg::Ref<PickUpComponent> _pickUp;
    mg::Ref<Pointer> _pointer;
    mg::Subscription _involved;
    mg::Subscription _pickuped;
};
