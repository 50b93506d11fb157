// The replay reader on any bytes: it never crashes, a refusal always says why in one line, and
// what it accepts writes out and reads back as the same run. Each input is read as it is and once
// more sealed with a correct checksum, so the reading behind the checksum is fuzzed too.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "Platform/Replay/ReplayFile.h"
#include "Storage/Crc32.h"

namespace {

void Check(std::string_view bytes) {
    std::string why;
    auto replay = mg::ReplayFile::Decode(bytes, "1.0.0", &why);
    if (!replay) {
        if (why.empty() || why.find('\n') != std::string::npos) std::abort();
        return;
    }
    auto again = mg::ReplayFile::Decode(mg::ReplayFile::Encode(*replay), "1.0.0", &why);
    if (!again || !(*again == *replay)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    Check(bytes);
    // The same bytes as the body of a file whose checksum holds (a recorded file, less its last four
    // bytes, is such a body).
    std::string sealed(bytes);
    if (sealed.size() >= 4) sealed.resize(sealed.size() - 4);
    const std::uint32_t crc = Crc32::Of(sealed);
    for (int i = 0; i < 4; ++i)
        sealed.push_back(static_cast<char>((crc >> (8 * i)) & 0xFF));
    Check(sealed);
    return 0;
}
