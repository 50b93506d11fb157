#include "Platform/Rendering/TextureCache.h"

#include "Platform/Core/Log.h"
#include "Platform/Files/Files.h"

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#include <stb_image.h>

namespace mg {

TextureCache::~TextureCache() {
    Clear();
}

std::optional<TextureCache::Pixels> TextureCache::Decode(const std::filesystem::path& file,
                                                         std::string* error) {
    int w = 0, h = 0, channels = 0;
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
        // Backgrounds drawn at a fraction of their size would shimmer without mipmaps.
        glGenerateMipmap(GL_TEXTURE_2D);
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
    Texture& t = _textures[key];
    if (t.id && t.width == width && t.height == height) {
        glBindTexture(GL_TEXTURE_2D, t.id);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
        return t;
    }
    if (t.id) glDeleteTextures(1, &t.id);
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
    _white = {};
}

}  // namespace mg
