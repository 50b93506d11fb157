/*
 * Draws the interface as one list of textured triangles. Build walks the canvas graphics in
 * drawing order, slots videos in among them, and has the Add methods append quads to a Frame,
 * whose batches are runs of quads that share a texture source. Draw uploads all the vertices at
 * once, then binds a texture and issues a draw call for each batch. Batches hold plain pointers to
 * fonts, players and video frames, so a Frame is meant to be drawn right after it is built.
 * Textures, fonts, sprite sizes and font paths are kept between frames.
 */
#include "Platform/Rendering/UIRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "Platform/Core/Engine.h"
#include "Platform/Core/Log.h"
#include "Platform/UI/Canvas.h"
#include "Platform/UI/CanvasGroup.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/Text.h"
#include "Platform/UI/UISystem.h"
#include "Platform/Video/FFmpegVideoSystem.h"
#include "Platform/Video/VideoPlayer.h"

namespace mg {
namespace {

// Positions arrive in pixels with the origin at the bottom left: on an 800 by 600 screen (400,
// 300) becomes the clip-space centre (0, 0).
const char* kVertexShader = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aCoverage;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
out float vCoverage;
void main() {
    gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
    vUv = aUv;
    vColor = aColor;
    vCoverage = aCoverage;
}
)";

// Coverage switches between two kinds of texture within one program. At 0 the texel is a colour to
// tint; at 1 its red channel is the alpha of a white shape, as glyph atlases need.
const char* kFragmentShader = R"(
in vec2 vUv;
in vec4 vColor;
in float vCoverage;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
    vec4 t = texture(uTexture, vUv);
    fragColor = mix(t, vec4(1.0, 1.0, 1.0, t.r), vCoverage) * vColor;
}
)";

// Finds the outermost canvas above an object, or null. Each search resumes from the parent of the
// canvas just found, since starting at that canvas could find it again.
Canvas* RootCanvas(const GameObject& g) {
    Canvas* canvas = g.GetComponentInParent<Canvas>();
    for (Canvas* c = canvas; c;) {
        canvas = c;
        Transform* p = c->transform().parent();
        c = p ? p->gameObject().GetComponentInParent<Canvas>() : nullptr;
    }
    return canvas;
}

// Position in a depth-first walk from the root: what UISystem's drawing order follows.
std::vector<int> TreeKey(const GameObject& g) {
    // Sibling indices from the top down: the third child of the first child gives {0, 2}. Compared
    // as vectors, a parent {0} sorts before its child {0, 2}, and that before {1}. The parentless
    // root adds no index, so keys only compare within one tree.
    std::vector<int> key;
    for (const Transform* t = &g.transform(); t && t->parent(); t = t->parent()) {
        const auto& siblings = t->parent()->children();
        key.push_back(static_cast<int>(std::find(siblings.begin(), siblings.end(), t) - siblings.begin()));
    }
    std::reverse(key.begin(), key.end());
    return key;
}

// Multiplies the enabled groups on the object and all its ancestors: two nested groups at 0.5 give
// 0.25.
float GroupAlpha(const GameObject& g) {
    float a = 1.f;
    for (const Transform* t = &g.transform(); t; t = t->parent())
        for (auto* group : t->gameObject().GetComponents<CanvasGroup>())
            if (group->enabled()) a *= group->alpha;
    return a;
}

// Largest centred rectangle of the given width-to-height ratio inside r. For 200 by 100 and aspect
// 1, full width would need a height of 200, so the height is held to 100 and the width becomes
// 100, starting 50 further right. Empty input comes back unchanged.
Rect Fit(const Rect& r, float aspect) {
    if (aspect <= 0.f || r.width <= 0.f || r.height <= 0.f) return r;
    float w = r.width, h = r.width / aspect;
    if (h > r.height) {
        h = r.height;
        w = h * aspect;
    }
    return Rect{r.x + (r.width - w) * 0.5f, r.y + (r.height - h) * 0.5f, w, h};
}

}  // namespace

UIRenderer::UIRenderer() = default;
UIRenderer::~UIRenderer() {
    ReleaseGL();
}

// Needs the context that made these objects to be current. The sprite sizes and font paths
// survive, as they hold nothing from GL.
void UIRenderer::ReleaseGL() {
    _textures.Clear();
    _fonts.clear();
    _uploadedVideo.clear();
    if (_vbo) glDeleteBuffers(1, &_vbo);
    if (_vao) glDeleteVertexArrays(1, &_vao);
    if (_program) glDeleteProgram(_program);
    // A zero _program is what makes InitGL build everything again on the next Draw.
    _vbo = _vao = _program = 0;
}

