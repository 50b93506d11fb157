#pragma once

#include <string>
#include <string_view>

#include "Platform/Audio/PcmBuffer.h"

namespace mg {

/// Reads RIFF/WAVE files: integer PCM of 8, 16, 24 or 32 bits and float of 32 or 64 bits,
/// plain or in the extensible header, any number of channels; other chunks are skipped.
class WavReader {
public:
    static bool IsWav(std::string_view bytes);
    /// False with the reason in `error` for anything it cannot play.
    static bool Decode(std::string_view bytes, PcmBuffer& out, std::string& error);
};

}  // namespace mg
