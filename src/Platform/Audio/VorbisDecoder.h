#pragma once

#include <string>
#include <string_view>

#include "Platform/Audio/PcmBuffer.h"

namespace mg {

/// Decodes a whole Ogg Vorbis file at once with stb_vorbis.
class VorbisDecoder {
public:
    static bool IsOgg(std::string_view bytes);
    static bool Decode(std::string_view bytes, PcmBuffer& out, std::string& error);
};

}  // namespace mg