std::filesystem::path UIRenderer::ResolveFont(const std::string& font, bool bold) {
    // The outcome is stored per name and weight, fallback or empty path included, so the disk is
    // checked and the warning logged once, not on every frame.
    std::string key = font + (bold ? "|b" : "|r");
    if (auto it = _fontPaths.find(key); it != _fontPaths.end()) return it->second;
    std::filesystem::path path;
    if (!font.empty()) {
        std::filesystem::path asked = TextureCache::Resolve(font);
        std::error_code ec;
        if (std::filesystem::is_regular_file(asked, ec))
            path = asked;
        else
            Log::Warning("Text font '" + font + "' is not a font file; using DejaVu Sans");
    }
    if (path.empty()) path = FontAtlas::DefaultFontPath(bold);
    if (path.empty()) Log::Error("No font: install fonts-dejavu-core or set MAULGRIM_FONT");
    return _fontPaths[key] = path;
}

FontAtlas* UIRenderer::Font(const std::string& font, bool bold, int pixelSize) {
    std::filesystem::path path = ResolveFont(font, bold);
    if (path.empty()) return nullptr;
    // Keyed by the resolved file rather than the requested name, so different names that end at
    // the same file share an atlas. Each pixel size has its own.
    auto key = std::pair{path.string(), pixelSize};
    auto it = _fonts.find(key);
    if (it != _fonts.end()) return it->second.get();
    std::string error;
    auto atlas = FontAtlas::Open(path, pixelSize, &error);
    if (!atlas) Log::Error("Font: " + error);
    return (_fonts[key] = std::move(atlas)).get();  // a failure is remembered as null
}

UIRenderer::Batch& UIRenderer::BatchFor(Frame& frame, Source source, const std::string& sprite,
                                        FontAtlas* font, const VideoFrame* video, const VideoPlayer* player) {
    // Only the last batch may grow. Joining an earlier one would save a draw call but move the
    // quad beneath whatever was added in between.
    if (!frame.batches.empty()) {
        Batch& b = frame.batches.back();
        bool same = b.source == source && b.font == font && b.player == player &&
                    (source != Source::Sprite || b.sprite == sprite);
        if (same) return b;
    }
    Batch b;
    b.source = source;
    b.sprite = sprite;
    b.font = font;
    b.video = video;
    b.player = player;
    b.firstVertex = frame.vertices.size();
    frame.batches.push_back(std::move(b));
    return frame.batches.back();
}

void UIRenderer::AddQuad(Frame& frame, const Rect& r, float u0, float v0, float u1, float v1, const Color& c,
                         float coverage) {
    // Texture rows run top first, so the top edge takes v0.
    float x0 = r.x, y0 = r.y, x1 = r.x + r.width, y1 = r.y + r.height;
    Vertex bl{x0, y0, u0, v1, c.r, c.g, c.b, c.a, coverage};
    Vertex br{x1, y0, u1, v1, c.r, c.g, c.b, c.a, coverage};
    Vertex tl{x0, y1, u0, v0, c.r, c.g, c.b, c.a, coverage};
    Vertex tr{x1, y1, u1, v0, c.r, c.g, c.b, c.a, coverage};
    // Two triangles, bl-br-tr and bl-tr-tl. They count toward the last batch, so BatchFor must
    // have been called first; with no batch, back() would be undefined.
    frame.vertices.insert(frame.vertices.end(), {bl, br, tr, bl, tr, tl});
    frame.batches.back().vertexCount += 6;
}

void UIRenderer::AddImage(Frame& frame, const Image& image, const Rect& rect, float alpha) {
    Color c = image.color;
    c.a *= alpha;
    if (c.a <= 0.f || rect.width <= 0.f || rect.height <= 0.f) return;  // invisible hit areas cost nothing
    // The fill is a share from 0 to 1, and an empty bar adds no quad at all.
    float fill = Math::Clamp01(image.fillAmount);
    if (fill <= 0.f) return;
    Rect r = rect;
    if (image.preserveAspect && !image.sprite.empty()) {
        // Sizes come from the file header once per sprite. An unreadable file is remembered as 0
        // by 0, which skips the fitting and is not tried again.
        auto it = _spriteSizes.find(image.sprite);
        if (it == _spriteSizes.end()) {
            auto size = TextureCache::PictureSize(TextureCache::Resolve(image.sprite));
            it = _spriteSizes.emplace(image.sprite, size.value_or(std::pair{0, 0})).first;
        }
        if (it->second.second > 0) r = Fit(r, float(it->second.first) / float(it->second.second));
    }
    r.width *= fill;  // bars and timers fill from the left
    BatchFor(frame, image.sprite.empty() ? Source::White : Source::Sprite, image.sprite, nullptr, nullptr,
             nullptr);
    // The texture is cut at the same share as the rectangle, so it is cropped, not squeezed: at
    // fill 0.25 a 200 pixel bar is 50 wide and shows the left quarter of its picture.
    AddQuad(frame, r, 0.f, 0.f, fill, 1.f, c, 0.f);
}

