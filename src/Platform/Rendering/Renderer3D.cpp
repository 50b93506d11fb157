/*
 * Draws the 3D scene into an offscreen target and then copies it, with screen effects, to the
 * framebuffer the caller had bound. A frame runs in a fixed order: Collect gathers lights and
 * meshes, Cull keeps what the view can see, RenderReflection may draw the probe's picture, then
 * come solid meshes, transparent meshes, particles and PostPass. The collected lists are shared by
 * the main and probe passes, while a Frame holds what belongs to one pass. Meshes, textures and
 * shader variants are cached across frames until Release, and Initialize must succeed before a
 * view is drawn.
 */
#include "Platform/Rendering/Renderer3D.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Platform/Core/Engine.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Time.h"
#include "Platform/Core/Transform.h"
#include "Platform/Rendering/BrightnessOverlay.h"
#include "Platform/Rendering/Camera.h"
#include "Platform/Rendering/FilmGrain.h"
#include "Platform/Rendering/Frustum.h"
#include "Platform/Rendering/Light.h"
#include "Platform/Rendering/Material.h"
#include "Platform/Rendering/Mesh.h"
#include "Platform/Rendering/MeshFilter.h"
#include "Platform/Rendering/MeshRenderer.h"
#include "Platform/Rendering/ParticleSystem.h"
#include "Platform/Rendering/ReflectionProbe.h"
#include "Platform/Rendering/RenderSettings.h"
#include "Platform/Rendering/RendererShaders.h"
#include "Platform/Rendering/ShaderGlobals.h"
#include "Platform/Rendering/Vignette.h"

namespace mg {

// One light as the shaders take it: colour and intensity are already multiplied into radiance, and
// the spot cone is stored as cosines so it can be compared with a dot product.
struct Renderer3D::LightData {
    Vector3 position{0.f};
    Vector3 direction{0.f};
    Vector3 radiance{0.f};
    float range = 1.f;
    // A point light's cone takes in every direction (the shader sees a zero spot direction).
    float cosInner = -1.f;
    // Below any real cosine, so no direction falls outside the cone, and still apart from
    // cosInner.
    float cosOuter = -2.f;
};

// One mesh to draw, with the renderer's fields and its material's overrides already resolved.
// Collect makes it once; Cull copies it into a pass and fills in the distance.
struct Renderer3D::DrawItem {
    Matrix4 model{1.f};
    Bounds bounds;
    // Points into _meshes, so it is good only while that entry stays in the cache.
    const GpuMesh* mesh = nullptr;
    float distance = 0.f;
    Color color;
    Vector3 emission{0.f};
    Vector4 rim{0.f};
    float specular = 0.f;
    float reflectivity = 0.f;
    GLuint texture = 0;
    Vector2 uvScale{1.f};
    bool doubleSided = false;
    bool mirrored = false;
    bool transparent = false;
    int triangles = 0;
};

// The working state of one pass. The main view and the probe each fill their own, so the probe's
// camera, light limit and item lists never disturb the main ones.
struct Renderer3D::Frame {
    View view;
    int width = 0, height = 0;
    Matrix4 viewProjection{1.f};
    Frustum frustum{Matrix4(1.f)};
    // Things are kept when inside this one; lights by the whole view's, so each thing drawn
    // chooses its lamps as it would in the whole picture.
    Frustum drawFrustum{Matrix4(1.f)};
    Vector3 ambient{0.f};
    Vector4 fog{0.f};
    float exposure = 1.f;
    double time = 0.0;
    // Which shaders draw it; the probe's own pass leaves out what its small picture cannot show.
    int pass = 0;
    // Upper bound on lights per mesh in this pass; DrawMeshes also caps it at the shaders' own
    // maximum.
    int maxLights = RendererShaders::kMaxLights;
    // Things whose radius is below this share of their distance are skipped (0: none are).
    float smallestSize = 0.f;
    // The reflection probe's picture for reflective surfaces; 0 when none was drawn.
    GLuint probeTexture = 0;
    Vector2 sceneSize{1.f};
    std::vector<LightData> lights;
    std::vector<DrawItem> opaque, transparent;
    // The screen effects in use on the camera.
    FilmGrain* grain = nullptr;
    Vignette* vignette = nullptr;
    BrightnessOverlay* overlay = nullptr;
};

namespace {

// The same curve as the shaders' ToScreen, for the clear colour.
float ToScreen(float c, float exposure) {
    // A fog value of 0.006 at exposure 1 becomes about 0.0019 on the curve and about 0.058 after
    // the 1/2.2 power. The background has to go through this because a clear colour bypasses the
    // shaders.
    c *= exposure;
    c = std::clamp((c * (2.51f * c + 0.03f)) / (c * (2.43f * c + 0.59f) + 0.14f), 0.f, 1.f);
    return std::pow(c, 1.f / 2.2f);
}

// Gives an axis-aligned box around the transformed one. Each local axis adds the absolute value of
// its matrix column times its extent: a cube of half-size 1 turned 45 degrees about Y gets 0.707 +
// 0.707 = 1.414 along X and Z.
Bounds WorldBounds(const Bounds& local, const Matrix4& m) {
    Vector3 center = Vector3(m * Vector4(local.center, 1.f));
    Vector3 e = local.extents;
    Vector3 extents{0.f};
    for (int axis = 0; axis < 3; ++axis)
        extents += glm::abs(Vector3(m[axis])) * e[axis];
    return {center, extents};
}

// Zero when the point is inside the box. For a box of half-size 1 at the origin, the point (3,0,0)
// is 2 away.
float DistanceToBox(const Vector3& p, const Bounds& box) {
    Vector3 d = glm::max(glm::abs(p - box.center) - box.extents, Vector3(0.f));
    return glm::length(d);
}

// True when each vertex has an axis-aligned normal and lies on the box face that normal points out
// of. Upload stores the answer, and DrawMeshes then leaves out lights by box side; a curved mesh
// fails here and keeps its lights.
bool OnItsBoxFaces(const Mesh& mesh) {
    const Bounds& box = mesh.localBounds();
    for (int i = 0; i < mesh.vertexCount(); ++i) {
        const Vector3& n = mesh.normals()[i];
        const Vector3 d = mesh.positions()[i] - box.center;
        int axis = -1;
        for (int k = 0; k < 3; ++k)
            if (std::abs(std::abs(n[k]) - 1.f) < 1e-4f) axis = k;
        if (axis < 0) return false;
        // The floor on the extent keeps the tolerance above zero for a flat mesh, whose extent
        // along its normal is 0.
        float tolerance = 1e-4f * std::max(box.extents[axis], 1e-3f);
        if (std::abs(d[axis] * (n[axis] > 0.f ? 1.f : -1.f) - box.extents[axis]) > tolerance) return false;
    }
    return mesh.vertexCount() > 0;
}

// Whether a point can light a side of the box that the eye sees (both in the box's own space).
bool LightsASeenSide(const Vector3& light, const Vector3& eye, const Bounds& box) {
    // Light and eye must both lie beyond the same face. For a wall reaching 0.1 either way along
    // X, a lamp at x = 3 and an eye at x = -2 are beyond opposite faces; if no other axis has them
    // beyond a common face, the result is false.
    Vector3 l = light - box.center, e = eye - box.center;
    for (int k = 0; k < 3; ++k)
        if ((l[k] > box.extents[k] && e[k] > box.extents[k]) ||
            (-l[k] > box.extents[k] && -e[k] > box.extents[k]))
            return true;
    return false;
}

bool Contains(const std::string& text, const char* word) {
    return text.find(word) != std::string::npos;
}

Vector3 Rgb(const Color& c) {
    return {c.r, c.g, c.b};
}

}  // namespace

// Looks a uniform up once per program and remembers the location. A name the shader does not use
// is remembered as -1, which the glUniform calls ignore, so callers may set uniforms that a
// variant lacks.
GLint Renderer3D::Program::operator[](const char* name) {
    auto it = uniforms.find(name);
    if (it != uniforms.end()) return it->second;
    GLint location = glGetUniformLocation(id, name);
    uniforms.emplace(name, location);
    return location;
}

Renderer3D::Renderer3D() = default;

// Deletes GL objects, so the context that made them must still be current.
Renderer3D::~Renderer3D() {
    Release();
}

// Does nothing when already initialised. A failure leaves _ready false, and Render then returns
// without drawing a view.
bool Renderer3D::Initialize() {
    if (_ready) return true;
    // Only the plain screen pass is made now, to learn whether shaders work at all; the rest on
    // first use, since each costs a compile the first frame may never need.
    if (!PostProgram(0)) {
        Log::Error("Renderer3D: shaders unavailable, the 3D view stays black");
        Release();
        return false;
    }
    // Core GL refuses to draw without a bound vertex array, even when the vertices have no
    // attributes; the screen pass binds this one.
    glGenVertexArrays(1, &_emptyVao);
    glGenVertexArrays(1, &_particleVao);
    glGenBuffers(1, &_particleVbo);
    glGenBuffers(1, &_particleIbo);
    // The vertex array remembers the index buffer bound while it is bound, and the attribute calls
    // below capture the current GL_ARRAY_BUFFER. Both buffers therefore have to be bound before
    // the attributes are described.
    glBindVertexArray(_particleVao);
    glBindBuffer(GL_ARRAY_BUFFER, _particleVbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _particleIbo);
    // Ten floats per vertex: position (3), corner x and y with size (3), colour (4), so the
    // attributes start at floats 0, 3 and 6. DrawParticles must write the same layout.
    const GLsizei stride = 10 * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
    glBindVertexArray(0);
    GLint maxTexture = 0, maxRenderbuffer = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTexture);
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &maxRenderbuffer);
    // The scene target pairs a colour texture with a depth renderbuffer, so the smaller limit
    // applies to both.
    _maxTarget = std::min(maxTexture, maxRenderbuffer);
    // A software renderer starts at half size, a quarter of the pixels, unless SetResolutionScale
    // was called first.
    if (!_scaleChosen) {
        const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
        std::string name = renderer ? renderer : "";
        bool software =
            Contains(name, "llvmpipe") || Contains(name, "softpipe") || Contains(name, "Software");
        _resolutionScale = software ? 0.5f : 1.f;
    }
    _ready = !GLUtil::CheckError("Renderer3D::Initialize");
    return _ready;
}

