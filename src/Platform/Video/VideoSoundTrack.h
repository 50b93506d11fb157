#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "Platform/Audio/AudioClip.h"

namespace mg {

/// The first sound track of a video file, decoded whole to 16-bit PCM (story clips are short
/// enough to keep in memory).
class VideoSoundTrack {
public:
    /// Null when the file has no sound track or it cannot be decoded; the reason goes to `error`.
    static std::shared_ptr<const AudioClip> Decode(const std::filesystem::path& file, const std::string& name,
                                                   std::string* error = nullptr);
};

}  // namespace mg
