#pragma once

#include <cstdint>
#include <string_view>

/// The CRC-32 of zip and PNG (reflected, polynomial 0xEDB88320), for the item record files.
class Crc32 {
public:
    static std::uint32_t Of(std::string_view bytes);
};