// Deletes the GL objects and returns to the state before Initialize, which can then be called
// again. Ids are zeroed as they go, so a second call finds nothing to delete. The chosen
// resolution scale is kept.
void Renderer3D::Release() {
    for (auto& [key, m] : _meshes) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
    }
    _meshes.clear();
    _textures.Clear();
    // GL may hand a deleted texture id out again. An old id left here would make TextureFor skip
    // the wrap mode of a new texture.
    _repeating.clear();
    for (auto& variants : _sceneVariants)
        for (Program& p : variants) {
            if (p.id) glDeleteProgram(p.id);
            // Also clears the failed mark and the cached uniform locations, so the variant
            // compiles afresh on its next use.
            p = Program{};
        }
    if (_particles.id) glDeleteProgram(_particles.id);
    _particles = Program{};
    for (auto& [features, p] : _postVariants)
        if (p.id) glDeleteProgram(p.id);
    _postVariants.clear();
    if (_fbo) glDeleteFramebuffers(1, &_fbo);
    if (_colorTex) glDeleteTextures(1, &_colorTex);
    if (_depthRb) glDeleteRenderbuffers(1, &_depthRb);
    _fbo = _colorTex = _depthRb = 0;
    if (_probeFbo) glDeleteFramebuffers(1, &_probeFbo);
    if (_probeTex) glDeleteTextures(1, &_probeTex);
    if (_probeDepth) glDeleteRenderbuffers(1, &_probeDepth);
    _probeFbo = _probeTex = _probeDepth = 0;
    // The zero width also stops RenderReflection from reusing a picture that no longer exists.
    _probeWidth = _probeHeight = 0;
    if (_effectsFbo) glDeleteFramebuffers(1, &_effectsFbo);
    if (_effectsTex) glDeleteTextures(1, &_effectsTex);
    _effectsFbo = _effectsTex = 0;
    _effectsWidth = _effectsHeight = 0;
    _targetWidth = _targetHeight = 0;
    for (GLuint* vao : {&_emptyVao, &_particleVao})
        if (*vao) glDeleteVertexArrays(1, vao), *vao = 0;
    for (GLuint* buffer : {&_particleVbo, &_particleIbo})
        if (*buffer) glDeleteBuffers(1, buffer), *buffer = 0;
    _ready = false;
}

// Accepts a positive factor on the window size, capped at kMaxResolutionScale. Marking it as
// chosen keeps a later Initialize from replacing it with its own default.
void Renderer3D::SetResolutionScale(float scale) {
    if (!(scale > 0.f)) return;  // zero, negative or NaN: keep the current choice
    _resolutionScale = std::min(scale, kMaxResolutionScale);
    _scaleChosen = true;
}

// Returns the GPU copy of a mesh, making it on first use. The cache is keyed by address and does
// not keep the mesh alive, so a hit counts only when the stored weak reference still leads to the
// same mesh.
const Renderer3D::GpuMesh* Renderer3D::Upload(const std::shared_ptr<const Mesh>& mesh) {
    auto it = _meshes.find(mesh.get());
    if (it != _meshes.end()) {
        // Same address, different mesh: the old one died and its memory was reused.
        if (it->second.source.lock() == mesh) return &it->second;
        glDeleteVertexArrays(1, &it->second.vao);
        glDeleteBuffers(1, &it->second.vbo);
        glDeleteBuffers(1, &it->second.ibo);
        _meshes.erase(it);
    }
    // Now and then forget meshes nobody holds any more.
    if (_meshes.size() > 64 && (_frame % 600) == 0) {
        for (auto i = _meshes.begin(); i != _meshes.end();) {
            if (i->second.source.expired()) {
                glDeleteVertexArrays(1, &i->second.vao);
                glDeleteBuffers(1, &i->second.vbo);
                glDeleteBuffers(1, &i->second.ibo);
                // erase returns the next entry; advancing the erased iterator would be invalid.
                i = _meshes.erase(i);
            } else {
                ++i;
            }
        }
    }
    // Interleaves position, normal and uv into 8 floats per vertex, so the normals and uvs must be
    // as many as the positions.
    std::vector<float> vertices;
    vertices.reserve(mesh->positions().size() * 8);
    for (int i = 0; i < mesh->vertexCount(); ++i) {
        const Vector3& p = mesh->positions()[i];
        const Vector3& n = mesh->normals()[i];
        const Vector2& t = mesh->uvs()[i];
        vertices.insert(vertices.end(), {p.x, p.y, p.z, n.x, n.y, n.z, t.x, t.y});
    }
    GpuMesh g;
    // A weak link: the cache can tell when the mesh dies without prolonging its life.
    g.source = mesh;
    g.boxFaces = OnItsBoxFaces(*mesh);
    g.localBounds = mesh->localBounds();
    g.indexCount = static_cast<int>(mesh->indices().size());
    glGenVertexArrays(1, &g.vao);
    glGenBuffers(1, &g.vbo);
    glGenBuffers(1, &g.ibo);
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)), vertices.data(),
                 GL_STATIC_DRAW);
    // Bound while g.vao is bound, so the vertex array records it and a draw needs to bind only the
    // vertex array.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(mesh->indices().size() * sizeof(std::uint32_t)),
                 mesh->indices().data(), GL_STATIC_DRAW);
    const GLsizei stride = 8 * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
    // Unbinding keeps a later index buffer binding from being recorded in this mesh's vertex
    // array.
    glBindVertexArray(0);
    return &(_meshes[mesh.get()] = g);
}

