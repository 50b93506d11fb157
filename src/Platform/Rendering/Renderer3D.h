#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "Platform/Core/Color.h"
#include "Platform/Core/Math.h"
#include "Platform/Physics/Bounds.h"
#include "Platform/Rendering/GLUtil.h"
#include "Platform/Rendering/RenderStats.h"
#include "Platform/Rendering/RendererShaders.h"
#include "Platform/Rendering/TextureCache.h"

namespace mg {

class Camera;
class Engine;
class GameObject;
class Mesh;

/// Draws the current engine's scenes as the camera sees them into the GL framebuffer that is
/// bound when Render is called: lit meshes, see-through meshes, particles, then the camera's
/// screen effects (brightness overlay, vignette, film grain). Knows nothing of windows; every
/// call needs the same GL context current. Leaves depth test, face culling and blending off and
/// the caller's framebuffer bound with the full viewport, ready for the interface on top.
class Renderer3D {
public:
    /// Where the view is from; a camera supplies one, tests may build their own.
    struct View {
        Vector3 position{0.f};
        Quaternion rotation{1.f, 0.f, 0.f, 0.f};
        /// Vertical, degrees.
        float fieldOfView = 60.f;
        float nearClip = 0.05f;
        float farClip = 100.f;
        /// Screen effects come from components on this object (the camera's); may be null.
        const GameObject* effects = nullptr;
    };

    Renderer3D();
    ~Renderer3D();
    Renderer3D(const Renderer3D&) = delete;
    Renderer3D& operator=(const Renderer3D&) = delete;

    /// Compiles the shaders in the current context. False (logged) when it cannot; Render then
    /// draws nothing.
    bool Initialize();
    bool initialized() const { return _ready; }

    /// The main camera's view at `width` x `height` pixels; clears to black without a camera.
    void Render(int width, int height);
    void Render(const Camera& camera, int width, int height);
    void Render(const View& view, int width, int height);

    /// Share of the output's width and height the scene is drawn at before the screen pass
    /// scales it to the output [Limits: (0, kMaxResolutionScale]; above 1 it is supersampled].
    /// Initialize picks 1, or 0.5 on a software GL, where every pixel costs, unless this was
    /// called first; the grain is always drawn at full size, which hides the softness. A value
    /// out of range is clamped, one not above 0 ignored.
    void SetResolutionScale(float scale);
    static constexpr float kMaxResolutionScale = 2.f;
    float resolutionScale() const { return _resolutionScale; }

    const RenderStats& stats() const { return _stats; }
    /// Frees every GL object (before the context goes away); Initialize makes them again.
    void Release();

private:
    struct GpuMesh {
        std::weak_ptr<const Mesh> source;
        GLuint vao = 0, vbo = 0, ibo = 0;
        int indexCount = 0;
        // Every face lies on its bounding box's side of the same normal (a box): a light behind
        // all the sides the camera sees cannot light any pixel of it.
        bool boxFaces = false;
        Bounds localBounds;
    };
    struct Program {
        GLuint id = 0;
        bool failed = false;
        // The frame whose shared values (camera, fog...) it holds.
        std::uint64_t frame = 0;
        std::unordered_map<std::string, GLint> uniforms;
        GLint operator[](const char* name);
    };
    struct LightData;
    struct DrawItem;
    struct Frame;
    // Which scene shader a pass draws with.
    enum ScenePass { kPlainPass = 0, kReflectivePass = 1, kProbePass = 2, kScenePasses = 3 };

    const GpuMesh* Upload(const std::shared_ptr<const Mesh>& mesh);
    GLuint TextureFor(const std::string& path);
    bool EnsureTarget(int width, int height);
    bool EnsureEffectsTarget(int width, int height);
    void Collect(Frame& frame);
    void Cull(Frame& frame);
    bool EnsureProbeTarget(int width, int height);
    // Draws the asked-for reflection probe when something reflective is in view; false otherwise.
    bool RenderReflection(const Frame& main, int sceneWidth, int sceneHeight);
    void DrawMeshes(Frame& frame, std::vector<DrawItem>& items, bool transparent);
    void DrawParticles(Frame& frame);
    void PostPass(Frame& frame, int sceneWidth, int sceneHeight, GLint target);
    void DrawPost(Program& program, GLuint source, Frame& frame);

    bool _ready = false;
    float _resolutionScale = 1.f;
    bool _scaleChosen = false;
    // Screen pass variants, by the effects in use.
    enum PostFeature { kGrain = 1, kVignette = 2, kOverlay = 4, kOverlayTextured = 8, kOverlayModeShift = 4 };
    Program* PostProgram(int features);

    Program* SceneProgram(int lightCount, int pass);

    Program _sceneVariants[kScenePasses][RendererShaders::kMaxLights + 1];
    Program _particles;
    std::map<int, Program> _postVariants;
    std::unordered_map<const Mesh*, GpuMesh> _meshes;
    TextureCache _textures;
    std::unordered_set<GLuint> _repeating;
    GLuint _fbo = 0, _colorTex = 0, _depthRb = 0;
    // Vignette and overlay land here at the scene's size when it is below the screen's.
    GLuint _effectsFbo = 0, _effectsTex = 0;
    int _effectsWidth = 0, _effectsHeight = 0;
    int _targetWidth = 0, _targetHeight = 0;
    // The reflection probe's picture and depth.
    GLuint _probeFbo = 0, _probeTex = 0, _probeDepth = 0;
    int _probeWidth = 0, _probeHeight = 0;
    // The game frame the probe's picture was drawn in.
    std::uint64_t _probeDrawnFrame = ~std::uint64_t{0};
    // What the engine holds this frame, before each pass culls it to its view.
    std::vector<LightData> _allLights;
    std::vector<DrawItem> _allItems;
    // The largest scene target side the GL allows.
    int _maxTarget = 1 << 14;
    GLuint _emptyVao = 0;
    GLuint _particleVao = 0, _particleVbo = 0, _particleIbo = 0;
    std::vector<float> _particleVertices;
    std::vector<std::uint32_t> _particleIndices;
    RenderStats _stats;
    std::uint64_t _frame = 0;
};

}  // namespace mg
