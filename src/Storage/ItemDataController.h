#pragma once

#include <optional>
#include <vector>

#include "Enums/GameEnums.h"
#include "Platform/Core/Event.h"
#include "Storage/ItemInfo.h"

/// How the shop and the skin holder read and change the stored looks.
class ItemDataController {
public:
    /// Raised with the look just put to use.
    static inline mg::Event<ItemId> OnChangeUsed;

    /// The stored record of the look, or none (never chosen, or its file is unreadable).
    static std::optional<ItemInfo> GetItemInfo(ItemId id);
    /// Remembers `info` as shown and takes the stored in-use flag into it (availability stays).
    static void UpdateInfoData(ItemInfo& info);
    /// Puts the look to use (also available), stores it and tells the listeners.
    static void UseItem(ItemInfo& info);
    /// Takes the look out of use and stores it.
    static void UnUseItem(ItemInfo& info);

    /// The infos the shop has shown, each once.
    static const std::vector<const ItemInfo*>& Infos() { return _infos; }
    /// Drops an info that is going away.
    static void Forget(const ItemInfo* info);
    /// A new engine starts with nothing shown.
    static void Reset() { _infos.clear(); }

private:
    static void SaveData(const ItemInfo& info);

    static inline std::vector<const ItemInfo*> _infos;
};