// An empty path gives the white texture, so an untextured surface is drawn with the same shader as
// a textured one.
GLuint Renderer3D::TextureFor(const std::string& path) {
    if (path.empty()) return _textures.White().id;
    GLuint id = _textures.Get(path).id;
    // Surface textures tile; the shared cache clamps for the interface's sake.
    if (_repeating.insert(id).second) {
        glBindTexture(GL_TEXTURE_2D, id);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    }
    return id;
}

// Makes the offscreen scene target or resizes it, and returns at once when the size is unchanged.
// It may leave its own framebuffer bound, so callers bind the one they want afterwards.
bool Renderer3D::EnsureTarget(int width, int height) {
    if (_fbo && width == _targetWidth && height == _targetHeight) return true;
    if (!_fbo) {
        glGenFramebuffers(1, &_fbo);
        glGenTextures(1, &_colorTex);
        glGenRenderbuffers(1, &_depthRb);
    }
    glBindTexture(GL_TEXTURE_2D, _colorTex);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // The texture has a single level. GL's default minifying filter expects mipmaps and would
    // leave it unusable for sampling.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindRenderbuffer(GL_RENDERBUFFER, _depthRb);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, _fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, _colorTex, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, _depthRb);
    GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        Log::Error("Renderer3D: the scene framebuffer is incomplete (" + std::to_string(status) + ")");
        // Forgetting the size makes the next call try again instead of taking the early return.
        _targetWidth = _targetHeight = 0;
        return false;
    }
    _targetWidth = width;
    _targetHeight = height;
    return true;
}

