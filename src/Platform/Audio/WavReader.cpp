/*
 * Turns the bytes of a WAV file into 16-bit samples, whatever supported width they were stored in.
 * Decode walks the chunks to find the format fields and the sample data, checks that sample type,
 * channel count, rate and block size are usable, then converts sample by sample. The integer
 * helpers assemble little-endian values from single bytes, so they depend on neither alignment nor
 * the host's byte order. `out` is written only once every check has passed, so a refused file
 * leaves it as it was.
 */
#include "Platform/Audio/WavReader.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace mg {
namespace {

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatFloat = 3;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;

std::uint32_t U32(const unsigned char* p) {
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
           std::uint32_t(p[3]) << 24;
}
std::uint16_t U16(const unsigned char* p) {
    return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}

// Clamping first keeps the rounded result inside 16 bits: 1.5 becomes 1.0 and gives 32767, while
// -1.0 gives -32767, so -32768 is never produced here.
std::int16_t FromFloat(double v) {
    v = std::clamp(v, -1.0, 1.0);
    return static_cast<std::int16_t>(std::lround(v * 32767.0));
}

}  // namespace

bool WavReader::IsWav(std::string_view bytes) {
    return bytes.size() >= 12 && bytes.substr(0, 4) == "RIFF" && bytes.substr(8, 4) == "WAVE";
}

bool WavReader::Decode(std::string_view bytes, PcmBuffer& out, std::string& error) {
    if (!IsWav(bytes)) {
        error = "not a RIFF/WAVE file";
        return false;
    }
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t size = bytes.size();
    std::uint16_t format = 0, channels = 0, bits = 0, blockAlign = 0;
    std::uint32_t rate = 0;
    bool haveFormat = false;
    const unsigned char* pcm = nullptr;
    std::size_t pcmBytes = 0;

    std::size_t pos = 12;
    while (pos + 8 <= size) {
        const unsigned char* chunk = data + pos;
        std::uint32_t chunkSize = U32(chunk + 4);
        std::size_t available = size - (pos + 8);
        // A chunk may claim more bytes than the file holds; reads are bounded by this smaller
        // figure.
        std::size_t body = std::min<std::size_t>(chunkSize, available);
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (body < 16) {
                error = "format chunk is too short";
                return false;
            }
            format = U16(chunk + 8);
            channels = U16(chunk + 10);
            rate = U32(chunk + 12);
            blockAlign = U16(chunk + 20);
            bits = U16(chunk + 22);
            if (format == kFormatExtensible) {
                if (body < 40) {
                    error = "extensible format chunk is too short";
                    return false;
                }
                format = U16(chunk + 32);  // the sub-format GUID starts with the plain tag
            }
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            pcm = chunk + 8;
            // Streamed recorders leave the size at ~0; take what the file has.
            pcmBytes = chunkSize == 0xFFFFFFFFu ? available : body;
        }
        // The two chunks may come in either order, so the walk goes on until both have been seen.
        if (pcm && haveFormat) break;
        // Chunks start on even offsets, so an odd size is followed by a pad byte: size 5 moves on
        // by 8 + 5 + 1 = 14.
        pos += 8 + static_cast<std::size_t>(chunkSize) + (chunkSize & 1u);
    }
    if (!haveFormat) {
        error = "no format chunk";
        return false;
    }
    if (!pcm) {
        error = "no data chunk";
        return false;
    }
    const bool isInt = format == kFormatPcm && (bits == 8 || bits == 16 || bits == 24 || bits == 32);
    const bool isFloat = format == kFormatFloat && (bits == 32 || bits == 64);
    if (!isInt && !isFloat) {
        error =
            "unsupported sample format " + std::to_string(format) + " with " + std::to_string(bits) + " bits";
        return false;
    }
    if (channels == 0 || channels > 8 || rate == 0 || rate > 384000) {
        error = "bad channel count or sample rate";
        return false;
    }
    const std::size_t sampleBytes = bits / 8;
    // For 16-bit stereo this must be 2 * 2 = 4. Passing also proves blockAlign is not zero, which
    // the division below needs.
    if (blockAlign != sampleBytes * channels) {
        error = "block size does not match the channels and bits";
        return false;
    }

    // Dividing first drops an incomplete last frame: 10 bytes of 16-bit stereo give 2 frames, so 4
    // samples.
    const std::size_t count = pcmBytes / blockAlign * channels;
    out.channels = channels;
    out.sampleRate = static_cast<int>(rate);
    out.samples.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        const unsigned char* s = pcm + i * sampleBytes;
        std::int16_t v = 0;
        if (isFloat) {
            if (bits == 32) {
                float f;
                std::memcpy(&f, s, 4);
                v = FromFloat(f);
            } else {
                double d;
                std::memcpy(&d, s, 8);
                v = FromFloat(d);
            }
        } else {
            switch (bits) {
                case 8:
                    // 8-bit samples are unsigned with silence at 128: 0 maps to -32768, 128 to 0
                    // and 255 to 32512.
                    v = static_cast<std::int16_t>((int(s[0]) - 128) * 256);
                    break;
                case 16:
                    v = static_cast<std::int16_t>(U16(s));
                    break;
                case 24:
                    // Skipping the lowest byte keeps the top 16 bits without rounding: bytes 56 34
                    // 12 (hex) give 0x1234.
                    v = static_cast<std::int16_t>(U16(s + 1));
                    break;
                case 32:
                    v = static_cast<std::int16_t>(U16(s + 2));
                    break;
            }
        }
        out.samples[i] = v;
    }
    return true;
}

}  // namespace mg
