#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "Enums/GameEnums.h"

/// The bytes of one item record file, read and written on the engine layer alone. A record is
/// 18 bytes, little-endian: the tag "MGID", the format version (u32), the look id (i32),
/// available-to-use and in-use (one byte each, 0 or 1), and the CRC-32 of everything before it (u32).
class ItemRecord {
public:
    static constexpr std::string_view kMagic = "MGID";
    static constexpr std::uint32_t kVersion = 1;
    static constexpr std::size_t kSize = 18;
    /// [Limits: >= kSize] bytes. A file beyond it is refused unread; room is left for a longer
    /// format to come, whose version is then what the reader names.
    static constexpr std::size_t kMaxFileBytes = 4096;

    ItemId id = ItemId::Main;
    bool availableToUse = false;
    bool inUse = false;

    std::string Encode() const;
    /// None with the reason in `why` when `bytes` is not exactly one record of this version.
    static std::optional<ItemRecord> Decode(std::string_view bytes, std::string* why);
};
