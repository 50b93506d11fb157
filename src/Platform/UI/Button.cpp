/*
 * Sends pointer clicks and direct presses through one interactable check before raising onClick.
 */
#include "Platform/UI/Button.h"

namespace mg {

void Button::OnPointerClick(const PointerEvent&) {
    Press();
}

void Button::Press() {
    if (!IsInteractable()) return;
    onClick.Invoke();
}

}  // namespace mg
