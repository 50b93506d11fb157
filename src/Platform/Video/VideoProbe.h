#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace mg {

/// Reads a video file's real duration without decoding it.
class VideoProbe {
public:
    static std::optional<double> Duration(const std::filesystem::path& file, std::string* error);
};

}  // namespace mg
