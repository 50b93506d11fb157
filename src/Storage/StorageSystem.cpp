#include "Storage/StorageSystem.h"

#include "Storage/StorageController.h"

void StorageSystem::Awake() {
    if (!_storageController) Init(std::make_unique<StorageController>());
}

void StorageSystem::Init(std::unique_ptr<IStorageController> controller) {
    _storageController = std::move(controller);
    if (_storageController) _storageController->Init();
}

IStorageController& StorageSystem::Controller() {
    // A service made on an inactive object has not had Awake yet; it still has to work.
    if (!_storageController) Init(std::make_unique<StorageController>());
    return *_storageController;
}

void StorageSystem::SaveToFile(const std::string& name, const ItemInfo& obj) {
    Controller().SaveToFile(name, obj);
}

std::optional<ItemInfo> StorageSystem::GetFromFile(const std::string& name) {
    return Controller().GetFromFile(name);
}
