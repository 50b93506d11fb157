#pragma once

#include <string>

#include "Storage/IStorageController.h"

/// Item records as files "<name>.dat" in "GameData" under the persistent data folder. Every
/// platform writes there: an installed game's own folder is read-only on the desktop.
class StorageController : public IStorageController {
public:
    /// Picks the folder and creates it when missing.
    void Init() override;
    void SaveToFile(const std::string& name, const ItemInfo& obj) override;
    std::optional<ItemInfo> GetFromFile(const std::string& name) override;
    void DeleteSave(const std::string& name);

    /// The folder, ending in "/"; empty before Init.
    const std::string& DataPath() const { return _dataPath; }

private:
    /// "" (after one error line) when the name cannot be a record of this folder.
    std::string PathOf(const std::string& name) const;

    std::string _dataPath;
    static constexpr const char* _fileFormat = ".dat";
};