void Renderer3D::Render(int width, int height) {
    if (Camera* camera = Camera::main()) {
        Render(*camera, width, height);
        return;
    }
    // Cleared here as well, so a frame without a camera does not report the previous frame's
    // counts.
    _stats = {};
    // No camera (menus, loading): a black backdrop for the interface.
    glViewport(0, 0, width, height);
    glClearColor(0.f, 0.f, 0.f, 1.f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

// Copies the camera's pose and lens into a View and names its game object as the place where
// PostPass looks for screen effects.
void Renderer3D::Render(const Camera& camera, int width, int height) {
    View view;
    view.position = camera.transform().position();
    view.rotation = camera.transform().rotation();
    view.fieldOfView = camera.fieldOfView;
    view.nearClip = camera.nearClipPlane;
    view.farClip = camera.farClipPlane;
    view.effects = &camera.gameObject();
    Render(view, width, height);
}

// Draws one view to the framebuffer bound on entry. Without a successful Initialize, or with an
// empty window, it only resets the counts and draws nothing.
void Renderer3D::Render(const View& view, int width, int height) {
    _stats = {};
    // Programs compare this number with their own to know whether their per-frame uniforms are
    // already set.
    ++_frame;
    if (!_ready || width <= 0 || height <= 0) return;
    // Remembered because the passes below bind their own framebuffers; PostPass needs it to
    // deliver the result.
    GLint target = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &target);
    // Above 1 a large window may ask for more than the GL can hold.
    int sceneWidth =
        std::clamp(static_cast<int>(std::lround(width * _resolutionScale)), 1, std::max(_maxTarget, 1));
    // At scale 0.5 a 1281 x 721 window gives 641 x 361. The lower bound of 1 keeps a tiny window
    // from asking for an empty texture.
    int sceneHeight =
        std::clamp(static_cast<int>(std::lround(height * _resolutionScale)), 1, std::max(_maxTarget, 1));
    if (!EnsureTarget(sceneWidth, sceneHeight)) {
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
        return;
    }

    Frame f;
    f.view = view;
    f.width = width;
    f.height = height;
    f.time = Time::time();
    // The projection divides by the distance between the clip planes, so near stays positive and
    // far stays beyond it whatever the camera says.
    float nearClip = std::max(view.nearClip, 1e-3f);
    float farClip = std::max(view.farClip, nearClip + 1e-2f);
    // Translation and rotation without the object's scale, so the inverse below is a plain view
    // matrix even on a scaled camera object.
    Matrix4 cameraPose = glm::translate(Matrix4(1.f), view.position) * glm::mat4_cast(view.rotation);
    // The aspect comes from the window and not from the rounded scene size, so the picture is not
    // stretched when it is scaled back up.
    Matrix4 projection =
        glm::perspectiveLH_NO(std::clamp(view.fieldOfView, 1.f, 179.f) * Math::kDeg2Rad,
                              static_cast<float>(width) / static_cast<float>(height), nearClip, farClip);
    f.viewProjection = projection * glm::inverse(cameraPose);
    f.frustum = Frustum(f.viewProjection);
    f.drawFrustum = f.frustum;
    f.sceneSize = {static_cast<float>(sceneWidth), static_cast<float>(sceneHeight)};
    // Collect runs once and keeps everything drawable, because the probe's pass culls the same
    // lists again from its own viewpoint.
    Collect(f);
    Cull(f);
    // Comes after Cull, since it needs to know which reflective surfaces are visible, and before
    // the main drawing, since those surfaces read its texture.
    if (RenderReflection(f, sceneWidth, sceneHeight)) f.probeTexture = _probeTex;

    // The reflection pass may have left the probe's framebuffer bound, so the target and viewport
    // are set again here.
    glBindFramebuffer(GL_FRAMEBUFFER, _fbo);
    glViewport(0, 0, sceneWidth, sceneHeight);
    // Empty space takes the fog colour, through the same curve the surfaces use, so distant things
    // fade into the background without an edge.
    glClearColor(ToScreen(f.fog.x, f.exposure), ToScreen(f.fog.y, f.exposure), ToScreen(f.fog.z, f.exposure),
                 1.f);
    // glClear leaves depth alone while depth writes are off.
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glDisable(GL_BLEND);

    // Solid things near to far, so the depth test throws away hidden pixels early.
    std::sort(f.opaque.begin(), f.opaque.end(),
              [](const DrawItem& a, const DrawItem& b) { return a.distance < b.distance; });
    DrawMeshes(f, f.opaque, false);

    // Far to near, because blending mixes each surface with what is already behind it.
    std::sort(f.transparent.begin(), f.transparent.end(),
              [](const DrawItem& a, const DrawItem& b) { return a.distance > b.distance; });
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // See-through surfaces are still tested against solid depth but write none, so they cannot
    // hide one another or the particles.
    glDepthMask(GL_FALSE);
    DrawMeshes(f, f.transparent, true);
    // Particle quads are shown whichever way they wind, and the front-face setting left by the
    // last mesh no longer matters.
    glDisable(GL_CULL_FACE);
    DrawParticles(f);

    // Puts back the state the drawing changed, for the screen pass and for whatever draws after
    // this renderer. Counter-clockwise front faces are GL's default.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glFrontFace(GL_CCW);
    glBindVertexArray(0);
    PostPass(f, sceneWidth, sceneHeight, target);
    GLUtil::CheckError("Renderer3D::Render");
}

// Reads the scene settings into the frame and fills _allLights and _allItems with whatever could
// be drawn, before any culling. These lists serve both passes of the frame.
void Renderer3D::Collect(Frame& f) {
    Engine* engine = Engine::Current();
    RenderSettings defaults;
    // Points at local defaults until an enabled RenderSettings is found; the first one found wins.
    const RenderSettings* settings = &defaults;
    if (engine)
        for (RenderSettings* s : engine->FindAll<RenderSettings>())
            if (s->isActiveAndEnabled()) {
                settings = s;
                break;
            }
    f.ambient = Rgb(settings->ambientColor);
    // A scene may tint what lies in shadow through the global shadow colour.
    Color shadow = ShaderGlobals::GetGlobalColor("_UNOShaderShadowColor");
    // Alpha sets how strongly the tint applies. At alpha 1 a grey of 0.5 changes nothing, since
    // 0.5 * 2 = 1, while 0.25 halves the ambient light.
    if (shadow.a > 0.f)
        f.ambient = glm::mix(f.ambient, f.ambient * Rgb(shadow) * 2.f, Math::Clamp01(shadow.a));
    // The density travels in w. With fog switched off it is 0, but the colour stays and still
    // fills the background.
    f.fog = Vector4(Rgb(settings->fogColor), settings->fog ? std::max(settings->fogDensity, 0.f) : 0.f);
    f.exposure = std::max(settings->exposure, 1e-3f);
    // Cleared before the engine check, so nothing from an earlier frame is drawn when there is no
    // engine.
    _allLights.clear();
    _allItems.clear();
    if (!engine) return;

    for (Light* light : engine->FindAll<Light>()) {
        if (!light->isActiveAndEnabled()) continue;
        float intensity = light->IntensityAt(f.time);
        Vector3 radiance = Rgb(light->color) * intensity;
        // Skips lights that are off or practically black, so they take no place among the nearest
        // lights of a mesh.
        if (intensity <= 0.f || glm::length(radiance) <= 1e-5f) continue;
        LightData d;
        d.position = light->transform().position();
        // DrawMeshes divides by the range squared, so it must not be 0.
        d.range = std::max(light->range, 1e-2f);
        d.radiance = radiance;
        if (light->type == LightType::Spot) {
            d.direction = Math::Normalized(light->transform().forward());
            // A spot angle of 60 with blend 0.5 gives half-angles of 30 and 15 degrees: cosOuter
            // is about 0.866 and cosInner about 0.966. With blend 0 both edges meet, hence the
            // small gap forced below.
            float half = std::clamp(light->spotAngle, 1.f, 179.f) * 0.5f;
            float innerHalf = half * (1.f - std::clamp(light->spotBlend, 0.f, 1.f));
            d.cosOuter = std::cos(half * Math::kDeg2Rad);
            // smoothstep needs its edges apart.
            d.cosInner = std::max(std::cos(innerHalf * Math::kDeg2Rad), d.cosOuter + 1e-3f);
        }
        _allLights.push_back(d);
    }

    for (MeshRenderer* r : engine->FindAll<MeshRenderer>()) {
        if (!r->isActiveAndEnabled()) continue;
        MeshFilter* filter = r->filter();
        if (!filter) continue;
        auto mesh = filter->sharedMesh();
        if (!mesh || mesh->empty()) continue;
        // Counted before the later skip of invisible surfaces and before culling.
        ++_stats.renderers;
        DrawItem item;
        item.model = r->transform().localToWorldMatrix();
        item.bounds = WorldBounds(mesh->localBounds(), item.model);
        item.mesh = Upload(mesh);
        item.triangles = mesh->triangleCount();
        item.color = r->color;
        item.emission = Rgb(r->emission);
        item.specular = std::clamp(r->specular, 0.f, 1.f);
        item.reflectivity = Math::Clamp01(r->reflectivity);
        item.uvScale = r->textureScale;
        item.doubleSided = r->doubleSided;
        // A negative determinant means an odd number of axes is mirrored, which reverses the
        // winding on screen; DrawMeshes picks the front face from this.
        item.mirrored = glm::determinant(glm::mat3(item.model)) < 0.f;
        std::string texture = r->texture;
        bool transparent = r->transparent;
        // A material replaces the renderer's own value only for the properties it actually holds.
        // Transparency is the exception: either side can turn it on, and neither can turn it off.
        if (const auto& m = r->material) {
            if (m->colors().count("_Color")) item.color = m->GetColor("_Color");
            if (m->textures().count("_MainTex")) texture = m->GetTexture("_MainTex");
            if (m->colors().count("_EmissionColor")) item.emission = Rgb(m->GetColor("_EmissionColor"));
            if (m->colors().count("_OutlineColor")) {
                Color o = m->GetColor("_OutlineColor");
                item.rim = {o.r, o.g, o.b, o.a};
            }
            if (m->floats().count("_Specular")) item.specular = Math::Clamp01(m->GetFloat("_Specular"));
            if (m->floats().count("_Reflectivity"))
                item.reflectivity = Math::Clamp01(m->GetFloat("_Reflectivity"));
            transparent =
                transparent || Contains(m->shader(), "Transparent") || Contains(m->shader(), "Fade");
        }
        item.texture = TextureFor(texture);
        // An alpha just under 1 makes the surface blend even if nothing marked it transparent.
        if (item.color.a < 0.999f) transparent = true;
        // A fully clear surface without a rim would add nothing to the picture.
        if (transparent && item.color.a <= 0.f && item.rim.w <= 0.f) continue;
        item.transparent = transparent;
        _allItems.push_back(item);
    }
}

// Copies what one pass needs out of the shared lists. Lights are tested as spheres against the
// whole view, things as boxes against the possibly narrower draw frustum. The probe's pass leaves
// the counts alone, so they describe the main view.
void Renderer3D::Cull(Frame& f) {
    bool probe = f.pass == kProbePass;
    for (const LightData& light : _allLights)
        if (f.frustum.Intersects(light.position, light.range)) f.lights.push_back(light);
    for (const DrawItem& source : _allItems) {
        // The probe's picture leaves out what it would show as a speck, the see-through and
        // the reflective (the mirror itself lies on its clip plane).
        if (probe && (source.transparent || source.reflectivity > 0.f)) continue;
        if (!f.drawFrustum.Intersects(source.bounds)) {
            if (!probe) ++_stats.culled;
            continue;
        }
        float distance = glm::length(source.bounds.center - f.view.position);
        // With a share of 0.05, a thing of radius 0.2 is skipped at 5 m, where the limit is 0.25,
        // and kept at 3 m, where it is 0.15.
        if (f.smallestSize > 0.f && glm::length(source.bounds.extents) < distance * f.smallestSize) continue;
        DrawItem& item = (source.transparent ? f.transparent : f.opaque).emplace_back(source);
        // Set on the copy inside the pass, because the distance to the same thing differs between
        // the main view and the probe.
        item.distance = distance;
    }
    if (!probe) _stats.visibleLights = static_cast<int>(f.lights.size());
}

// Works like EnsureTarget, for the probe's picture. A failure is not logged; the frame simply goes
// without a reflection.
bool Renderer3D::EnsureProbeTarget(int width, int height) {
    if (_probeFbo && width == _probeWidth && height == _probeHeight) return true;
    if (!_probeFbo) {
        glGenFramebuffers(1, &_probeFbo);
        glGenTextures(1, &_probeTex);
        glGenRenderbuffers(1, &_probeDepth);
    }
    glBindTexture(GL_TEXTURE_2D, _probeTex);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindRenderbuffer(GL_RENDERBUFFER, _probeDepth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, _probeFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, _probeTex, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, _probeDepth);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        _probeWidth = _probeHeight = 0;
        return false;
    }
    _probeWidth = width;
    _probeHeight = height;
    return true;
}

