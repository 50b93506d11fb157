/*
 * Enables or disables all Graphic components on its object to match the toggle, leaving them alone
 * if there is none.
 */
#include "Platform/UI/ToggleGraphic.h"

#include "Platform/Core/GameObject.h"
#include "Platform/UI/Graphic.h"
#include "Platform/UI/Toggle.h"

namespace mg {

void ToggleGraphic::Sync() {
    auto* toggle = gameObject().GetComponentInParent<Toggle>();
    if (!toggle) return;
    for (auto* graphic : gameObject().GetComponents<Graphic>())
        graphic->SetEnabled(toggle->isOn());
}

}  // namespace mg
