/*
 * Moves one item record between an ItemInfo and its file. Saving turns the object into an
 * ItemRecord's bytes and hands them over to replace the file; reading goes the other way and gives
 * up at the first step that fails. Encode and Decode work on bytes alone, while the methods that
 * take a path log the reason for a failure and return a plain false or none.
 */
#include "Storage/BinarySave.h"

#include "Platform/Core/Log.h"
#include "Platform/Files/Files.h"
#include "Storage/ItemRecord.h"

namespace {
std::string Quoted(const std::filesystem::path& path) {
    return "\"" + path.string() + "\"";
}
}  // namespace

std::string BinarySave::Encode(const ItemInfo& obj) {
    return ItemRecord{obj.Id(), obj.AvailableToUse(), obj.IsUse()}.Encode();
}

std::optional<ItemInfo> BinarySave::Decode(std::string_view bytes, std::string* why) {
    std::optional<ItemRecord> record = ItemRecord::Decode(bytes, why);
    if (!record) return std::nullopt;
    return ItemInfo(record->id, record->availableToUse, record->inUse);
}

bool BinarySave::Save(const std::filesystem::path& path, const ItemInfo& obj) {
    std::string error;
    if (mg::Files::WriteFileAtomic(path, Encode(obj), &error)) return true;
    mg::Log::Error("Item data: " + error);
    return false;
}

std::optional<ItemInfo> BinarySave::GetSave(const std::filesystem::path& path) {
    if (!mg::Files::Exists(path)) return std::nullopt;
    std::string error;
    // The size cap goes into the read itself, so an oversized file ends here and never reaches
    // Decode.
    std::optional<std::string> bytes = mg::Files::ReadFile(path, &error, ItemRecord::kMaxFileBytes);
    if (!bytes) {
        mg::Log::Error("Item data: " + error);
        return std::nullopt;
    }
    std::optional<ItemInfo> record = Decode(*bytes, &error);
    // Decode sees only bytes and cannot name the file in its reason, so the path is put in front
    // here.
    if (!record) mg::Log::Error("Item data: " + Quoted(path) + " is not a readable record: " + error);
    return record;
}

bool BinarySave::Delete(const std::filesystem::path& path) {
    std::string error;
    if (mg::Files::RemoveFile(path, &error)) return true;
    mg::Log::Error("Item data: " + error);
    return false;
}
