#pragma once

#include <optional>
#include <string>

#include "Storage/ItemInfo.h"

/// Where item records live. A missing or unreadable record reads as none.
class IStorageController {
public:
    virtual ~IStorageController() = default;
    virtual void Init() = 0;
    virtual void SaveToFile(const std::string& name, const ItemInfo& obj) = 0;
    virtual std::optional<ItemInfo> GetFromFile(const std::string& name) = 0;
};