namespace {

// Pixels kept around the part of the probe's picture that is read: its texels are filtered.
constexpr int kProbeMargin = 2;

// A rectangle that grows to hold the points it takes, each clamped to the screen. It starts inside
// out, so one that took no point is recognised as empty.
struct ScreenRect {
    Vector2 lo{1.f}, hi{-1.f};
    void Take(const Vector2& p) {
        lo = glm::min(lo, glm::clamp(p, Vector2(-1.f), Vector2(1.f)));
        hi = glm::max(hi, glm::clamp(p, Vector2(-1.f), Vector2(1.f)));
    }
};

// Where the box can be on screen, in normalised device coordinates: its corners in front of the
// eye and the points where its edges cross the plane just in front of it, so a floor that runs
// under the camera counts from the screen's edge up to its far side.
void TakeBox(const Matrix4& viewProjection, const Bounds& box, ScreenRect& rect) {
    // The perspective divide is meaningless at or behind the eye, where w is 0 or less, so points
    // are cut at this small positive w.
    constexpr float kNearW = 1e-4f;
    Vector4 corner[8];
    const Vector3 lo = box.min(), hi = box.max();
    // The bits of i choose the low or high side on x, y and z; corner 5 is (hi.x, lo.y, hi.z).
    for (int i = 0; i < 8; ++i)
        corner[i] =
            viewProjection * Vector4(i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z, 1.f);
    for (int i = 0; i < 8; ++i) {
        if (corner[i].w > kNearW) rect.Take(Vector2(corner[i]) / corner[i].w);
        // The three edges from this corner to the corners that differ in one axis.
        for (int axis = 1; axis < 8; axis <<= 1) {
            int j = i | axis;
            // A bit already set leads back to the same corner, so the 12 edges are visited once
            // each, from their low end.
            if (j == i) continue;
            const Vector4& a = corner[i];
            const Vector4& b = corner[j];
            if ((a.w > kNearW) == (b.w > kNearW)) continue;
            // Finds where the edge reaches w = kNearW. From w = -1 to w = 3 that is about a
            // quarter of the way along. The resulting x and y can be huge after the divide, and
            // Take clamps them to the screen's edge.
            Vector4 p = a + (b - a) * ((kNearW - a.w) / (b.w - a.w));
            rect.Take(Vector2(p) / kNearW);
        }
    }
}

// Clip space to the one of the pixels [x0, x1) x [y0, y1) of a width x height picture.
Matrix4 Crop(int x0, int x1, int width, int y0, int y1, int height) {
    // Pixel edges become coordinates from -1 to 1, and the matrix stretches that span over the
    // whole range. Pixels 50 to 100 of 100 span 0 to 1, giving scale 2 and offset -1, so 0 maps to
    // -1 and 1 to 1. The span must not be empty, or this divides by zero.
    auto ndc = [](int pixel, int size) {
        return 2.f * static_cast<float>(pixel) / static_cast<float>(size) - 1.f;
    };
    float a0 = ndc(x0, width), a1 = ndc(x1, width), b0 = ndc(y0, height), b1 = ndc(y1, height);
    Matrix4 crop(1.f);
    crop[0][0] = 2.f / (a1 - a0);
    crop[3][0] = -(a0 + a1) / (a1 - a0);
    crop[1][1] = 2.f / (b1 - b0);
    crop[3][1] = -(b0 + b1) / (b1 - b0);
    return crop;
}

}  // namespace

