/*
 * Keeps a list of particle systems without duplicates and steps the enabled ones on every Animate
 * call, dropping entries whose reference has become null.
 */
#include "Platform/Rendering/ParticleSystemRunner.h"

#include <algorithm>

#include "Platform/Core/Engine.h"
#include "Platform/Core/Log.h"
#include "Platform/Rendering/ParticleSystem.h"

namespace mg {

ParticleSystemRunner* ParticleSystemRunner::Current() {
    return Engine::Current() ? Engine::Current()->GetSystem<ParticleSystemRunner>() : nullptr;
}

void ParticleSystemRunner::ReportMissing() {
    static bool reported = false;
    if (reported) return;
    reported = true;
    Log::Error("ParticleSystem: no particle runner installed; particles stay still");
}

void ParticleSystemRunner::Add(ParticleSystem& system) {
    for (auto& s : _systems)
        if (s.Get() == &system) return;
    _systems.emplace_back(&system);
}

void ParticleSystemRunner::Remove(ParticleSystem& system) {
    // Takes out null references in the same sweep.
    std::erase_if(_systems, [&](auto& s) { return s.Get() == &system || !s.Get(); });
}

void ParticleSystemRunner::Animate(float dt) {
    // Walking a copy keeps the loop valid if a Simulate call ends up in Add or Remove, which
    // change _systems.
    auto systems = _systems;
    for (auto& s : systems)
        if (auto* p = s.Get(); p && p->isActiveAndEnabled()) p->Simulate(dt);
    std::erase_if(_systems, [](auto& s) { return !s.Get(); });
}

}  // namespace mg
