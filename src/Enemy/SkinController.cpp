/*
 * Picks one look from a list of templates and instantiates it as a child. Awake asks
 * ChosenTemplate for a name; that reads the item id out of each listed template's JSON and checks
 * it against the stored item data, and the scene loader then builds the winner. Problems are
 * logged, and _skin stays empty when nothing could be made.
 */
#include "Enemy/SkinController.h"

#include <optional>

#include <nlohmann/json.hpp>

#include "Enemy/SkinObject.h"
#include "Platform/Core/Engine.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Transform.h"
#include "Platform/Files/Files.h"
#include "Platform/Files/JsonText.h"
#include "Platform/SceneData/EnumTraits.h"
#include "Platform/SceneData/FieldVisitor.h"
#include "Platform/SceneData/SceneLoader.h"
#include "Storage/ItemDataController.h"

namespace {
// The look's id is read from the template's file, so choosing one builds no other look.
std::optional<ItemId> TemplateItem(const std::string& name) {
    mg::Json document;
    std::string error;
    if (!mg::JsonText::ReadFile(mg::Files::ContentPath() / "templates" / (name + ".json"), document, error))
        return std::nullopt;
    // A document without a components key gives an empty array, so the loop is skipped and the
    // result is nullopt. The first SkinObject entry settles the id.
    for (const mg::Json& c : document.value("components", mg::Json::array()))
        if (c.value("type", "") == "SkinObject") {
            return mg::EnumFromName<ItemId>(c.value("_itemId", ""));
        }
    return std::nullopt;
}
}  // namespace

void SkinController::Visit(mg::FieldVisitor& v) {
    v("_skins", _skins);
}

std::string SkinController::ChosenTemplate() const {
    if (_skins.empty()) return {};
    // The first name is the fallback before any file is read. There is no early exit: with looks
    // A, B and C, where B and C are both available and in use, chosen goes from A to B to C, and C
    // is worn.
    std::string chosen = _skins.front();
    for (const std::string& name : _skins) {
        std::optional<ItemId> id = TemplateItem(name);
        if (!id) {
            mg::Log::Error("SkinController on '" + gameObject().name() + "': '" + name + "' is not a look");
            continue;
        }
        std::optional<ItemInfo> info = ItemDataController::GetItemInfo(*id);
        if (info && info->AvailableToUse() && info->IsUse()) chosen = name;
    }
    return chosen;
}

void SkinController::Awake() {
    std::string chosen = ChosenTemplate();
    if (chosen.empty()) {
        mg::Log::Error("SkinController on '" + gameObject().name() + "' has no looks to wear");
        return;
    }
    std::string error;
    mg::SceneLoader loader(mg::Files::ContentPath());
    mg::GameObject* made = loader.Instantiate(chosen, *gameObject().scene(), error);
    if (!made) {
        mg::Log::Error("SkinController on '" + gameObject().name() + "' cannot wear '" + chosen +
                       "': " + error);
        return;
    }
    made->transform().SetParent(&transform(), false);
    _skin.Reset(made->GetComponent<SkinObject>());
}
