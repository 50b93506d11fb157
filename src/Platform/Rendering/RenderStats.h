#pragma once

namespace mg {

/// What the last frame drew; tests and the frame-time overlay read it.
struct RenderStats {
    /// Enabled mesh renderers with a shape, before culling.
    int renderers = 0;
    /// Mesh renderers outside the view volume, skipped.
    int culled = 0;
    /// Mesh draws issued, solid and see-through together.
    int meshDraws = 0;
    int transparentDraws = 0;
    /// Lights that reach into the view.
    int visibleLights = 0;
    int particles = 0;
    /// Every GL draw call, particles and the screen pass included.
    int drawCalls = 0;
    int triangles = 0;
    /// Lights within reach of a box that were left out because they face none of its seen sides.
    int lightsSkipped = 0;
    /// Reflection probes drawn, and their mesh draws (also counted in drawCalls).
    int probeRenders = 0;
    int probeDraws = 0;
};

}  // namespace mg
