#pragma once

#include <cstdint>
#include <vector>

namespace mg {

/// Decoded sound: signed 16-bit samples, channels interleaved.
struct PcmBuffer {
    int channels = 0;
    int sampleRate = 0;
    std::vector<std::int16_t> samples;

    std::size_t frames() const {
        return channels > 0 ? samples.size() / static_cast<std::size_t>(channels) : 0;
    }
};

}  // namespace mg
