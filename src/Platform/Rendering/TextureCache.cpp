/*
 * Turns picture files and raw RGBA pixels into GL textures and keeps them in one map by key. Get
 * resolves a path, decodes it and uploads it with mipmaps on first use; Update fills a texture
 * from the caller's pixels and reuses its storage while the size holds. An entry with id 0 records
 * a file that failed to load. The cache owns each GL name it creates, so Release, Clear or the
 * destructor must run while the context is still current.
 */
#include "Platform/Rendering/TextureCache.h"

#include "Platform/Core/Log.h"
#include "Platform/Files/Files.h"

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#include <stb_image.h>

#include <algorithm>
#include <vector>

namespace mg {
namespace {

// The next mipmap level, each pixel the mean of the up to four beneath it.
std::vector<std::uint8_t> HalfSize(const std::uint8_t* rgba, int width, int height, int& outWidth,
                                   int& outHeight) {
    // Halving rounds down but stops at 1, as GL expects of mipmap sizes: 5 by 2 becomes 2 by 1.
    // The fifth column then adds nothing to the result.
    outWidth = std::max(width / 2, 1);
    outHeight = std::max(height / 2, 1);
    std::vector<std::uint8_t> out(static_cast<std::size_t>(outWidth) * outHeight * 4);
    for (int y = 0; y < outHeight; ++y) {
        // The clamp matters when a side is already 1: both samples then read the same row, which
        // counts twice, so dividing by four still gives the mean.
        int y0 = std::min(y * 2, height - 1), y1 = std::min(y * 2 + 1, height - 1);
        for (int x = 0; x < outWidth; ++x) {
            int x0 = std::min(x * 2, width - 1), x1 = std::min(x * 2 + 1, width - 1);
            for (int c = 0; c < 4; ++c) {
                auto at = [&](int px, int py) {
                    return rgba[(static_cast<std::size_t>(py) * width + px) * 4 + c];
                };
                int sum = at(x0, y0) + at(x1, y0) + at(x0, y1) + at(x1, y1);
                // Adding 2 rounds to nearest instead of down, so the levels do not drift darker. A
                // sum of 1020, four times 255, still gives 255.
                out[(static_cast<std::size_t>(y) * outWidth + x) * 4 + c] =
                    static_cast<std::uint8_t>((sum + 2) / 4);
            }
        }
    }
    return out;
}

}  // namespace

TextureCache::~TextureCache() {
    Clear();
}

std::optional<TextureCache::Pixels> TextureCache::Decode(const std::filesystem::path& file,
                                                         std::string* error) {
    int w = 0, h = 0, channels = 0;
    // The last argument asks for four channels whatever the file holds, so w * h * 4 is the true
    // byte count below.
    stbi_uc* data = stbi_load(file.string().c_str(), &w, &h, &channels, 4);
    if (!data) {
        if (error) *error = "cannot read picture " + file.string() + ": " + stbi_failure_reason();
        return std::nullopt;
    }
    Pixels p;
    p.width = w;
    p.height = h;
    p.rgba.assign(data, data + static_cast<std::size_t>(w) * h * 4);
    stbi_image_free(data);
    return p;
}

std::optional<std::pair<int, int>> TextureCache::PictureSize(const std::filesystem::path& file) {
    int w = 0, h = 0, channels = 0;
    if (!stbi_info(file.string().c_str(), &w, &h, &channels)) return std::nullopt;
    return std::pair{w, h};
}

std::filesystem::path TextureCache::Resolve(const std::string& path) {
    std::filesystem::path file = path;
    return file.is_relative() ? Files::ContentPath() / file : file;
}

// Leaves the new texture bound to the active unit. The caller owns the returned id.
Texture TextureCache::Upload(int width, int height, const std::uint8_t* rgba, bool mipmaps) {
    Texture t;
    t.width = width;
    t.height = height;
    glGenTextures(1, &t.id);
    glBindTexture(GL_TEXTURE_2D, t.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    if (mipmaps) {
        // Backgrounds drawn at a fraction of their size would shimmer without mipmaps. Made here
        // rather than by the GL: a software GL compiles a shader for its first mipmap build,
        // a tenth of a second at start for a few small pictures.
        std::vector<std::uint8_t> level;
        const std::uint8_t* source = rgba;
        int w = width, h = height;
        // Runs down to 1 by 1, because GL treats a mipmapped texture with a missing level as
        // incomplete.
        for (int i = 1; w > 1 || h > 1; ++i) {
            int nw = 0, nh = 0;
            level = HalfSize(source, w, h, nw, nh);
            glTexImage2D(GL_TEXTURE_2D, i, GL_RGBA8, nw, nh, 0, GL_RGBA, GL_UNSIGNED_BYTE, level.data());
            // HalfSize has finished reading the old buffer before the assignment replaces it, so
            // one vector serves all levels; source must then be pointed at the new data.
            source = level.data();
            w = nw;
            h = nh;
        }
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
    } else {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    }
    return t;
}

const Texture& TextureCache::White() {
    if (!_white.id) {
        const std::uint8_t white[4] = {255, 255, 255, 255};
        _white = Upload(1, 1, white, false);
    }
    return _white;
}

const Texture& TextureCache::Get(const std::string& path) {
    // A known path costs only this lookup, and a remembered failure goes straight to the white
    // texture without touching the disk again.
    if (auto it = _textures.find(path); it != _textures.end()) return it->second.id ? it->second : White();
    std::string error;
    auto pixels = Decode(Resolve(path), &error);
    if (!pixels) {
        Log::Error("Texture: " + error);
        _textures[path] = Texture{};  // remembered, so the error shows once
        return White();
    }
    return _textures[path] = Upload(pixels->width, pixels->height, pixels->rgba.data(), true);
}

const Texture& TextureCache::Update(const std::string& key, int width, int height, const std::uint8_t* rgba) {
    // Creates an empty entry for a new key; its id of 0 sends it past the in-place path to Upload.
    // References into an unordered_map survive rehashing, so the result stays valid until the key
    // is released or the cache cleared.
    Texture& t = _textures[key];
    if (t.id && t.width == width && t.height == height) {
        glBindTexture(GL_TEXTURE_2D, t.id);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
        return t;
    }
    if (t.id) glDeleteTextures(1, &t.id);
    // Without mipmaps, since the in-place path refills level 0 alone and smaller levels would keep
    // showing old pixels.
    t = Upload(width, height, rgba, false);
    return t;
}

const Texture* TextureCache::Find(const std::string& key) const {
    auto it = _textures.find(key);
    return it == _textures.end() || !it->second.id ? nullptr : &it->second;
}

void TextureCache::Release(const std::string& key) {
    auto it = _textures.find(key);
    if (it == _textures.end()) return;
    if (it->second.id) glDeleteTextures(1, &it->second.id);
    _textures.erase(it);
}

void TextureCache::Clear() {
    for (auto& [key, t] : _textures)
        if (t.id) glDeleteTextures(1, &t.id);
    _textures.clear();
    if (_white.id) glDeleteTextures(1, &_white.id);
    // Back to id 0, so the next White() uploads it afresh and a second Clear deletes nothing.
    _white = {};
}

}  // namespace mg
