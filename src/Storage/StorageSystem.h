#pragma once

#include <memory>
#include <optional>
#include <string>

#include "Core/CrossSceneSingelton.h"
#include "Storage/IStorageController.h"

/// The item-data service: forwards to its storage controller.
class StorageSystem : public CrossSceneSingelton<StorageSystem> {
    MG_COMPONENT(StorageSystem)
public:
    void Awake() override;

    /// Takes the controller and initialises it.
    void Init(std::unique_ptr<IStorageController> controller);
    void SaveToFile(const std::string& name, const ItemInfo& obj);
    std::optional<ItemInfo> GetFromFile(const std::string& name);

private:
    IStorageController& Controller();

    std::unique_ptr<IStorageController> _storageController;
};