void UIRenderer::AddText(Frame& frame, const Text& text, const Rect& rect, float alpha, float scale) {
    Color c = text.color;
    c.a *= alpha;
    if (text.text.empty() || c.a <= 0.f) return;
    // Glyphs are made at their final pixel size so text stays sharp: size 24 at scale 1.5 asks for
    // a 36 pixel atlas. The clamp keeps a tiny or huge scale from requesting an unusable one.
    int px = std::clamp(static_cast<int>(std::lround(float(text.fontSize) * scale)), 1, 1024);
    FontAtlas* font = Font(text.font, text.bold, px);
    if (!font) return;
    FontAtlas::Layout layout = font->LayoutText(text.text, rect, text.alignment);
    if (layout.quads.empty()) return;
    BatchFor(frame, Source::Font, {}, font, nullptr, nullptr);
    for (const auto& q : layout.quads)
        AddQuad(frame, Rect{q.x0, q.y0, q.x1 - q.x0, q.y1 - q.y0}, q.u0, q.v0, q.u1, q.v1, c, 1.f);
}

void UIRenderer::AddVideo(Frame& frame, const VideoPlayer& player, const VideoFrame& video, const Rect& rect,
                          float alpha) {
    if (video.width <= 0 || video.height <= 0 || alpha <= 0.f) return;
    Rect r = Fit(rect, float(video.width) / float(video.height));  // letterboxed, never stretched
    BatchFor(frame, Source::Video, {}, nullptr, &video, &player);
    AddQuad(frame, r, 0.f, 0.f, 1.f, 1.f, Color{1.f, 1.f, 1.f, alpha}, 0.f);
}

// Gathers videos first, then merges them into the graphics' drawing order. Without a current
// engine the frame stays empty and Draw stops there.
UIRenderer::Frame UIRenderer::Build(const UISystem& ui) {
    Frame frame;
    Engine* engine = Engine::Current();
    if (!engine) return frame;
    Vector2 screen = ui.screenSize();
    auto items = ui.CollectDrawList();

    // Videos are not graphics; each is slotted in among its canvas's graphics by tree order.
    struct PendingVideo {
        const VideoPlayer* player;
        const VideoFrame* frame;
        Rect rect;
        float alpha;
        Canvas* root;
        std::vector<int> key;
        bool placed = false;
    };
    std::vector<PendingVideo> videos;
    // With no video system, or one of another kind, the cast gives null and only graphics are
    // drawn.
    if (auto* system = dynamic_cast<FFmpegVideoSystem*>(VideoSystem::Current())) {
        for (VideoPlayer* p : engine->FindAll<VideoPlayer>()) {
            const VideoFrame* f = system->FrameOf(*p);
            if (!f) continue;
            Canvas* root = RootCanvas(p->gameObject());
            Rect r = root ? ui.ScreenRect(p->gameObject()) : Rect{0.f, 0.f, screen.x, screen.y};
            videos.push_back({p, f, r, GroupAlpha(p->gameObject()), root, TreeKey(p->gameObject())});
        }
    }
    auto emitVideo = [&](PendingVideo& v) {
        v.placed = true;
        AddVideo(frame, *v.player, *v.frame, v.rect, v.alpha);
    };
    // A video outside every canvas fills the screen behind the interface.
    for (auto& v : videos)
        if (!v.root) emitVideo(v);

    std::map<const Canvas*, float> scales;
    Canvas* previousRoot = nullptr;
    for (const auto& item : items) {
        Canvas* root = RootCanvas(item.graphic->gameObject());
        if (!videos.empty()) {
            // On leaving a canvas, its remaining videos come after all its graphics in the tree,
            // so they go on top of them but still below the next canvas.
            if (root != previousRoot)
                for (auto& v : videos)
                    if (!v.placed && v.root == previousRoot && previousRoot) emitVideo(v);
            std::vector<int> key;
            bool keyMade = false;
            for (auto& v : videos) {
                if (v.placed || v.root != root) continue;
                // The key is built at most once per graphic, and only if a video of this canvas is
                // still waiting.
                if (!keyMade) key = TreeKey(item.graphic->gameObject()), keyMade = true;
                // A video goes in just before the first graphic that follows it in the tree: with
                // key {0, 1} it is drawn after {0, 0} and before {0, 2}. Equal keys do not count
                // as less, so a video lands above a graphic on its own object.
                if (v.key < key) emitVideo(v);
            }
        }
        previousRoot = root;
        if (auto* image = dynamic_cast<const Image*>(item.graphic)) {
            AddImage(frame, *image, item.screenRect, item.alpha);
        } else if (auto* text = dynamic_cast<const Text*>(item.graphic)) {
            // The scale is worked out once per root canvas and frame; text under no canvas keeps
            // 1.
            auto [it, added] = scales.try_emplace(root, 1.f);
            if (added && root) it->second = root->ScaleFactor(screen);
            AddText(frame, *text, item.screenRect, item.alpha, it->second);
        }
    }
    // Catches videos behind the last graphic of the last canvas, and those on canvases that drew
    // no graphics.
    for (auto& v : videos)
        if (!v.placed) emitVideo(v);
    return frame;
}

