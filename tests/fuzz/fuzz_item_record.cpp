// The item record reader on any bytes: it never crashes, always says why it refused, and what it
// accepts is exactly one record that writes back to the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "Storage/ItemRecord.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::string why;
    std::optional<ItemRecord> record = ItemRecord::Decode(bytes, &why);
    if (!record) {
        if (why.empty()) std::abort();
        return 0;
    }
    if (record->Encode() != bytes) std::abort();
    return 0;
}
