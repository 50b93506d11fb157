/*
 * Works out whether a widget takes input from its own state and the canvas groups around it.
 */
#include "Platform/UI/Selectable.h"

#include "Platform/Core/GameObject.h"
#include "Platform/SceneData/FieldVisitor.h"
#include "Platform/UI/CanvasGroup.h"

namespace mg {

void Selectable::Visit(FieldVisitor& v) {
    v("interactable", interactable);
}

bool Selectable::IsInteractable() const {
    if (!interactable || !isActiveAndEnabled()) return false;
    // The climb starts at the widget's own object, so a group beside it counts too.
    for (const Transform* t = &transform(); t; t = t->parent()) {
        for (auto* g : t->gameObject().GetComponents<CanvasGroup>()) {
            if (!g->enabled()) continue;
            if (!g->interactable) return false;
            // Tested after the group's own flag, so such a group can still refuse input itself.
            if (g->ignoreParentGroups) return true;
        }
    }
    return true;
}

}  // namespace mg
