/*
 * Turns UTF-8 text into textured quads, using a TrueType font at one pixel size. GetGlyph draws a
 * glyph on first use into a one-channel image in memory, where Place packs it, and caches the
 * result. LayoutText splits, wraps and aligns text through that same cache, so even measuring can
 * grow the image and shift texture coordinates. texture() uploads the image when it has changed,
 * so it belongs after the layout and needs a current OpenGL context.
 */
#include "Platform/Rendering/FontAtlas.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <mutex>

#include "Platform/Core/Log.h"
#include "Platform/Files/Files.h"

#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>

namespace mg {

// info keeps pointers into bytes, so the two live together and bytes must not change once
// stbtt_InitFont has run.
struct FontAtlas::FontData {
    std::string bytes;
    stbtt_fontinfo info{};
};

namespace {

constexpr int kAtlasWidth = 1024;
constexpr int kMaxAtlasHeight = 4096;
// The empty pixel between glyphs keeps linear filtering from picking up a neighbour's edge.
constexpr int kPadding = 1;

// Each byte that starts no complete sequence yields one U+FFFD. For E2 82 AC the lead byte gives
// 2, and adding six bits at a time leads to 0x82 and then 0x20AC.
std::vector<char32_t> DecodeUtf8(const std::string& s) {
    std::vector<char32_t> out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        auto c = static_cast<unsigned char>(s[i]);
        // The top bits of the lead byte tell how many continuation bytes follow; -1 marks a byte
        // that cannot start a character.
        int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
        // i + extra is the index of the sequence's last byte, so this also catches a character cut
        // off by the end of the string.
        if (extra < 0 || i + static_cast<std::size_t>(extra) >= s.size()) {
            out.push_back(U'\uFFFD');  // a broken byte shows as a box instead of eating the rest
            ++i;
            continue;
        }
        char32_t cp = extra == 0 ? c : extra == 1 ? (c & 0x1F) : extra == 2 ? (c & 0x0F) : (c & 0x07);
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            auto cc = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
            if ((cc & 0xC0) != 0x80) ok = false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        if (!ok) {
            out.push_back(U'\uFFFD');
            // Moves on by one byte only, so a good character that starts inside the broken
            // sequence is still found.
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<std::size_t>(extra) + 1;
    }
    return out;
}

// Turns the wrapped lines back into UTF-8 for Layout. A byte that DecodeUtf8 replaced comes back
// as the three bytes of U+FFFD.
std::string EncodeUtf8(const std::vector<char32_t>& cps) {
    std::string s;
    for (char32_t c : cps) {
        if (c < 0x80) {
            s += static_cast<char>(c);
        } else if (c < 0x800) {
            s += static_cast<char>(0xC0 | (c >> 6));
            s += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            s += static_cast<char>(0xE0 | (c >> 12));
            s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            s += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            s += static_cast<char>(0xF0 | (c >> 18));
            s += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            s += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return s;
}

std::mutex g_fontsMutex;

}  // namespace

// Tries the variable for the wanted weight, the usual folders, the whole fonts tree and, for bold,
// the regular variable; an empty path means nothing was found. A path from a variable is returned
// without checking that it exists.
std::filesystem::path FontAtlas::DefaultFontPath(bool bold) {
    if (const char* env = std::getenv("MAULGRIM_FONT"); env && *env && !bold) return env;
    if (const char* env = std::getenv("MAULGRIM_FONT_BOLD"); env && *env && bold) return env;
    const char* name = bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf";
    for (const char* dir :
         {"/usr/share/fonts/truetype/dejavu", "/usr/share/fonts/dejavu", "/usr/share/fonts/TTF"}) {
        std::filesystem::path p = std::filesystem::path(dir) / name;
        std::error_code ec;
        if (std::filesystem::exists(p, ec)) return p;
    }
    // Other layouts of the font package: look through the whole fonts tree once.
    std::error_code ec;
    // The error_code overloads keep a missing or unreadable folder from throwing; an error ends
    // the search instead.
    for (auto it = std::filesystem::recursive_directory_iterator("/usr/share/fonts", ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
        if (it->path().filename() == name) return it->path();
    if (const char* env = std::getenv("MAULGRIM_FONT"); env && *env)
        return env;  // bold falls back to regular
    return {};
}

std::unique_ptr<FontAtlas> FontAtlas::Open(const std::filesystem::path& file, int pixelSize,
                                           std::string* error) {
    if (pixelSize < 1 || pixelSize > 1024) {
        if (error) *error = "font size " + std::to_string(pixelSize) + " px is out of range";
        return nullptr;
    }
    // Several sizes of one face share the file's bytes.
    static std::map<std::string, std::weak_ptr<FontData>> cache;
    std::shared_ptr<FontData> data;
    {
        // The lock spans lookup and load, so two threads opening one file do not both read it. The
        // cache holds weak pointers, so the bytes are freed with the last atlas that uses them.
        std::lock_guard lock(g_fontsMutex);
        data = cache[file.string()].lock();
        if (!data) {
            std::string readError;
            auto bytes = Files::ReadFile(file, &readError);
            if (!bytes) {
                if (error) *error = readError;
                return nullptr;
            }
            data = std::make_shared<FontData>();
            data->bytes = std::move(*bytes);
            auto* raw = reinterpret_cast<const unsigned char*>(data->bytes.data());
            int offset = stbtt_GetFontOffsetForIndex(raw, 0);
            if (offset < 0 || !stbtt_InitFont(&data->info, raw, offset)) {
                if (error) *error = file.string() + " is not a TrueType font";
                return nullptr;
            }
            // Stored only after the font was accepted, so a file that failed is read afresh on the
            // next call.
            cache[file.string()] = data;
        }
    }
    std::unique_ptr<FontAtlas> atlas(new FontAtlas());
    atlas->_font = std::move(data);
    atlas->_pixelSize = pixelSize;
    atlas->_scale = stbtt_ScaleForMappingEmToPixels(&atlas->_font->info, static_cast<float>(pixelSize));
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&atlas->_font->info, &ascent, &descent, &gap);
    atlas->_ascent = ascent * atlas->_scale;
    atlas->_descent = descent * atlas->_scale;
    // stb_truetype gives the descent as a negative number, so subtracting it adds: 1900 - (-500) +
    // 0 makes 2400 font units.
    atlas->_lineHeight = (ascent - descent + gap) * atlas->_scale;
    atlas->_atlasWidth = kAtlasWidth;
    // Starts small and lets Place grow it: 16 px gives the minimum of 128 rows, 48 px gives 192.
    atlas->_atlasHeight = std::clamp(pixelSize * 4, 128, kMaxAtlasHeight);
    atlas->_atlas.assign(static_cast<std::size_t>(atlas->_atlasWidth) * atlas->_atlasHeight, 0);
    return atlas;
}

FontAtlas::~FontAtlas() {
    if (_texture) glDeleteTextures(1, &_texture);
}

// Packs glyphs left to right on a shelf as tall as its tallest glyph, and opens a new shelf below
// when the row is full. On false, x and y are left untouched.
bool FontAtlas::Place(int w, int h, int& x, int& y) {
    if (w + 2 * kPadding > _atlasWidth) return false;
    if (_shelfX + w + kPadding > _atlasWidth) {
        _shelfY += _shelfHeight;
        _shelfX = 0;
        _shelfHeight = 0;
    }
    while (_shelfY + h + kPadding > _atlasHeight) {
        if (_atlasHeight >= kMaxAtlasHeight) return false;
        int grown = std::min(_atlasHeight * 2, kMaxAtlasHeight);
        float ratio = float(_atlasHeight) / float(grown);
        _atlasHeight = grown;
        // The width stays the same, so resizing only appends empty rows and the packed pixels keep
        // their places. Going from 128 to 256 rows makes ratio 0.5, and a v of 0.5 becomes 0.25.
        _atlas.resize(static_cast<std::size_t>(_atlasWidth) * _atlasHeight, 0);
        // v of the glyphs placed so far was relative to the old height.
        for (auto& [cp, g] : _glyphs) {
            g.v0 *= ratio;
            g.v1 *= ratio;
        }
    }
    x = _shelfX + kPadding;
    y = _shelfY + kPadding;
    _shelfX += w + kPadding;
    _shelfHeight = std::max(_shelfHeight, h + kPadding);
    return true;
}

// The cached entry can still change after it is returned: Place rescales its v0 and v1 whenever
// the atlas grows.
const FontAtlas::Glyph& FontAtlas::GetGlyph(char32_t cp) {
    if (auto it = _glyphs.find(cp); it != _glyphs.end()) return it->second;
    const stbtt_fontinfo& info = _font->info;
    Glyph g;
    g.index = stbtt_FindGlyphIndex(&info, static_cast<int>(cp));
    // Index 0 is the font's missing-glyph entry, so the replacement character is tried before
    // settling for it.
    if (g.index == 0 && cp != U'\uFFFD') g.index = stbtt_FindGlyphIndex(&info, 0xFFFD);
    int advance = 0, lsb = 0;
    stbtt_GetGlyphHMetrics(&info, g.index, &advance, &lsb);
    g.advance = advance * _scale;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetGlyphBitmapBox(&info, g.index, _scale, _scale, &x0, &y0, &x1, &y1);
    int w = x1 - x0, h = y1 - y0;
    int ax = 0, ay = 0;
    // A glyph without pixels, such as a space, takes no room in the atlas but is still cached for
    // its advance.
    if (w > 0 && h > 0 && !stbtt_IsGlyphEmpty(&info, g.index)) {
        if (Place(w, h, ax, ay)) {
            stbtt_MakeGlyphBitmap(&info, &_atlas[static_cast<std::size_t>(ay) * _atlasWidth + ax], w, h,
                                  _atlasWidth, _scale, _scale, g.index);
            g.x0 = x0;
            g.y0 = y0;
            g.x1 = x1;
            g.y1 = y1;
            g.u0 = float(ax) / _atlasWidth;
            g.v0 = float(ay) / _atlasHeight;
            g.u1 = float(ax + w) / _atlasWidth;
            g.v1 = float(ay + h) / _atlasHeight;
            _dirty = true;
        } else if (!_full) {
            // Warns once per atlas. The glyph is cached without a picture, so later text does not
            // try to place it again.
            _full = true;
            Log::Warning("Font atlas at " + std::to_string(_pixelSize) +
                         " px is full; some letters are not drawn");
        }
    }
    return _glyphs[cp] = g;
}

// Must add kerning and advances just as LayoutLine does, or wrapping and alignment would not match
// the drawn line.
float FontAtlas::MeasureLine(const std::vector<char32_t>& line) {
    float x = 0.f;
    int previous = 0;
    for (char32_t c : line) {
        const Glyph& g = GetGlyph(c);
        if (previous) x += stbtt_GetGlyphKernAdvance(&_font->info, previous, g.index) * _scale;
        x += g.advance;
        previous = g.index;
    }
    return x;
}

// Treats the text as a single line: unlike LayoutText, it gives '\n' no special meaning.
float FontAtlas::Measure(const std::string& utf8) {
    return MeasureLine(DecodeUtf8(utf8));
}

void FontAtlas::LayoutLine(const std::vector<char32_t>& line, float x, float baseline, Layout& out) {
    int previous = 0;
    for (char32_t c : line) {
        const Glyph& g = GetGlyph(c);
        if (previous) x += stbtt_GetGlyphKernAdvance(&_font->info, previous, g.index) * _scale;
        previous = g.index;
        if (g.x1 > g.x0) {
            // Only the drawn position is rounded to whole pixels; x keeps its fraction, so
            // rounding errors do not add up along the line.
            float px = std::round(x);
            // The glyph's box counts y downwards and the layout upwards, hence the subtraction: y0
            // = -12 and y1 = 3 on baseline 100 span 97 to 112.
            out.quads.push_back(
                {px + g.x0, baseline - g.y1, px + g.x1, baseline - g.y0, g.u0, g.v0, g.u1, g.v1});
        }
        x += g.advance;
    }
}

FontAtlas::Layout FontAtlas::LayoutText(const std::string& utf8, const Rect& rect, TextAnchor alignment,
                                        bool wrap) {
    // One repeat is enough, because the first pass has cached every glyph the text needs and the
    // second cannot grow the atlas again.
    int height = _atlasHeight;
    Layout out = LayoutOnce(utf8, rect, alignment, wrap);
    // New glyphs grew the atlas halfway: the quads made before that point at stale rows.
    if (height != _atlasHeight) out = LayoutOnce(utf8, rect, alignment, wrap);
    return out;
}

FontAtlas::Layout FontAtlas::LayoutOnce(const std::string& utf8, const Rect& rect, TextAnchor alignment,
                                        bool wrap) {
    Layout out;
    std::vector<char32_t> text = DecodeUtf8(utf8);
    std::vector<std::vector<char32_t>> lines;
    std::vector<char32_t> paragraph;
    auto flushParagraph = [&] {
        if (!wrap || rect.width <= 0.f) {
            lines.push_back(paragraph);
            return;
        }
        // Greedy word wrap: a word too long for a line keeps a line of its own.
        std::vector<char32_t> line;
        std::size_t i = 0;
        // The <= lets an empty paragraph run once and still add its blank line. A trailing space
        // likewise yields a last, empty word.
        while (i <= paragraph.size()) {
            std::size_t end = i;
            while (end < paragraph.size() && paragraph[end] != U' ')
                ++end;
            std::vector<char32_t> candidate = line;
            if (!candidate.empty()) candidate.push_back(U' ');
            candidate.insert(candidate.end(), paragraph.begin() + static_cast<std::ptrdiff_t>(i),
                             paragraph.begin() + static_cast<std::ptrdiff_t>(end));
            // The half pixel absorbs rounding: with a width of 100, a line of 100.4 still fits and
            // one of 100.6 wraps.
            if (!line.empty() && MeasureLine(candidate) > rect.width + 0.5f) {
                lines.push_back(line);
                line.assign(paragraph.begin() + static_cast<std::ptrdiff_t>(i),
                            paragraph.begin() + static_cast<std::ptrdiff_t>(end));
            } else {
                line = std::move(candidate);
            }
            i = end + 1;
        }
        lines.push_back(line);
    };
    for (char32_t c : text) {
        // Dropped so that "\r\n" counts as a single line break.
        if (c == U'\r') continue;
        if (c == U'\n') {
            flushParagraph();
            paragraph.clear();
        } else {
            paragraph.push_back(c == U'\t' ? U' ' : c);
        }
    }
    // The last paragraph has no line break to flush it. This also guarantees at least one line,
    // which lines.size() - 1 below relies on.
    flushParagraph();

    // The first line counts from ascent to descent and each further one adds a line height: 15 -
    // (-4) + 19 * 2 = 57 for three lines.
    float block = (_ascent - _descent) + _lineHeight * static_cast<float>(lines.size() - 1);
    float top = rect.y + rect.height;
    switch (alignment) {
        case TextAnchor::MiddleLeft:
        case TextAnchor::MiddleCenter:
        case TextAnchor::MiddleRight:
            // y grows upwards and top is the block's upper edge: a block of 57 in a rect from 0 to
            // 100 gives 78.5, leaving 21.5 above and below.
            top = rect.y + (rect.height + block) * 0.5f;
            break;
        case TextAnchor::LowerLeft:
        case TextAnchor::LowerCenter:
        case TextAnchor::LowerRight:
            top = rect.y + block;
            break;
        default:
            break;
    }
    // Both the first baseline and the step between lines are rounded, so each line sits on whole
    // pixels.
    float baseline = std::round(top - _ascent);
    out.height = block;
    for (const auto& line : lines) {
        float width = MeasureLine(line);
        out.width = std::max(out.width, width);
        float x = rect.x;
        switch (alignment) {
            case TextAnchor::UpperCenter:
            case TextAnchor::MiddleCenter:
            case TextAnchor::LowerCenter:
                x = rect.x + (rect.width - width) * 0.5f;
                break;
            case TextAnchor::UpperRight:
            case TextAnchor::MiddleRight:
            case TextAnchor::LowerRight:
                x = rect.x + rect.width - width;
                break;
            default:
                break;
        }
        LayoutLine(line, x, baseline, out);
        out.lines.push_back(EncodeUtf8(line));
        baseline -= std::round(_lineHeight);
    }
    return out;
}

// Binds the texture only when it creates or uploads it, so a caller cannot count on it being bound
// afterwards.
GLuint FontAtlas::texture() {
    if (!_texture) {
        glGenTextures(1, &_texture);
        glBindTexture(GL_TEXTURE_2D, _texture);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        _dirty = true;
    }
    if (_dirty) {
        glBindTexture(GL_TEXTURE_2D, _texture);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        // A grown atlas needs new storage, since glTexSubImage2D can only fill what already
        // exists. Either way the whole image is sent.
        if (_textureHeight != _atlasHeight) {
            glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, _atlasWidth, _atlasHeight, 0, GL_RED, GL_UNSIGNED_BYTE,
                         _atlas.data());
            _textureHeight = _atlasHeight;
        } else {
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, _atlasWidth, _atlasHeight, GL_RED, GL_UNSIGNED_BYTE,
                            _atlas.data());
        }
        _dirty = false;
    }
    return _texture;
}

}  // namespace mg
