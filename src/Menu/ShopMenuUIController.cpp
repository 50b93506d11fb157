#include "Menu/ShopMenuUIController.h"

#include "Analytics/AnalyticSaver.h"
#include "Menu/ShopItem.h"
#include "Platform/Core/GameObject.h"
#include "Platform/SceneData/FieldVisitor.h"
#include "Platform/UI/Button.h"

void ShopMenuUIController::Visit(mg::FieldVisitor& v) {
    v("_exitButton", _exitButton);
    v("_items", _items);
}

void ShopMenuUIController::Awake() {
    if (auto* b = _exitButton.Get()) _exitClick = b->onClick.Subscribe([this] { Hide(); });
    MakeAllAvailable();
}

void ShopMenuUIController::OnDestroy() {
    _exitClick = {};
}

void ShopMenuUIController::MakeAllAvailable() {
    // Every look may be chosen; nothing is bought here.
    if (_madeAvailable) return;
    _madeAvailable = true;
    for (auto& item : _items)
        if (auto* i = item.Get()) i->Info().SetAvailableToUse(true);
}

void ShopMenuUIController::Show() {
    // The window may open before its own first waking, so the looks are made available here too.
    MakeAllAvailable();
    gameObject().SetActive(true);
    for (auto& item : _items)
        if (auto* i = item.Get()) i->Show();
}

void ShopMenuUIController::Hide() {
    AnalyticSaver::SetClickOnMainMenuEvent("ShopBackButton");
    gameObject().SetActive(false);
}
