#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "Storage/ItemInfo.h"
#include "Storage/ItemRecord.h"

/// The item record files (layout in ItemRecord). Files are replaced atomically, so a crash leaves
/// the old record or the new one. A file that is not such a record (also one that is no regular
/// file, or far too large) is logged and read as none; it is left on disk as it is, so a player's
/// broken file can still be looked at.
class BinarySave {
public:
    static constexpr std::string_view kMagic = ItemRecord::kMagic;
    static constexpr std::uint32_t kVersion = ItemRecord::kVersion;
    static constexpr std::size_t kRecordSize = ItemRecord::kSize;

    /// False (and one error line) when the file could not be written; the old file then stays.
    static bool Save(const std::filesystem::path& path, const ItemInfo& obj);
    /// None when the file is missing (silently) or not a readable record (one error line naming it).
    static std::optional<ItemInfo> GetSave(const std::filesystem::path& path);
    /// A missing file counts as deleted.
    static bool Delete(const std::filesystem::path& path);

    static std::string Encode(const ItemInfo& obj);
    /// None with the reason in `why` when `bytes` is not exactly one record of this version.
    static std::optional<ItemInfo> Decode(std::string_view bytes, std::string* why);
};
