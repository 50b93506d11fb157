#pragma once

#include "Platform/Core/Event.h"
#include "Platform/UI/Selectable.h"

namespace mg {

/// Raises onClick when pressed and released over it.
class Button : public Selectable {
    MG_COMPONENT(Button)
public:
    Event<> onClick;

    void OnPointerClick(const PointerEvent&) override;
    /// What a click does, without a pointer (keyboard shortcuts).
    void Press();
};

}  // namespace mg
