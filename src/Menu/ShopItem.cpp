/*
 * Drives one shop entry: a click on the select button puts its item to use through
 * ItemDataController, and the two buttons swap to show the entry's state. The stored item data is
 * brought into _info on enable and again before use. While enabled, the entry listens for changes
 * of the used item and releases its own when another is chosen.
 */
#include "Menu/ShopItem.h"

#include <string>

#include "Analytics/AnalyticSaver.h"
#include "Platform/Core/GameObject.h"
#include "Platform/SceneData/EnumTraits.h"
#include "Platform/SceneData/FieldVisitor.h"
#include "Platform/UI/Button.h"
#include "Storage/ItemDataController.h"

void ShopItem::Visit(mg::FieldVisitor& v) {
    v("_model", _model);
    v("_modelImg", _modelImg);
    v("_selectBtn", _selectBtn);
    v("_usedBtn", _usedBtn);
    v("_info", _info);
    v("_defaultUsedItem", _defaultUsedItem);
}

void ShopItem::Awake() {
    if (auto* b = _selectBtn.Get()) _selectClick = b->onClick.Subscribe([this] { Use(); });
    // Without a live model the picture stands in for it.
    if (auto* model = _model.Get()) {
        model->SetActive(true);
        if (auto* img = _modelImg.Get()) img->SetActive(false);
    }
    if (_defaultUsedItem == _info.Id()) _info.SetAvailableToUse(true);
}

void ShopItem::OnEnable() {
    _changeUsed = ItemDataController::OnChangeUsed.Subscribe([this](ItemId id) { OnChangeUsed(id); });
    ItemDataController::UpdateInfoData(_info);
    // Handles the used case alone; an entry not in use gets its select button from Show().
    if (_info.IsUse()) SetUsedState(true);
}

void ShopItem::OnDisable() {
    _changeUsed = {};
}

void ShopItem::OnDestroy() {
    _selectClick = {};
    _changeUsed = {};
}

void ShopItem::Show() {
    if (!_info.IsUse()) SetUsedState(false);
}

void ShopItem::Use() {
    ItemDataController::UpdateInfoData(_info);
    ItemDataController::UseItem(_info);
    SetUsedState(true);
    AnalyticSaver::SetClickOnMainMenuEvent("ShopItemUseButtton " + std::string(mg::EnumName(_info.Id())));
}

bool ShopItem::ShowsUsed() const {
    auto* used = _usedBtn.Get();
    return used && used->gameObject().activeSelf();
}

void ShopItem::SetUsedState(bool used) {
    if (auto* b = _usedBtn.Get()) b->gameObject().SetActive(used);
    if (auto* b = _selectBtn.Get()) b->gameObject().SetActive(!used);
}

void ShopItem::OnChangeUsed(ItemId id) {
    // The announced id may be this entry's own choice, which must stay in use.
    if (id == _info.Id()) return;
    ItemDataController::UnUseItem(_info);
    SetUsedState(false);
}
