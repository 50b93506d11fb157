/*
 * Holds GLSL source as string constants, in three vertex and fragment pairs: lit surfaces,
 * camera-facing quads and a full-screen pass. The surface and quad fragment shaders both start
 * with the MG_SCENE_COMMON text, so fog, exposure, tone curve and dither agree wherever they meet
 * on screen. Colours from pictures are squared on the way in and square-rooted on the way out,
 * which keeps the sums between them linear. The full-screen pass reads a picture through u_scene
 * and works on its values as stored, without the common text. Uniform names and attribute
 * locations must match the code that fills them.
 */
#include "Platform/Rendering/RendererShaders.h"

namespace mg::RendererShaders {

// Shared by every pass that writes scene colour: light is added up linearly, then squeezed into
// the screen's range with a filmic curve so bright lamp pools roll off instead of clipping.
#define MG_SCENE_COMMON                                                                    \
    "uniform vec4 u_fog;\n" /* rgb colour, w density */                                    \
    "uniform float u_exposure;\n"                                                          \
    "float Hash(vec2 p) {\n"                                                               \
    "    p = fract(p * vec2(443.897, 441.423));\n"                                         \
    "    p += dot(p, p.yx + 19.19);\n"                                                     \
    "    return fract((p.x + p.y) * p.x);\n"                                               \
    "}\n"                                                                                  \
    "vec3 ToScreen(vec3 c) {\n"                                                            \
    "    c *= u_exposure;\n"                                                               \
    "    c = clamp((c * (2.51 * c + 0.03)) / (c * (2.43 * c + 0.59) + 0.14), 0.0, 1.0);\n" \
    "    c = sqrt(c);\n" /* gamma 2: close to 2.2 and far cheaper on software GL */        \
    "    return c + (Hash(gl_FragCoord.xy) - 0.5) / 255.0;\n"                              \
    "}\n"                                                                                  \
    "float FogKeep(float dist) { return exp(-u_fog.w * dist); }\n"

// Normals leave here unnormalised; the fragment stage normalises them, since interpolation
// shortens them anyway. There each light fades by f2, the squared share of its range: at half
// range f2 is 0.25, the window 0.9375 and the falloff 0.879 / 2.5, about 0.35; at full range the
// window is 0, so the light ends without an edge. Five squarings make the highlight a 32nd power.
// A PROBE_OUT picture skips exposure and tone curve because the surface that shows it squares it
// back and sends the sum through ToScreen, which would otherwise apply them twice.
const char* const kSceneVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
uniform mat4 u_model;
uniform mat3 u_normalMatrix;
uniform mat4 u_viewProjection;
uniform vec2 u_uvScale;
out vec3 v_worldPos;
out vec3 v_normal;
out vec2 v_uv;
void main() {
    vec4 world = u_model * vec4(a_position, 1.0);
    v_worldPos = world.xyz;
    v_normal = u_normalMatrix * a_normal;
    v_uv = a_uv * u_uvScale;
    gl_Position = u_viewProjection * world;
}
)";

