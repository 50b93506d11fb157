/*
 * Wakes by tying its own object's button to the policy window: a click activates `popup`. With no
 * Button beside it, or an empty `popup`, nothing opens.
 */
#include "Menu/PolicyBtn.h"

#include "Platform/Core/GameObject.h"
#include "Platform/SceneData/FieldVisitor.h"
#include "Platform/UI/Button.h"

void PolicyBtn::Visit(mg::FieldVisitor& v) {
    v("popup", popup);
}

void PolicyBtn::Awake() {
    if (auto* button = GetComponent<mg::Button>())
        _click = button->onClick.Subscribe([this] { ShowPopup(); });
}

void PolicyBtn::OnDestroy() {
    _click = {};
}

void PolicyBtn::ShowPopup() {
    if (auto* window = popup.Get()) window->SetActive(true);
}