// Draws the probe's picture when one was asked for and a visible solid surface reflects. Returns
// true when _probeTex holds a picture this frame may use, whether new or kept from the same game
// frame.
bool Renderer3D::RenderReflection(const Frame& main, int sceneWidth, int sceneHeight) {
    Engine* engine = Engine::Current();
    if (!engine) return false;
    // Every ask is taken, so none is left over for a frame that did not ask.
    ReflectionProbe* probe = nullptr;
    // The take stands first in the condition, so a probe that is disabled or comes after the
    // chosen one still loses its ask.
    for (ReflectionProbe* p : engine->FindAll<ReflectionProbe>())
        if (p->TakeRenderRequest() && p->isActiveAndEnabled() && !probe) probe = p;
    bool wanted = std::any_of(main.opaque.begin(), main.opaque.end(),
                              [](const DrawItem& item) { return item.reflectivity > 0.f; });
    // The same game frame drawn again (a screenshot) keeps the picture its ask paid for.
    if (!probe) return wanted && _probeDrawnFrame == Time::frameCount() && _probeWidth > 0;
    if (!wanted) return false;
    // The width follows the scene's shape: a resolution of 96 for a 1920 x 1080 scene gives 171 x
    // 96.
    int height = std::clamp(probe->resolution, 8, 512);
    int width =
        std::max(1, static_cast<int>(std::lround(static_cast<double>(height) * sceneWidth / sceneHeight)));
    if (!EnsureProbeTarget(width, height)) return false;

    Frame f;
    f.pass = kProbePass;
    // Two lights per thing and nothing under a few pixels: the picture is small and blurred.
    f.maxLights = 2;
    f.smallestSize = 0.05f;
    f.view = main.view;
    f.width = width;
    f.height = height;
    f.time = main.time;
    f.ambient = main.ambient;
    f.fog = main.fog;
    f.exposure = main.exposure;
    f.sceneSize = {static_cast<float>(width), static_cast<float>(height)};
    // The view's mirror image across the plane: x stays, y flips. A mirror image is no rotation,
    // so the picture's right points the other way; the reflective surface reads it flipped back.
    auto mirror = [](Vector3 v) { return Vector3(v.x, -v.y, v.z); };
    // Mirroring one axis turns a rotation into a reflection, which a quaternion cannot hold;
    // negating right restores it. For an unturned view the axes become (-1,0,0), (0,-1,0) and
    // (0,0,1), whose determinant is +1.
    Vector3 right = -mirror(main.view.rotation * Math::Right());
    Vector3 up = mirror(main.view.rotation * Math::Up());
    Vector3 forward = mirror(main.view.rotation * Math::Forward());
    f.view.position = probe->transform().position();
    f.view.rotation = glm::normalize(glm::quat_cast(glm::mat3(right, up, forward)));
    float nearClip = std::max(main.view.nearClip, 1e-3f);
    f.view.farClip = std::max(probe->farClip, nearClip + 1e-2f);
    // Screen effects belong to the final picture, not to the reflection inside it.
    f.view.effects = nullptr;
    Matrix4 pose = glm::translate(Matrix4(1.f), f.view.position) * glm::mat4_cast(f.view.rotation);
    Matrix4 projection = glm::perspectiveLH_NO(std::clamp(main.view.fieldOfView, 1.f, 179.f) * Math::kDeg2Rad,
                                               static_cast<float>(width) / static_cast<float>(height),
                                               nearClip, f.view.farClip);
    // The near plane laid along the mirror (an oblique frustum), so nothing under it is drawn.
    Vector4 plane = glm::transpose(pose) * Vector4(0.f, 1.f, 0.f, -probe->mirrorHeight);
    // Only a probe below the mirror needs the plane moved; otherwise the ordinary near plane
    // stays.
    if (plane.w < 0.f) {
        auto sign = [](float a) { return a > 0.f ? 1.f : (a < 0.f ? -1.f : 0.f); };
        // The view-space corner of the far plane that lies furthest along the mirror plane's
        // direction. Scaling the new near plane by it makes the tilted far plane pass through this
        // corner, which keeps depth precision usable.
        Vector4 q = glm::inverse(projection) * Vector4(sign(plane.x), sign(plane.y), 1.f, 1.f);
        Vector4 w(projection[0][3], projection[1][3], projection[2][3], projection[3][3]);
        Vector4 z = plane * (2.f * glm::dot(w, q) / glm::dot(plane, q)) - w;
        // Only the depth row is replaced, so things keep their place in the picture and just the
        // clipping changes.
        for (int column = 0; column < 4; ++column)
            projection[column][2] = z[column];
    }
    f.viewProjection = projection * glm::inverse(pose);
    f.frustum = Frustum(f.viewProjection);
    // The reflective surfaces read the picture only where they are on screen (mirrored left to
    // right): the rest is neither drawn nor cleared, and what lies wholly outside it is skipped.
    ScreenRect rect;
    for (const DrawItem& item : main.opaque)
        if (item.reflectivity > 0.f) TakeBox(main.viewProjection, item.bounds, rect);
    // Left and right swap: a surface covering the right half of the screen, 0 to 1, reads pixels 0
    // to 88 of a 171-wide picture, margin included. Vertically nothing is flipped.
    int x0 =
        std::clamp(static_cast<int>(std::floor((0.5f - 0.5f * rect.hi.x) * width)) - kProbeMargin, 0, width);
    int x1 =
        std::clamp(static_cast<int>(std::ceil((0.5f - 0.5f * rect.lo.x) * width)) + kProbeMargin, 0, width);
    int y0 = std::clamp(static_cast<int>(std::floor((0.5f + 0.5f * rect.lo.y) * height)) - kProbeMargin, 0,
                        height);
    int y1 =
        std::clamp(static_cast<int>(std::ceil((0.5f + 0.5f * rect.hi.y) * height)) + kProbeMargin, 0, height);
    // An untouched rectangle ends up here with its edges crossed, for example x0 = 169 and x1 = 2
    // at a width of 171.
    if (x1 <= x0 || y1 <= y0) return false;
    // Narrows only which things are kept. The picture is still drawn with the full projection, so
    // its pixels stay where the reflective surfaces look for them.
    f.drawFrustum = Frustum(Crop(x0, x1, width, y0, y1, height) * f.viewProjection);
    Cull(f);

    glBindFramebuffer(GL_FRAMEBUFFER, _probeFbo);
    glViewport(0, 0, width, height);
    // The scissor limits the clear as well as the drawing, while the viewport keeps covering the
    // whole picture.
    glEnable(GL_SCISSOR_TEST);
    glScissor(x0, y0, x1 - x0, y1 - y0);
    // The square root spreads dark colours over more of the 8-bit steps: 0.006 is stored as about
    // 20 of 255 instead of 2.
    glClearColor(std::sqrt(Math::Clamp01(f.fog.x)), std::sqrt(Math::Clamp01(f.fog.y)),
                 std::sqrt(Math::Clamp01(f.fog.z)), 1.f);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glDisable(GL_BLEND);
    std::sort(f.opaque.begin(), f.opaque.end(),
              [](const DrawItem& a, const DrawItem& b) { return a.distance < b.distance; });
    // DrawMeshes counts into meshDraws. The difference is moved to probeDraws afterwards, while
    // drawCalls and triangles keep the probe's share.
    int before = _stats.meshDraws;
    DrawMeshes(f, f.opaque, false);
    // Left on, the scissor would cut the main picture to the probe's rectangle.
    glDisable(GL_SCISSOR_TEST);
    _stats.probeDraws += _stats.meshDraws - before;
    _stats.meshDraws = before;
    ++_stats.probeRenders;
    // Lets another Render in the same game frame reuse this picture without a new ask.
    _probeDrawnFrame = Time::frameCount();
    return true;
}

// Compiles the scene shader for one light count and pass on first use. A failure is remembered, so
// a broken variant is not compiled again for each mesh; callers get null and skip the draw.
Renderer3D::Program* Renderer3D::SceneProgram(int lightCount, int pass) {
    Program& p = _sceneVariants[pass][lightCount];
    if (!p.id && !p.failed) {
        std::string defines = "#define LIGHT_COUNT " + std::to_string(lightCount) + "\n";
        if (pass == kReflectivePass) defines += "#define REFLECTIVE\n";
        if (pass == kProbePass) defines += "#define PROBE_OUT\n";
        p.id = GLUtil::CompileProgram("scene", RendererShaders::kSceneVertex,
                                      defines + RendererShaders::kSceneFragment);
        p.failed = p.id == 0;
    }
    return p.id ? &p : nullptr;
}

