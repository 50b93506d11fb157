/*
 * Unpacks a whole Ogg Vorbis file from memory into 16-bit samples using stb_vorbis. Bad input
 * returns false with a reason and leaves the output buffer as it was.
 */
#include "Platform/Audio/VorbisDecoder.h"

#include <climits>
#include <cstdlib>

// The decoder is a single-file library; its implementation is compiled here and only here.
#include <stb_vorbis.h>

namespace mg {

bool VorbisDecoder::IsOgg(std::string_view bytes) {
    // Checks the container's marker only; other codecs in Ogg pass here and are left for the
    // decoder to refuse.
    return bytes.size() >= 4 && bytes.substr(0, 4) == "OggS";
}

bool VorbisDecoder::Decode(std::string_view bytes, PcmBuffer& out, std::string& error) {
    if (!IsOgg(bytes)) {
        error = "not an Ogg file";
        return false;
    }
    // The decoder takes the length as an int.
    if (bytes.size() > static_cast<std::size_t>(INT_MAX)) {
        error = "file is too large";
        return false;
    }
    int channels = 0, rate = 0;
    short* samples = nullptr;
    int frames = stb_vorbis_decode_memory(reinterpret_cast<const unsigned char*>(bytes.data()),
                                          static_cast<int>(bytes.size()), &channels, &rate, &samples);
    if (frames < 0 || !samples || channels <= 0 || rate <= 0) {
        std::free(samples);
        error = "not a readable Ogg Vorbis stream";
        return false;
    }
    out.channels = channels;
    out.sampleRate = rate;
    // Frames count once for all channels, so 1000 stereo frames copy 2000 samples.
    out.samples.assign(samples,
                       samples + static_cast<std::size_t>(frames) * static_cast<std::size_t>(channels));
    std::free(samples);
    return true;
}

}  // namespace mg
