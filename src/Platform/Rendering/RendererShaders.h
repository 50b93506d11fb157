#pragma once

namespace mg {

/// GLSL bodies of the 3D renderer (without the "#version" line, which GLUtil adds), written
/// to the common ground of ES 3.00 and desktop 3.30 core.
namespace RendererShaders {

/// Most lights one draw takes; the nearest win.
inline constexpr int kMaxLights = 8;

extern const char* const kSceneVertex;
extern const char* const kSceneFragment;
extern const char* const kParticleVertex;
extern const char* const kParticleFragment;
extern const char* const kPostVertex;
extern const char* const kPostFragment;

}  // namespace RendererShaders
}  // namespace mg
