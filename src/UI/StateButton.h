#pragma once

#include "Platform/Core/Component.h"
#include "Platform/Core/Event.h"
#include "Platform/Core/Ref.h"
#include "Platform/UI/Button.h"

/// A button with two faces: only one is shown, and each face raises its own event.
class StateButton : public mg::Component {
    MG_COMPONENT(StateButton)
public:
    mg::Event<> OnActiveButtonClick;
    mg::Event<> OnUnactiveButtonClick;

    void Visit(mg::FieldVisitor& v) override;
    void Awake() override;

    void ChangeStateToActive();
    void ChangeStateToUnactive();

private:
    void ShowFaces(bool active);

    mg::Ref<mg::Button> _activeBtn;
    mg::Ref<mg::Button> _unactiveBtn;
    mg::Subscription _activeClick;
    mg::Subscription _unactiveClick;
};