// Compiled once per LIGHT_COUNT (0..kMaxLights), so the light loop has a fixed length, and per
// pass: REFLECTIVE surfaces add the reflection probe's picture, PROBE_OUT writes the probe's
// picture itself (linear light with a gamma of 2, so the surface that shows it can add it up).
const char* const kSceneFragment = MG_SCENE_COMMON R"(
in vec3 v_worldPos;
in vec3 v_normal;
in vec2 v_uv;
uniform sampler2D u_albedo;
uniform vec4 u_color;
uniform vec3 u_emission;
uniform vec4 u_rim;
uniform float u_specular;
uniform vec3 u_cameraPos;
uniform vec3 u_ambient;
#if LIGHT_COUNT > 0
uniform vec4 u_lightPos[LIGHT_COUNT];    // xyz position, w: 1 / range^2
uniform vec4 u_lightColor[LIGHT_COUNT];  // rgb premultiplied by intensity; w: cos of the inner cone
uniform vec4 u_lightSpot[LIGHT_COUNT];   // xyz: spot direction, w: cos of the outer cone
#endif
#ifdef REFLECTIVE
uniform sampler2D u_probe;
uniform vec3 u_probeView;  // xy: 1 / scene size in pixels, z: reflectivity
#endif
out vec4 o_color;
void main() {
    vec4 tex = texture(u_albedo, vec2(v_uv.x, 1.0 - v_uv.y));
    vec3 albedo = tex.rgb * tex.rgb * u_color.rgb;
    float alpha = tex.a * u_color.a;
    vec3 n = normalize(v_normal);
    if (!gl_FrontFacing) n = -n;
    vec3 toEye = u_cameraPos - v_worldPos;
    float eyeDist = length(toEye);
    vec3 v = toEye / max(eyeDist, 1e-4);
    // A faint sky-versus-floor tilt keeps the unlit side from reading as a flat cut-out.
    vec3 diffuse = u_ambient * (0.8 + 0.2 * n.y);
    vec3 highlight = vec3(0.0);
#if LIGHT_COUNT > 0
    for (int i = 0; i < LIGHT_COUNT; ++i) {
        vec3 toLight = u_lightPos[i].xyz - v_worldPos;
        float d2 = dot(toLight, toLight);
        vec3 l = toLight * inversesqrt(max(d2, 1e-8));
        // Falloff by share of the range, so a light's range is where it visibly ends.
        float f2 = d2 * u_lightPos[i].w;
        float window = clamp(1.0 - f2 * f2, 0.0, 1.0);
        float falloff = window * window / (1.0 + 6.0 * f2);
        // A point light comes with a zero direction and cone edges below -1: always inside.
        falloff *= smoothstep(u_lightSpot[i].w, u_lightColor[i].w, dot(-l, u_lightSpot[i].xyz));
        vec3 radiance = u_lightColor[i].rgb * (falloff * max(dot(n, l), 0.0));
        diffuse += radiance;
        float s = max(dot(n, normalize(l + v)), 0.0);
        s *= s;
        s *= s;
        s *= s;
        s *= s;
        s *= s;
        highlight += radiance * s;
    }
#endif
    vec3 c = albedo * diffuse + highlight * u_specular + u_emission;
#ifdef REFLECTIVE
    // The probe looked from the camera's mirror image, which swaps left and right.
    vec2 s = gl_FragCoord.xy * u_probeView.xy;
    vec3 mirrored = texture(u_probe, vec2(1.0 - s.x, s.y)).rgb;
    float grazing = 1.0 - max(dot(n, v), 0.0);
    // Polish shows most at a glance along the floor; the seams of the boards take some away.
    float shine = u_probeView.z * (0.55 + 0.45 * grazing * grazing) * (0.6 + 0.4 * tex.g);
    c += mirrored * mirrored * shine;
#endif
    c = mix(u_fog.rgb, c, FogKeep(eyeDist));
    // Outline glow of hinted objects shows through the fog on purpose.
    float rim = 1.0 - max(dot(n, v), 0.0);
    c += u_rim.rgb * (u_rim.a * rim * rim * rim);
#ifdef PROBE_OUT
    o_color = vec4(sqrt(clamp(c, 0.0, 1.0)), alpha);
#else
    o_color = vec4(ToScreen(c), alpha);
#endif
}
)";

// Each vertex carries the quad's centre and its own corner, and is pushed out along the camera's
// right and up vectors so that the quad faces the viewer. Corners are expected at -1 or 1 on each
// axis: with size 2, corner (1, -1) lands one unit right and one unit down, hence the half. The
// distance is taken per vertex and interpolated for the fog.
const char* const kParticleVertex = R"(
layout(location = 0) in vec3 a_center;
layout(location = 1) in vec3 a_cornerSize;
layout(location = 2) in vec4 a_color;
uniform mat4 u_viewProjection;
uniform vec3 u_cameraRight;
uniform vec3 u_cameraUp;
uniform vec3 u_cameraPos;
out vec2 v_corner;
out vec4 v_color;
out float v_dist;
void main() {
    vec3 world = a_center + (u_cameraRight * a_cornerSize.x + u_cameraUp * a_cornerSize.y) * (0.5 * a_cornerSize.z);
    v_corner = a_cornerSize.xy;
    v_color = a_color;
    v_dist = length(world - u_cameraPos);
    gl_Position = u_viewProjection * vec4(world, 1.0);
}
)";

