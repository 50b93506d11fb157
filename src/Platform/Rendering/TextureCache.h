#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "Platform/Rendering/GLUtil.h"

namespace mg {

/// A GL texture and its size in texels. Rows are stored top row first, so v = 0 is the
/// picture's top edge.
struct Texture {
    GLuint id = 0;
    int width = 0;
    int height = 0;
};

/// Pictures under content/ (PNG, JPEG, via stb_image) uploaded once and kept by path, plus
/// textures whose pixels change every frame (video). Needs a current GL context for everything
/// but Decode.
class TextureCache {
public:
    /// A decoded picture: RGBA, top row first.
    struct Pixels {
        int width = 0;
        int height = 0;
        std::vector<std::uint8_t> rgba;
    };

    TextureCache() = default;
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    /// Decodes a picture file to RGBA; nullopt with the reason in `error`.
    static std::optional<Pixels> Decode(const std::filesystem::path& file, std::string* error);
    /// Width and height of a picture file from its header, without decoding it.
    static std::optional<std::pair<int, int>> PictureSize(const std::filesystem::path& file);
    /// A content path ("sprites/x.png") under the content folder; absolute paths stay as they are.
    static std::filesystem::path Resolve(const std::string& path);

    /// The texture of a content path ("sprites/menu_background.png") or an absolute path. A file
    /// that cannot be read logs one error and gives the white texture, so the tint still shows.
    const Texture& Get(const std::string& path);
    /// One opaque white texel: plain colour quads sample it.
    const Texture& White();
    /// A texture under `key` that the caller refills (video frames); resized when the size changes.
    const Texture& Update(const std::string& key, int width, int height, const std::uint8_t* rgba);
    /// A texture already loaded or updated under `key`, or null.
    const Texture* Find(const std::string& key) const;
    /// Frees one dynamic or loaded texture.
    void Release(const std::string& key);
    /// Frees every texture (before the context goes away).
    void Clear();

    std::size_t size() const { return _textures.size(); }

private:
    static Texture Upload(int width, int height, const std::uint8_t* rgba, bool mipmaps);

    std::unordered_map<std::string, Texture> _textures;
    Texture _white;
};

}  // namespace mg
