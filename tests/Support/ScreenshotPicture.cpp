/*
 * Decodes screenshots into RGBA pixels and measures how uniform they are, so a test can tell a
 * drawn screen from a blank one.
 */
#include "Support/ScreenshotPicture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

#include "Platform/Rendering/TextureCache.h"

namespace mgtest {

Picture ReadPicture(const std::filesystem::path& file) {
    std::string error;
    auto p = mg::TextureCache::Decode(file, &error);
    EXPECT_TRUE(p.has_value()) << error;
    if (!p) return {};
    return {p->width, p->height, std::move(p->rgba)};
}

double CommonestShare(const Picture& p) {
    std::map<std::uint32_t, int> counts;
    // Alpha is left out of the key, so pixels differing only in alpha count as one colour. In a 2
    // x 2 picture with three black pixels the share is 3 / 4 = 0.75.
    for (std::size_t i = 0; i + 3 < p.rgba.size(); i += 4)
        ++counts[(std::uint32_t(p.rgba[i]) << 16) | (std::uint32_t(p.rgba[i + 1]) << 8) | p.rgba[i + 2]];
    int most = 0;
    for (auto& [c, n] : counts)
        most = std::max(most, n);
    return double(most) / double(p.width * p.height);
}

}  // namespace mgtest