// Draws items in the order given, choosing the nearest lights and the matching shader variant for
// each. The caller sets up blending and depth writes; transparent only decides whether alpha
// reaches the shader and what is counted.
void Renderer3D::DrawMeshes(Frame& f, std::vector<DrawItem>& items, bool transparent) {
    if (items.empty()) return;
    constexpr int kMax = RendererShaders::kMaxLights;
    // The probe's picture stays on unit 1 through the loop, while unit 0 changes with the surface
    // texture.
    if (f.probeTexture) {
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, f.probeTexture);
    }
    glActiveTexture(GL_TEXTURE0);

    std::vector<std::pair<float, int>> nearest;
    float position[kMax * 4], color[kMax * 4], spot[kMax * 4];
    GLuint boundTexture = 0;
    Program* current = nullptr;
    for (const DrawItem& item : items) {
        nearest.clear();
        // A box seen from outside is lit only on the sides that face both the light and the eye:
        // a lamp in the next room adds nothing to a wall's side in this one.
        bool sides = item.mesh->boxFaces && !item.doubleSided;
        // Light and eye are taken into the mesh's own space, where its faces line up with the axes
        // however the object is turned.
        Matrix4 toLocal = sides ? glm::inverse(item.model) : Matrix4(1.f);
        Vector3 eye = Vector3(toLocal * Vector4(f.view.position, 1.f));
        const Bounds& local = sides ? item.mesh->localBounds : item.bounds;
        for (int i = 0; i < static_cast<int>(f.lights.size()); ++i) {
            float d = DistanceToBox(f.lights[i].position, item.bounds);
            // A light whose range ends before the item's box cannot reach it and takes no slot.
            if (d > f.lights[i].range) continue;
            if (sides &&
                !LightsASeenSide(Vector3(toLocal * Vector4(f.lights[i].position, 1.f)), eye, local)) {
                ++_stats.lightsSkipped;
                continue;
            }
            nearest.push_back({d, i});
        }
        int count = std::min({static_cast<int>(nearest.size()), kMax, f.maxLights});
        // Only the first count entries need to be in order. Equal distances fall back to the
        // light's index, so the choice between two such lights is repeatable.
        std::partial_sort(nearest.begin(), nearest.begin() + count, nearest.end());
        int pass = f.pass;
        // Without a probe picture a reflective surface is drawn as a plain one.
        if (pass == kPlainPass && item.reflectivity > 0.f && f.probeTexture) pass = kReflectivePass;
        Program* program = SceneProgram(count, pass);
        if (!program) continue;
        Program& p = *program;
        if (program != current) {
            glUseProgram(p.id);
            current = program;
            // Uniform values stay with their program, so the camera, ambient and fog values are
            // sent once per program and frame. This works across passes because the probe uses
            // shader variants of its own; sharing one would leave the main view with the probe's
            // camera.
            if (p.frame != _frame) {
                p.frame = _frame;
                glUniformMatrix4fv(p["u_viewProjection"], 1, GL_FALSE, &f.viewProjection[0][0]);
                glUniform3fv(p["u_cameraPos"], 1, &f.view.position.x);
                glUniform3fv(p["u_ambient"], 1, &f.ambient.x);
                glUniform4fv(p["u_fog"], 1, &f.fog.x);
                glUniform1f(p["u_exposure"], f.exposure);
                glUniform1i(p["u_albedo"], 0);
                if (pass == kReflectivePass) glUniform1i(p["u_probe"], 1);
            }
        }
        // Reflectivity belongs to the item, so it is sent per draw and not with the frame values
        // above.
        if (pass == kReflectivePass)
            glUniform3f(p["u_probeView"], 1.f / f.sceneSize.x, 1.f / f.sceneSize.y, item.reflectivity);
        for (int k = 0; k < count; ++k) {
            // Packs a light into three vec4s, with the spare fourth slots carrying falloff and
            // cone. A range of 5 is sent as 1/25 = 0.04, which spares the shader a division.
            const LightData& l = f.lights[nearest[k].second];
            std::memcpy(&position[4 * k], &l.position.x, 3 * sizeof(float));
            position[4 * k + 3] = 1.f / (l.range * l.range);
            std::memcpy(&color[4 * k], &l.radiance.x, 3 * sizeof(float));
            color[4 * k + 3] = l.cosInner;
            std::memcpy(&spot[4 * k], &l.direction.x, 3 * sizeof(float));
            spot[4 * k + 3] = l.cosOuter;
        }
        // The variant for zero lights has nothing to receive, so the uploads are skipped.
        if (count > 0) {
            glUniform4fv(p["u_lightPos[0]"], count, position);
            glUniform4fv(p["u_lightColor[0]"], count, color);
            glUniform4fv(p["u_lightSpot[0]"], count, spot);
        }
        // The inverse transpose keeps normals perpendicular to their surface under uneven scaling,
        // where the model matrix itself would tilt them.
        glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(item.model)));
        glUniformMatrix4fv(p["u_model"], 1, GL_FALSE, &item.model[0][0]);
        glUniformMatrix3fv(p["u_normalMatrix"], 1, GL_FALSE, &normalMatrix[0][0]);
        glUniform2fv(p["u_uvScale"], 1, &item.uvScale.x);
        // A solid surface is sent with alpha 1, even if its own alpha lies between 0.999 and 1.
        glUniform4f(p["u_color"], item.color.r, item.color.g, item.color.b, transparent ? item.color.a : 1.f);
        glUniform3fv(p["u_emission"], 1, &item.emission.x);
        glUniform4fv(p["u_rim"], 1, &item.rim.x);
        glUniform1f(p["u_specular"], item.specular);
        // Items in a row that share a texture bind it once.
        if (item.texture != boundTexture) {
            glBindTexture(GL_TEXTURE_2D, item.texture);
            boundTexture = item.texture;
        }
        if (item.doubleSided)
            glDisable(GL_CULL_FACE);
        else
            glEnable(GL_CULL_FACE);
        // Our front faces wind clockwise on screen (left-handed world); a mirroring scale flips that.
        glFrontFace(item.mirrored ? GL_CCW : GL_CW);
        glBindVertexArray(item.mesh->vao);
        glDrawElements(GL_TRIANGLES, item.mesh->indexCount, GL_UNSIGNED_INT, nullptr);
        ++_stats.meshDraws;
        ++_stats.drawCalls;
        _stats.triangles += item.triangles;
        if (transparent) ++_stats.transparentDraws;
    }
}

// Draws each enabled system's visible particles as quads in a single call. It relies on Render
// having switched blending on and culling and depth writes off.
void Renderer3D::DrawParticles(Frame& f) {
    Engine* engine = Engine::Current();
    if (!engine) return;
    // The camera's own axes, used to spread the quads so they face the viewer.
    Vector3 right = f.view.rotation * Math::Right();
    Vector3 up = f.view.rotation * Math::Up();
    bool programSet = false;
    for (ParticleSystem* system : engine->FindAll<ParticleSystem>()) {
        if (!system->isActiveAndEnabled() || system->particles().empty()) continue;
        Color tint = Color::White();
        std::string texture;
        bool additive = false;
        if (const auto& m = system->material) {
            // A tint colour on the material takes precedence over its plain colour; without
            // either, particles keep their own.
            if (m->colors().count("_TintColor"))
                tint = m->GetColor("_TintColor");
            else if (m->colors().count("_Color"))
                tint = m->GetColor("_Color");
            texture = m->GetTexture("_MainTex");
            additive = Contains(m->shader(), "Additive");
        }
        // Members reused between systems and frames, so their memory is not allocated anew each
        // time.
        _particleVertices.clear();
        _particleIndices.clear();
        const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        for (const auto& particle : system->particles()) {
            if (!f.frustum.Intersects(particle.position, particle.size)) continue;
            // A particle without a lifetime counts as finished and gets fade 0. Otherwise the fade
            // is 0.5 at a twentieth of its life, 1 between 0.1 and 0.6, and back to 0.5 at 0.8.
            float age = particle.lifetime > 0.f ? Math::Clamp01(particle.age / particle.lifetime) : 1.f;
            // Fade in quickly and out slowly, so nothing pops.
            float fade = Math::Clamp01(age / 0.1f) * (1.f - Math::Clamp01((age - 0.6f) / 0.4f));
            Color c{particle.color.r * tint.r, particle.color.g * tint.g, particle.color.b * tint.b,
                    particle.color.a * tint.a * fade};
            // Index of the quad's first vertex: 10 floats make a vertex, so after three quads it
            // is 120 / 10 = 12.
            auto base = static_cast<std::uint32_t>(_particleVertices.size() / 10);
            // The four vertices share the particle's centre; the corner signs and the size travel
            // along so that the quad can be spread out on the GPU.
            for (const auto& corner : corners)
                _particleVertices.insert(_particleVertices.end(),
                                         {particle.position.x, particle.position.y, particle.position.z,
                                          corner[0], corner[1], particle.size, c.r, c.g, c.b, c.a});
            _particleIndices.insert(_particleIndices.end(),
                                    {base, base + 1, base + 2, base, base + 2, base + 3});
            ++_stats.particles;
        }
        if (_particleIndices.empty()) continue;
        Program& p = _particles;
        if (!p.id && !p.failed) {
            p.id = GLUtil::CompileProgram("particles", RendererShaders::kParticleVertex,
                                          RendererShaders::kParticleFragment);
            p.failed = p.id == 0;
        }
        // Without the program no other system can be drawn either, so the loop ends; the blend
        // mode is still put back below.
        if (!p.id) break;
        // Nothing in this loop switches programs, so the shared values are sent for the first
        // drawn system only.
        if (!programSet) {
            glUseProgram(p.id);
            glUniformMatrix4fv(p["u_viewProjection"], 1, GL_FALSE, &f.viewProjection[0][0]);
            glUniform3fv(p["u_cameraRight"], 1, &right.x);
            glUniform3fv(p["u_cameraUp"], 1, &up.x);
            glUniform3fv(p["u_cameraPos"], 1, &f.view.position.x);
            glUniform4fv(p["u_fog"], 1, &f.fog.x);
            glUniform1f(p["u_exposure"], f.exposure);
            glUniform1i(p["u_texture"], 0);
            programSet = true;
        }
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, texture.empty() ? _textures.White().id : _textures.Get(texture).id);
        glUniform1f(p["u_textured"], texture.empty() ? 0.f : 1.f);
        // Additive particles add light to what is behind them and leave the target's alpha as it
        // was.
        if (additive)
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
        else
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        // Binding the vertex array also brings in its index buffer, which the second upload fills.
        // The vertex buffer is not part of that state, so it is bound by hand.
        glBindVertexArray(_particleVao);
        glBindBuffer(GL_ARRAY_BUFFER, _particleVbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_particleVertices.size() * sizeof(float)),
                     _particleVertices.data(), GL_STREAM_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(_particleIndices.size() * sizeof(std::uint32_t)),
                     _particleIndices.data(), GL_STREAM_DRAW);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(_particleIndices.size()), GL_UNSIGNED_INT, nullptr);
        ++_stats.drawCalls;
    }
    // Undoes an additive system's blend mode, so it does not carry over to later drawing.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

