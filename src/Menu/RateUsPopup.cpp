/*
 * Runs the rating window on three preference keys: one asks for it, the other two hold it back.
 * Show tests them and marks the window as shown, and Rate records the visit, opens the store page
 * and hides the window.
 */
#include "Menu/RateUsPopup.h"

#include "Platform/Core/GameObject.h"
#include "Platform/Device/Device.h"
#include "Platform/Preferences/Preferences.h"
#include "Platform/SceneData/FieldVisitor.h"
#include "Platform/UI/Button.h"

void RateUsPopup::Visit(mg::FieldVisitor& v) {
    v("_screen", _screen);
    v("_rateBtn", _rateBtn);
    v("_cancelBtn", _cancelBtn);
    v("_andUrl", _andUrl);
    v("_iosUrl", _iosUrl);
    v("_showOnStart", _showOnStart);
}

void RateUsPopup::Awake() {
    if (auto* b = _rateBtn.Get()) _rateClick = b->onClick.Subscribe([this] { Rate(); });
    if (auto* b = _cancelBtn.Get()) _cancelClick = b->onClick.Subscribe([this] { Hide(); });
}

void RateUsPopup::Start() {
    if (_showOnStart) Show();
}

void RateUsPopup::OnDestroy() {
    _rateClick = {};
    _cancelClick = {};
}

void RateUsPopup::Show() {
    using mg::Preferences;
    // Only the presence of the keys counts. For example, with ShowRateUs and RateShown both
    // present, the window stays closed.
    if (!Preferences::HasKey(kShowRateUs) || Preferences::HasKey(kRated) || Preferences::HasKey(kRateShown))
        return;
    // Deleted at every start-up: once a run.
    Preferences::SetString(kRateShown, "True");
    if (auto* screen = _screen.Get()) screen->SetActive(true);
}

void RateUsPopup::Hide() {
    if (auto* screen = _screen.Get()) screen->SetActive(false);
}

void RateUsPopup::Rate() {
    mg::Preferences::SetString(kRated, "");
    // Every platform other than Android gets the iOS address.
    mg::Device::OpenURL(mg::Device::Platform() == "Android" ? _andUrl : _iosUrl);
    Hide();
}