// The corner maps to the picture with v flipped: (-1, 1), the upper left, becomes (0, 0), the
// first texel of a picture stored top row first. With u_textured at 0 the shape is a white disc,
// full within 0.15 of the centre and gone at radius 1, so the quad's corners do not show; at 1 it
// is the picture, squared to linear. Fog acts twice: it pulls the colour toward the fog colour and
// scales alpha by the same factor, so a distant quad dissolves instead of standing as a
// fog-coloured patch.
const char* const kParticleFragment = MG_SCENE_COMMON R"(
in vec2 v_corner;
in vec4 v_color;
in float v_dist;
uniform sampler2D u_texture;
uniform float u_textured;
out vec4 o_color;
void main() {
    vec4 tex = texture(u_texture, v_corner * vec2(0.5, -0.5) + 0.5);
    float disc = 1.0 - smoothstep(0.15, 1.0, length(v_corner));
    vec4 shape = mix(vec4(1.0, 1.0, 1.0, disc), vec4(tex.rgb * tex.rgb, tex.a), u_textured);
    vec3 c = v_color.rgb * shape.rgb;
    float keep = FogKeep(v_dist);
    c = mix(u_fog.rgb, c, keep);
    o_color = vec4(ToScreen(c), v_color.a * shape.a * keep);
}
)";

// Needs no vertex attributes: gl_VertexID 0, 1 and 2 give p = (0, 0), (2, 0) and (0, 2), so clip
// positions (-1, -1), (3, -1) and (-1, 3), and v_uv runs 0 to 1 over the visible part. The
// fragment stage applies overlay, vignette and grain in that order, so grain also lies over the
// vignette. Without a texture the overlay is mid grey: at intensity 1, mode 2 gives c * 0.5 * 2
// and leaves the picture as it was. A centred vignette has radius 1 at mid-edge and 1.41 in a
// corner, past the 1.25 of full strength.
const char* const kPostVertex = R"(
out vec2 v_uv;
void main() {
    // One triangle that covers the screen.
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    v_uv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Compiled once per combination of effects in use (GRAIN, VIGNETTE, OVERLAY_MODE 0..4,
// OVERLAY_TEXTURED): software GL runs every instruction of a shader on every pixel, switched
// off or not.
const char* const kPostFragment = R"(
in vec2 v_uv;
uniform sampler2D u_scene;
uniform sampler2D u_overlay;
uniform float u_seed;
uniform vec2 u_grain;          // intensity (signed), size in pixels
uniform vec4 u_vignette;       // intensity, smoothness, centre
uniform vec4 u_vignetteColor;
uniform float u_overlayIntensity;
out vec4 o_color;
float Noise(vec2 p) {
    p = fract(p * vec2(0.1031, 0.1030));
    p += dot(p, p.yx + 33.33);
    return fract((p.x + p.y) * p.x);
}
void main() {
    vec3 c = texture(u_scene, v_uv).rgb;
#ifdef OVERLAY_MODE
#ifdef OVERLAY_TEXTURED
    vec4 m = texture(u_overlay, vec2(v_uv.x, 1.0 - v_uv.y));
#else
    vec4 m = vec4(0.5);
#endif
    float k = u_overlayIntensity;
    vec3 layer = clamp(m.rgb * k, 0.0, 1.0);
#if OVERLAY_MODE == 0
    c += layer;
#elif OVERLAY_MODE == 1
    c = 1.0 - (1.0 - c) * (1.0 - layer);
#elif OVERLAY_MODE == 2
    c = c * layer * 2.0;
#elif OVERLAY_MODE == 3
    c = mix(2.0 * c * layer, 1.0 - 2.0 * (1.0 - c) * (1.0 - layer), step(0.5, c));
#else
    c = mix(c, m.rgb, clamp(m.a * k, 0.0, 1.0));
#endif
    c = clamp(c, 0.0, 1.0);
#endif
#ifdef VIGNETTE
    float r = length((v_uv - u_vignette.zw) * 2.0);
    float inner = 0.8 - 0.6 * clamp(u_vignette.y, 0.0, 1.0);
    float amount = clamp(u_vignette.x * 1.6 * smoothstep(inner, 1.25, r), 0.0, 1.0);
    c = mix(c, u_vignetteColor.rgb, amount * u_vignetteColor.a);
#endif
#ifdef GRAIN
    vec2 cell = floor(gl_FragCoord.xy / u_grain.y);
    c += (Noise(cell + u_seed) - 0.5) * (u_grain.x * 0.07);
#endif
    o_color = vec4(clamp(c, 0.0, 1.0), 1.0);
}
)";

#undef MG_SCENE_COMMON

}  // namespace mg::RendererShaders
