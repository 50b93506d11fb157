/*
 * Gives a FieldVisitor the group's four settings, so they load and save under these names.
 */
#include "Platform/UI/CanvasGroup.h"

#include "Platform/SceneData/FieldVisitor.h"

namespace mg {

void CanvasGroup::Visit(FieldVisitor& v) {
    v("alpha", alpha);
    v("interactable", interactable);
    v("blocksRaycasts", blocksRaycasts);
    v("ignoreParentGroups", ignoreParentGroups);
}

}  // namespace mg
