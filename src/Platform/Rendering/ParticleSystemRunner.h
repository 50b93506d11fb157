#pragma once

#include <vector>

#include "Platform/Core/EngineSystem.h"
#include "Platform/Core/Ref.h"

namespace mg {

class ParticleSystem;

/// Moves every enabled particle system once a frame, after the updates, in game time (so a
/// paused game holds its smoke still).
class ParticleSystemRunner : public EngineSystem {
public:
    static ParticleSystemRunner* Current();
    /// Logs once that particles will not move for want of a runner.
    static void ReportMissing();

    void Add(ParticleSystem& system);
    void Remove(ParticleSystem& system);
    void Animate(float dt) override;

private:
    std::vector<Ref<ParticleSystem>> _systems;
};

}  // namespace mg
