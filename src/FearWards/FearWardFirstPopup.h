#pragma once

#include "Platform/Core/Component.h"
#include "Platform/Core/Event.h"
#include "Platform/Core/Ref.h"

namespace mg {
class Button;
}

/// The one-page note on fear wards, shown from the menu until the player has used one.
class FearWardFirstPopup : public mg::Component {
    MG_COMPONENT(FearWardFirstPopup)
public:
    void Visit(mg::FieldVisitor& v) override;
    void Awake() override;
    void OnDestroy() override;

    /// Closes the note.
    void GotIt();

private:
    mg::Ref<mg::Button> gotItBtn;
    mg::Subscription _click;
};
