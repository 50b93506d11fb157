// Placeholder harness so the fuzz build always has a target; replaced by the real harnesses.
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t*, size_t) { return 0; }
