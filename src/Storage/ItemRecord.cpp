/*
 * Turns an item record into its fixed byte layout and back. Encode appends the fields in order and
 * closes with a checksum over them. Decode checks tag, version, length, checksum and field values
 * in that order, so the reason it gives names the most basic mismatch first, and a record comes
 * out only when every check has passed.
 */
#include "Storage/ItemRecord.h"

#include "Platform/SceneData/EnumTraits.h"
#include "Storage/Crc32.h"

namespace {

// Writes the lowest byte first whatever the machine's own order: 0x00000102 goes out as 02 01 00
// 00.
void PutU32(std::string& out, std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<char>((value >> shift) & 0xFFu));
}

std::uint32_t GetU32(std::string_view bytes, std::size_t at) {
    std::uint32_t value = 0;
    // Without the step through unsigned char, a byte such as 0x80 would turn negative where char
    // is signed, and its sign bits would overwrite the higher bytes.
    for (int i = 0; i < 4; ++i)
        value |= std::uint32_t(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
    return value;
}

std::optional<ItemRecord> Reject(std::string* why, std::string reason) {
    if (why) *why = std::move(reason);
    return std::nullopt;
}

}  // namespace

std::string ItemRecord::Encode() const {
    std::string out(kMagic);
    PutU32(out, kVersion);
    PutU32(out, static_cast<std::uint32_t>(static_cast<std::int32_t>(id)));
    out.push_back(availableToUse ? 1 : 0);
    out.push_back(inUse ? 1 : 0);
    // The checksum is computed before PutU32 appends to the same string, so it covers the 14 bytes
    // written so far.
    PutU32(out, Crc32::Of(out));
    return out;
}

std::optional<ItemRecord> ItemRecord::Decode(std::string_view bytes, std::string* why) {
    constexpr std::size_t kVersionEnd = 8;
    constexpr std::size_t kBodyEnd = kSize - 4;
    if (bytes.empty()) return Reject(why, "the file is empty");
    // Both sides are cut to the shorter length: "MGI" passes here and is reported as cut short
    // below, while "MGX" is a wrong tag.
    if (bytes.substr(0, kMagic.size()) != kMagic.substr(0, bytes.size()))
        return Reject(why, "it is not an item record (wrong tag)");
    if (bytes.size() < kVersionEnd)
        return Reject(why, "it is cut short at " + std::to_string(bytes.size()) + " bytes");
    // The version comes before the size check: a newer format may well be longer.
    if (std::uint32_t version = GetU32(bytes, 4); version != kVersion)
        return Reject(why, "unknown format version " + std::to_string(version));
    if (bytes.size() < kSize)
        return Reject(why, "it is cut short at " + std::to_string(bytes.size()) + " bytes");
    if (bytes.size() > kSize)
        return Reject(why, "it has " + std::to_string(bytes.size() - kSize) + " bytes past the record");
    if (Crc32::Of(bytes.substr(0, kBodyEnd)) != GetU32(bytes, kBodyEnd))
        return Reject(why, "its checksum is wrong");

    auto raw = static_cast<std::int32_t>(GetU32(bytes, 8));
    auto available = static_cast<unsigned char>(bytes[12]);
    auto use = static_cast<unsigned char>(bytes[13]);
    if (available > 1 || use > 1) return Reject(why, "a flag holds neither 0 nor 1");
    // An empty enum name means the number is no known look, so a stray id never leaves here as an
    // ItemId.
    if (mg::EnumName(static_cast<ItemId>(raw)).empty())
        return Reject(why, "unknown look id " + std::to_string(raw));
    return ItemRecord{static_cast<ItemId>(raw), available == 1, use == 1};
}
