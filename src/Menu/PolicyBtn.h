/*
 * Declares a component that holds a window reference and the click subscription which shows that
 * window, kept from Awake until OnDestroy releases it.
 */
#pragma once

#include "Platform/Core/Component.h"
#include "Platform/Core/Event.h"
#include "Platform/Core/Ref.h"

namespace mg {
class GameObject;
}

/// A button that opens a policy window.
class PolicyBtn : public mg::Component {
    MG_COMPONENT(PolicyBtn)
public:
    void Visit(mg::FieldVisitor& v) override;
    void Awake() override;
    void OnDestroy() override;

    void ShowPopup();

private:
    mg::Ref<mg::GameObject> popup;
    mg::Subscription _click;
};
