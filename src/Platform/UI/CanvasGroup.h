#pragma once

#include "Platform/Core/Component.h"

namespace mg {

/// Fades and gates input for a whole branch of the interface.
class CanvasGroup : public Component {
    MG_COMPONENT(CanvasGroup)
public:
    float alpha = 1.f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    void Visit(FieldVisitor& v) override;
};

}  // namespace mg
