#pragma once

#include <cstdint>

namespace mg {

/// The frame clock. Scaled time stops at time scale 0; unscaled and real time run on.
class Time {
public:
    static float deltaTime();
    static float unscaledDeltaTime();
    static float fixedDeltaTime();
    static double time();
    static double unscaledTime();
    /// Seconds since the engine started; in the headless host this is the unscaled time.
    static double realtimeSinceStartup();
    static float timeScale();
    /// [Limits: >= 0] negative values are clamped to 0.
    static void SetTimeScale(float scale);
    static std::uint64_t frameCount();
    /// True while the fixed steps run.
    static bool inFixedTimeStep();

    // The engine's frame loop drives these.
    static void Reset();
    static void BeginFrame(float unscaledDelta);
    static void SetFixedStepping(bool stepping);
    static void AdvanceFixed();

private:
    struct State {
        float delta = 0.f;
        float unscaledDelta = 0.f;
        float fixedDelta = 0.02f;
        double time = 0.0;
        double unscaledTime = 0.0;
        double fixedTime = 0.0;
        float scale = 1.f;
        std::uint64_t frame = 0;
        bool inFixed = false;
    };
    static State& S();
};

}  // namespace mg
