/*
 * Connects the ItemInfo objects that callers hold with their stored records. Reads and writes go
 * through the StorageSystem instance, one record per look; when that instance is gone, an error is
 * logged and the stored records stay as they are. The list of shown infos holds plain pointers it
 * does not own.
 */
#include "Storage/ItemDataController.h"

#include <algorithm>
#include <string>

#include "Platform/Core/Log.h"
#include "Platform/SceneData/EnumTraits.h"
#include "Storage/StorageSystem.h"

namespace {
// The enumerator's name is the record's name, so renaming one makes its earlier record unfindable.
std::string FileName(ItemId id) {
    return std::string(mg::EnumName(id));
}

StorageSystem* Storage() {
    StorageSystem* storage = StorageSystem::Instance();
    if (!storage) mg::Log::Error("Item data: the storage service is gone; the looks are not touched");
    return storage;
}
}  // namespace

std::optional<ItemInfo> ItemDataController::GetItemInfo(ItemId id) {
    StorageSystem* storage = Storage();
    if (!storage) return std::nullopt;
    return storage->GetFromFile(FileName(id));
}

void ItemDataController::UpdateInfoData(ItemInfo& info) {
    // Compares addresses, not contents: two equal infos are two entries, and showing the same
    // object again adds nothing.
    if (std::find(_infos.begin(), _infos.end(), &info) == _infos.end()) _infos.push_back(&info);
    if (std::optional<ItemInfo> stored = GetItemInfo(info.Id())) info.SetUsed(stored->IsUse());
}

void ItemDataController::UseItem(ItemInfo& info) {
    info.SetUsed(true);
    info.SetAvailableToUse(true);
    // Stored before the event, so a listener that reads the record back finds the new flags.
    SaveData(info);
    OnChangeUsed.Invoke(info.Id());
}

void ItemDataController::UnUseItem(ItemInfo& info) {
    info.SetUsed(false);
    SaveData(info);
}

void ItemDataController::Forget(const ItemInfo* info) {
    std::erase(_infos, info);
}

void ItemDataController::SaveData(const ItemInfo& info) {
    if (StorageSystem* storage = Storage()) storage->SaveToFile(FileName(info.Id()), info);
}