bool UIRenderer::InitGL() {
    if (_program) return true;
    // A failed compile is remembered, so a broken shader is reported once instead of being
    // compiled again every frame.
    if (_glFailed) return false;
    _program = GLUtil::CompileProgram("interface", kVertexShader, kFragmentShader);
    if (!_program) {
        _glFailed = true;
        return false;
    }
    _screenUniform = glGetUniformLocation(_program, "uScreen");
    glUseProgram(_program);
    // Unit 0 is the one Draw makes active before binding textures.
    glUniform1i(glGetUniformLocation(_program, "uTexture"), 0);
    glGenVertexArrays(1, &_vao);
    glGenBuffers(1, &_vbo);
    glBindVertexArray(_vao);
    // Must be bound before the attribute pointers are set: each pointer records the buffer bound
    // at that moment in the vertex array. The attribute numbers match the locations in the vertex
    // shader, and the offsets follow Vertex.
    glBindBuffer(GL_ARRAY_BUFFER, _vbo);
    auto stride = static_cast<GLsizei>(sizeof(Vertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, u)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, r)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(Vertex, coverage)));
    glBindVertexArray(0);
    return !GLUtil::CheckError("interface set-up");
}

void UIRenderer::Draw(const UISystem& ui, int width, int height) {
    if (width <= 0 || height <= 0 || !InitGL()) return;
    Frame frame = Build(ui);
    if (frame.vertices.empty()) return;

    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_BLEND);
    // Alpha has its own factors so the target's alpha builds up as coverage: a half-transparent
    // quad over an opaque pixel gives 0.5 + 1 * 0.5 = 1, where the colour factors would leave
    // 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    glUseProgram(_program);
    glUniform2f(_screenUniform, float(width), float(height));
    glBindVertexArray(_vao);
    glBindBuffer(GL_ARRAY_BUFFER, _vbo);
    // One upload for the whole frame; the batches index into it by firstVertex.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(frame.vertices.size() * sizeof(Vertex)),
                 frame.vertices.data(), GL_STREAM_DRAW);
    glActiveTexture(GL_TEXTURE0);
    for (const Batch& b : frame.batches) {
        if (!b.vertexCount) continue;
        GLuint texture = 0;
        switch (b.source) {
            case Source::White:
                texture = _textures.White().id;
                break;
            case Source::Sprite:
                texture = _textures.Get(b.sprite).id;
                break;
            case Source::Font:
                texture = b.font->texture();
                break;
            case Source::Video: {
                // The player's address makes the key, so each player has its own texture in the
                // cache.
                std::string key = "video:" + std::to_string(reinterpret_cast<std::uintptr_t>(b.player));
                auto& uploaded = _uploadedVideo[b.player];
                const Texture* t = _textures.Find(key);
                // Pixels are sent only when the frame's serial has changed, so a paused video
                // costs no upload. The null test covers a first use, when the stored serial is
                // still its default value.
                if (!t || uploaded != b.video->serial) {
                    t = &_textures.Update(key, b.video->width, b.video->height, b.video->rgba.data());
                    uploaded = b.video->serial;
                }
                texture = t->id;
                break;
            }
        }
        // Binding comes after the switch because fetching a texture may upload it and leave a
        // different one bound.
        glBindTexture(GL_TEXTURE_2D, texture);
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(b.firstVertex), static_cast<GLsizei>(b.vertexCount));
    }
    glBindVertexArray(0);
    // Depth writes go back on because glClear also obeys the mask, and a later depth clear would
    // otherwise do nothing.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    GLUtil::CheckError("interface drawing");
}

}  // namespace mg
