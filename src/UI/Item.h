#pragma once

#include <string>
#include <vector>

#include "Core/LocalizatedText.h"
#include "Enums/GameEnums.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Ref.h"

namespace mg {
class FieldVisitor;
}

/// What a pick-up carries: one object per pick-up (or per group of pick-ups that share it),
/// held by the found items, the inventory icon and the locks, so a filler added after the
/// pick-up shows everywhere. Quests and locks compare items by identifier.
class Item {
public:
    void Visit(mg::FieldVisitor& v);

    /// Keeps `go` unless it is empty; always takes the identifier.
    void Init(const std::string& identificator, mg::GameObject* go);

    /// The description of the current language with the fillers put into {0}, {1}...
    std::string Description() const;
    void AddDescriptionFiller(const LocalizatedText& textToAdd);

    const std::string& Identificator() const { return _identificator; }
    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    const std::vector<LocalizatedText>& DescriptionFillers() const { return descriptionFillers; }
    /// Sprite path of the inventory icon.
    const std::string& Icon() const { return _icon; }
    mg::GameObject* ItemObject() const { return _itemObject.Get(); }
    void SetItemObject(mg::GameObject* itemObject) { _itemObject.Reset(itemObject); }
    ItemType GetItemType() const { return _itemType; }
    mg::GameObject* GO() const { return _go.Get(); }
    const std::string& DescriptionEn() const { return _descriptionEn; }
    const std::string& DescriptionRu() const { return _descriptionRu; }

    /// Same identity; an item without an identifier matches nothing.
    bool SameAs(const Item& other) const {
        return !_identificator.empty() && _identificator == other._identificator;
    }
    bool IsEmpty() const { return _identificator.empty(); }

private:
    std::string _identificator;
    std::string _name;
    std::vector<LocalizatedText> descriptionFillers;
    std::string _icon;
    mg::Ref<mg::GameObject> _itemObject;
    ItemType _itemType = ItemType::Empty;
    mg::Ref<mg::GameObject> _go;
    std::string _descriptionEn;
    std::string _descriptionRu;
};
