/*
 * Shows the privacy notice and closes it in two ways. The accept button runs ClosePopup, which
 * stores the acceptance and moves on to the fear-ward note; the close button runs
 * ClosePopupDefault, which only hides the screen.
 */
#include "Menu/PrivatePolicyPopup.h"

#include "Platform/Core/GameObject.h"
#include "Platform/SceneData/FieldVisitor.h"
#include "Platform/UI/Button.h"
#include "Storage/PlayerData.h"

void PrivatePolicyPopup::Visit(mg::FieldVisitor& v) {
    v("_screen", _screen);
    v("gotIt", gotIt);
    v("_closeBtn", _closeBtn);
    v("_fearWardFirstPopup", _fearWardFirstPopup);
}

void PrivatePolicyPopup::Awake() {
    if (auto* b = gotIt.Get()) _gotItClick = b->onClick.Subscribe([this] { ClosePopup(); });
    if (auto* b = _closeBtn.Get()) _closeClick = b->onClick.Subscribe([this] { ClosePopupDefault(); });
}

void PrivatePolicyPopup::OnDestroy() {
    _gotItClick = {};
    _closeClick = {};
}

void PrivatePolicyPopup::Show() {
    if (auto* screen = _screen.Get()) screen->SetActive(true);
}

void PrivatePolicyPopup::ClosePopup() {
    // With no player profile the windows still change, but the acceptance is not stored.
    if (auto* profile = PlayerData::Instance()) profile->SetPrivacyPolicyAccepted(true);
    ClosePopupDefault();
    if (auto* first = _fearWardFirstPopup.Get()) first->SetActive(true);
}

void PrivatePolicyPopup::ClosePopupDefault() {
    if (auto* screen = _screen.Get()) screen->SetActive(false);
}
