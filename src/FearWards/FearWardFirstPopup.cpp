/*
 * Closes a one-page note when its button is clicked: Awake subscribes GotIt, which deactivates the
 * object rather than destroying it.
 */
#include "FearWards/FearWardFirstPopup.h"

#include "Platform/Core/GameObject.h"
#include "Platform/SceneData/FieldVisitor.h"
#include "Platform/UI/Button.h"

void FearWardFirstPopup::Visit(mg::FieldVisitor& v) {
    v("gotItBtn", gotItBtn);
}

void FearWardFirstPopup::Awake() {
    if (auto* b = gotItBtn.Get()) _click = b->onClick.Subscribe([this] { GotIt(); });
}

void FearWardFirstPopup::OnDestroy() {
    _click = {};
}

void FearWardFirstPopup::GotIt() {
    gameObject().SetActive(false);
}
