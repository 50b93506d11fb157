#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace mgtest {

/// A screenshot read back from its PNG, for the window tests to look into.
struct Picture {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;
    // Origin at the bottom-left, as the interface lays out.
    const std::uint8_t* At(int x, int y) const {
        return &rgba[static_cast<std::size_t>((height - 1 - y) * width + x) * 4];
    }
};

/// The picture in `file`; an empty one (and a test failure) when it cannot be decoded.
Picture ReadPicture(const std::filesystem::path& file);

/// The share of the picture taken by its commonest colour: 1 for a blank screen.
double CommonestShare(const Picture& p);

}  // namespace mgtest
