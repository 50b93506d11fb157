#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Platform/Core/Color.h"
#include "Platform/Rendering/FontAtlas.h"
#include "Platform/Rendering/GLUtil.h"
#include "Platform/Rendering/TextureCache.h"
#include "Platform/UI/RectTransform.h"

namespace mg {

class Image;
class Text;
class UISystem;
class VideoPlayer;
struct VideoFrame;

/// Draws the interface over the 3D view: every canvas's images, texts and videos in the order
/// UISystem lays them out, at the rectangles its pointer hit test uses, so what is drawn is what
/// a touch hits. Building the frame needs no GL (tests read it); drawing needs the context.
class UIRenderer {
public:
    /// Where a batch's texels come from.
    enum class Source { White, Sprite, Font, Video };
    struct Vertex {
        float x, y;  // screen pixels, origin bottom-left
        float u, v;
        float r, g, b, a;
        float coverage;  // 1: the texture's red channel is coverage (glyphs); 0: RGBA
    };
    /// A run of quads that share one texture.
    struct Batch {
        Source source = Source::White;
        std::string sprite;
        FontAtlas* font = nullptr;
        const VideoFrame* video = nullptr;
        const VideoPlayer* player = nullptr;
        std::size_t firstVertex = 0;
        std::size_t vertexCount = 0;
    };
    /// One frame of the interface: six vertices a quad, batches in drawing order.
    struct Frame {
        std::vector<Vertex> vertices;
        std::vector<Batch> batches;
        std::size_t quadCount() const { return vertices.size() / 6; }
    };

    UIRenderer();
    ~UIRenderer();
    UIRenderer(const UIRenderer&) = delete;
    UIRenderer& operator=(const UIRenderer&) = delete;

    /// Lays out the interface of the current engine for the UISystem's screen size.
    Frame Build(const UISystem& ui);
    /// Builds and draws over the current framebuffer of `width` × `height` pixels.
    void Draw(const UISystem& ui, int width, int height);
    /// Frees GL objects (before the context goes away).
    void ReleaseGL();

    /// The atlas a text of this font path (empty: DejaVu Sans), weight and pixel size uses.
    FontAtlas* Font(const std::string& font, bool bold, int pixelSize);
    TextureCache& textures() { return _textures; }

private:
    void AddQuad(Frame& frame, const Rect& r, float u0, float v0, float u1, float v1, const Color& c,
                 float coverage);
    Batch& BatchFor(Frame& frame, Source source, const std::string& sprite, FontAtlas* font,
                    const VideoFrame* video, const VideoPlayer* player);
    void AddImage(Frame& frame, const Image& image, const Rect& rect, float alpha);
    void AddText(Frame& frame, const Text& text, const Rect& rect, float alpha, float scale);
    void AddVideo(Frame& frame, const VideoPlayer& player, const VideoFrame& video, const Rect& rect,
                  float alpha);
    std::filesystem::path ResolveFont(const std::string& font, bool bold);
    bool InitGL();

    TextureCache _textures;
    std::map<std::pair<std::string, int>, std::unique_ptr<FontAtlas>> _fonts;
    std::map<std::string, std::filesystem::path> _fontPaths;
    std::map<std::string, std::pair<int, int>> _spriteSizes;
    std::map<const VideoPlayer*, unsigned long long> _uploadedVideo;
    GLuint _program = 0;
    GLuint _vao = 0;
    GLuint _vbo = 0;
    GLint _screenUniform = -1;
    bool _glFailed = false;
};

}  // namespace mg
