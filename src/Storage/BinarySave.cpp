#include "Storage/BinarySave.h"

#include "Platform/Core/Log.h"
#include "Platform/Files/Files.h"
#include "Platform/SceneData/EnumTraits.h"
#include "Storage/Crc32.h"

namespace {

void PutU32(std::string& out, std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<char>((value >> shift) & 0xFFu));
}

std::uint32_t GetU32(std::string_view bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i)
        value |= std::uint32_t(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
    return value;
}

std::optional<ItemInfo> Reject(std::string* why, std::string reason) {
    if (why) *why = std::move(reason);
    return std::nullopt;
}

std::string Quoted(const std::filesystem::path& path) {
    return "\"" + path.string() + "\"";
}

}  // namespace

std::string BinarySave::Encode(const ItemInfo& obj) {
    std::string out(kMagic);
    PutU32(out, kVersion);
    PutU32(out, static_cast<std::uint32_t>(static_cast<std::int32_t>(obj.Id())));
    out.push_back(obj.AvailableToUse() ? 1 : 0);
    out.push_back(obj.IsUse() ? 1 : 0);
    PutU32(out, Crc32::Of(out));
    return out;
}

std::optional<ItemInfo> BinarySave::Decode(std::string_view bytes, std::string* why) {
    constexpr std::size_t kVersionEnd = 8;
    constexpr std::size_t kBodyEnd = kRecordSize - 4;
    if (bytes.empty()) return Reject(why, "the file is empty");
    if (bytes.substr(0, kMagic.size()) != kMagic.substr(0, bytes.size()))
        return Reject(why, "it is not an item record (wrong tag)");
    if (bytes.size() < kVersionEnd)
        return Reject(why, "it is cut short at " + std::to_string(bytes.size()) + " bytes");
    // The version comes before the size check: a newer format may well be longer.
    if (std::uint32_t version = GetU32(bytes, 4); version != kVersion)
        return Reject(why, "unknown format version " + std::to_string(version));
    if (bytes.size() < kRecordSize)
        return Reject(why, "it is cut short at " + std::to_string(bytes.size()) + " bytes");
    if (bytes.size() > kRecordSize)
        return Reject(why, "it has " + std::to_string(bytes.size() - kRecordSize) + " bytes past the record");
    if (Crc32::Of(bytes.substr(0, kBodyEnd)) != GetU32(bytes, kBodyEnd))
        return Reject(why, "its checksum is wrong");

    auto id = static_cast<std::int32_t>(GetU32(bytes, 8));
    auto available = static_cast<unsigned char>(bytes[12]);
    auto use = static_cast<unsigned char>(bytes[13]);
    if (available > 1 || use > 1) return Reject(why, "a flag holds neither 0 nor 1");
    if (mg::EnumName(static_cast<ItemId>(id)).empty())
        return Reject(why, "unknown look id " + std::to_string(id));
    return ItemInfo(static_cast<ItemId>(id), available == 1, use == 1);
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
    std::optional<std::string> bytes = mg::Files::ReadFile(path, &error);
    if (!bytes) {
        mg::Log::Error("Item data: " + error);
        return std::nullopt;
    }
    std::optional<ItemInfo> record = Decode(*bytes, &error);
    if (!record) mg::Log::Error("Item data: " + Quoted(path) + " is not a readable record: " + error);
    return record;
}

bool BinarySave::Delete(const std::filesystem::path& path) {
    std::string error;
    if (mg::Files::RemoveFile(path, &error)) return true;
    mg::Log::Error("Item data: " + error);
    return false;
}