// Returns the screen shader for a set of feature bits, compiling it once. A failed compile stays
// in the map with id 0, so later calls give null without trying again.
Renderer3D::Program* Renderer3D::PostProgram(int features) {
    auto it = _postVariants.find(features);
    if (it != _postVariants.end()) return it->second.id ? &it->second : nullptr;
    std::string defines;
    if (features & kGrain) defines += "#define GRAIN\n";
    if (features & kVignette) defines += "#define VIGNETTE\n";
    if (features & kOverlay)
        defines += "#define OVERLAY_MODE " + std::to_string((features >> kOverlayModeShift) & 7) + "\n";
    if (features & kOverlayTextured) defines += "#define OVERLAY_TEXTURED\n";
    Program& p = _postVariants[features];
    p.id = GLUtil::CompileProgram("screen effects", RendererShaders::kPostVertex,
                                  defines + RendererShaders::kPostFragment);
    return p.id ? &p : nullptr;
}

// Puts the scene on the caller's framebuffer, applying the effects that are enabled on the view's
// object. Without such an object it is a plain scaled copy.
void Renderer3D::PostPass(Frame& f, int sceneWidth, int sceneHeight, GLint target) {
    const GameObject* on = f.view.effects;
    auto active = [](auto* c) { return c && c->isActiveAndEnabled() ? c : nullptr; };
    FilmGrain* grain = on ? active(on->GetComponent<FilmGrain>()) : nullptr;
    Vignette* vignette = on ? active(on->GetComponent<Vignette>()) : nullptr;
    BrightnessOverlay* overlay = on ? active(on->GetComponent<BrightnessOverlay>()) : nullptr;
    if (grain && grain->intensity == 0.f) grain = nullptr;
    if (vignette && vignette->intensity <= 0.f) vignette = nullptr;
    int features = (grain ? kGrain : 0) | (vignette ? kVignette : 0);
    if (overlay) {
        features |= kOverlay | (static_cast<int>(overlay->blendMode) << kOverlayModeShift);
        if (!overlay->texture.empty()) features |= kOverlayTextured;
    }
    f.grain = grain;
    f.vignette = vignette;
    f.overlay = overlay;
    GLuint source = _colorTex;
    // Software GL pays for every instruction on every pixel: below full size, the smooth effects
    // run on the scene's few pixels and only the grain, which must stay sharp, on the screen's.
    int smooth = features & ~kGrain;
    if (smooth && (sceneWidth < f.width || sceneHeight < f.height) &&
        EnsureEffectsTarget(sceneWidth, sceneHeight)) {
        // If this variant does not compile, features stays whole and the pass below tries the
        // effects at full size.
        if (Program* program = PostProgram(smooth)) {
            glBindFramebuffer(GL_FRAMEBUFFER, _effectsFbo);
            glViewport(0, 0, sceneWidth, sceneHeight);
            DrawPost(*program, _colorTex, f);
            source = _effectsTex;
            // The smooth effects are already in the new source; leaving their bits set would apply
            // them twice.
            features &= kGrain;
        }
    }
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
    glViewport(0, 0, f.width, f.height);
    Program* program = PostProgram(features);
    // Falls back to the plain copy when the effects do not compile, so the scene still reaches the
    // screen.
    if (!program) program = PostProgram(0);
    if (!program) return;
    DrawPost(*program, source, f);
}

// Has no depth buffer, because a single triangle is drawn into it with depth testing off.
bool Renderer3D::EnsureEffectsTarget(int width, int height) {
    if (_effectsFbo && width == _effectsWidth && height == _effectsHeight) return true;
    if (!_effectsFbo) {
        glGenFramebuffers(1, &_effectsFbo);
        glGenTextures(1, &_effectsTex);
    }
    glBindTexture(GL_TEXTURE_2D, _effectsTex);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindFramebuffer(GL_FRAMEBUFFER, _effectsFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, _effectsTex, 0);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        _effectsWidth = _effectsHeight = 0;
        return false;
    }
    _effectsWidth = width;
    _effectsHeight = height;
    return true;
}

// Fills the bound framebuffer with source through the given program. The caller sets the
// framebuffer and viewport.
void Renderer3D::DrawPost(Program& p, GLuint source, Frame& f) {
    glUseProgram(p.id);
    glActiveTexture(GL_TEXTURE1);
    // Unit 1 gets a texture even without an overlay image, falling back to white.
    glBindTexture(GL_TEXTURE_2D, f.overlay && !f.overlay->texture.empty()
                                     ? _textures.Get(f.overlay->texture).id
                                     : _textures.White().id);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, source);
    glUniform1i(p["u_scene"], 0);
    glUniform1i(p["u_overlay"], 1);
    // The grain pattern moves every frame but repeats exactly for the same frame number.
    glUniform1f(p["u_seed"], static_cast<float>(Time::frameCount() % 977) * 7.31f);
    // Goes by the effects in use, not by the variant. In a two-step pass one of the programs lacks
    // some of these uniforms, and setting them there has no effect.
    if (f.grain) glUniform2f(p["u_grain"], f.grain->intensity, std::max(f.grain->size, 1.f));
    if (f.vignette) {
        glUniform4f(p["u_vignette"], Math::Clamp01(f.vignette->intensity), f.vignette->smoothness,
                    f.vignette->center.x, f.vignette->center.y);
        glUniform4f(p["u_vignetteColor"], f.vignette->color.r, f.vignette->color.g, f.vignette->color.b,
                    f.vignette->color.a);
    }
    if (f.overlay) glUniform1f(p["u_overlayIntensity"], std::max(f.overlay->intensity, 0.f));
    glBindVertexArray(_emptyVao);
    // One triangle with no vertex buffer behind it, which is why the empty vertex array is bound.
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    ++_stats.drawCalls;
}

}  // namespace mg
