#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "Platform/Rendering/GLUtil.h"
#include "Platform/UI/RectTransform.h"
#include "Platform/UI/Text.h"

namespace mg {

/// One font file at one pixel size: glyphs are rasterised (stb_truetype) on first use into an
/// 8-bit coverage atlas, so Cyrillic costs nothing until a Russian string shows up. Layout works
/// without GL; texture() uploads the atlas to the current context when it changed.
class FontAtlas {
public:
    /// A textured rectangle of one glyph: screen pixels (y up) and atlas coordinates (v down).
    struct Quad {
        float x0, y0, x1, y1;
        float u0, v0, u1, v1;
    };
    /// Glyph quads of a laid-out string and the lines it broke into.
    struct Layout {
        std::vector<Quad> quads;
        std::vector<std::string> lines;
        /// The widest line and the block's height, pixels.
        float width = 0.f;
        float height = 0.f;
    };

    /// The DejaVu Sans file (bold or regular) of fonts-dejavu-core; $MAULGRIM_FONT replaces the
    /// regular one. Empty when neither is found.
    static std::filesystem::path DefaultFontPath(bool bold);
    /// Opens a TrueType file for `pixelSize` pixels per em [Limits: 1..1024]. Null with the
    /// reason in `error`.
    static std::unique_ptr<FontAtlas> Open(const std::filesystem::path& file, int pixelSize,
                                           std::string* error);

    ~FontAtlas();
    FontAtlas(const FontAtlas&) = delete;
    FontAtlas& operator=(const FontAtlas&) = delete;

    int pixelSize() const { return _pixelSize; }
    float ascent() const { return _ascent; }
    /// Below the baseline, negative.
    float descent() const { return _descent; }
    /// Baseline to baseline.
    float lineHeight() const { return _lineHeight; }
    /// Pen advance of a UTF-8 string on one line, pixels.
    float Measure(const std::string& utf8);

    /// Lays `utf8` into `rect` (screen pixels, origin bottom-left): explicit line breaks, then
    /// word wrap at the rect's width when `wrap`; anchored as `alignment` says. Text that does not
    /// fit spills over the rect rather than vanishing.
    Layout LayoutText(const std::string& utf8, const Rect& rect, TextAnchor alignment, bool wrap = true);

    /// The atlas: one byte of coverage a texel, top row first.
    int atlasWidth() const { return _atlasWidth; }
    int atlasHeight() const { return _atlasHeight; }
    const std::vector<std::uint8_t>& atlasPixels() const { return _atlas; }
    /// The GL texture of the atlas (GL_R8), re-uploaded when glyphs were added.
    GLuint texture();

private:
    struct Glyph {
        float advance = 0.f;
        // Bitmap box relative to the pen on the baseline, pixels, y down.
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        float u0 = 0.f, v0 = 0.f, u1 = 0.f, v1 = 0.f;
        int index = 0;
    };
    struct FontData;

    FontAtlas() = default;
    const Glyph& GetGlyph(char32_t codepoint);
    bool Place(int w, int h, int& x, int& y);
    Layout LayoutOnce(const std::string& utf8, const Rect& rect, TextAnchor alignment, bool wrap);
    void LayoutLine(const std::vector<char32_t>& line, float x, float baseline, Layout& out);
    float MeasureLine(const std::vector<char32_t>& line);

    std::shared_ptr<FontData> _font;
    int _pixelSize = 0;
    float _scale = 0.f;
    float _ascent = 0.f, _descent = 0.f, _lineHeight = 0.f;
    std::unordered_map<char32_t, Glyph> _glyphs;
    std::vector<std::uint8_t> _atlas;
    int _atlasWidth = 0, _atlasHeight = 0;
    int _shelfX = 0, _shelfY = 0, _shelfHeight = 0;
    bool _full = false;
    bool _dirty = true;
    GLuint _texture = 0;
    int _textureHeight = 0;
};

}  // namespace mg
