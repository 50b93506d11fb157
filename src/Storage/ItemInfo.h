#pragma once

#include "Enums/GameEnums.h"

namespace mg {
class FieldVisitor;
}

/// One enemy look as the shop and the skin holder see it; stored one per file.
class ItemInfo {
public:
    ItemInfo() = default;
    ItemInfo(ItemId id, bool isAvailableToUse, bool isUse)
        : _id(id), _isAvailableToUse(isAvailableToUse), _isUse(isUse) {}
    // A copy is a new object: the shop's list of shown infos knows only the original.
    ItemInfo(const ItemInfo& other) = default;
    ItemInfo& operator=(const ItemInfo& other) = default;
    /// Leaves the list of shown infos, so it never holds a destroyed entry.
    ~ItemInfo();

    void Visit(mg::FieldVisitor& v);

    ItemId Id() const { return _id; }
    bool AvailableToUse() const { return _isAvailableToUse; }
    bool IsUse() const { return _isUse; }
    void SetAvailableToUse(bool available) { _isAvailableToUse = available; }
    void SetUsed(bool used) { _isUse = used; }

    bool operator==(const ItemInfo& other) const {
        return _id == other._id && _isAvailableToUse == other._isAvailableToUse && _isUse == other._isUse;
    }

private:
    ItemId _id = ItemId::Main;
    bool _isAvailableToUse = false;
    bool _isUse = false;
};
