/*
 * Emits and moves simple particles held in `_particles`. OnEnable registers with the
 * ParticleSystemRunner and may start play; Simulate then advances the particles and emits new
 * ones. Both bursts and steady emission go through Emit, which stops at `maxParticles`.
 */
#include "Platform/Rendering/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "Platform/Core/GameObject.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Random.h"
#include "Platform/Rendering/Material.h"
#include "Platform/Rendering/ParticleSystemRunner.h"
#include "Platform/SceneData/FieldVisitor.h"

namespace mg {

void ParticleSystem::Visit(FieldVisitor& v) {
    v("duration", duration);
    v("looping", looping);
    v("playOnAwake", playOnAwake);
    v("startLifetime", startLifetime);
    v("startSpeed", startSpeed);
    v("startSize", startSize);
    v("startColor", startColor);
    v("emissionRate", emissionRate);
    v("burstCount", burstCount);
    v("coneAngle", coneAngle);
    v("gravityModifier", gravityModifier);
    v("maxParticles", maxParticles);
    v("material", material);
}

void ParticleSystem::OnEnable() {
    if (auto* runner = ParticleSystemRunner::Current())
        runner->Add(*this);
    else
        ParticleSystemRunner::ReportMissing();
    if (playOnAwake) Play();
}

void ParticleSystem::OnDisable() {
    Stop(true);
    if (auto* runner = ParticleSystemRunner::Current()) runner->Remove(*this);
}

void ParticleSystem::Play() {
    // A system that is still playing is not restarted, and that includes a one-shot whose last
    // particles are still alive.
    if (_playing) return;
    _playing = true;
    _time = 0.f;
    _emitDebt = 0.f;
    Emit(burstCount);
}

void ParticleSystem::Stop(bool clear) {
    _playing = false;
    if (clear) Clear();
}

void ParticleSystem::Clear() {
    _particles.clear();
}

void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count && static_cast<int>(_particles.size()) < maxParticles; ++i)
        Spawn();
}

void ParticleSystem::Spawn() {
    // A direction inside the cone: uniform azimuth, tilt up to the half-angle.
    float tilt = Random::Range(0.f, std::max(0.f, coneAngle));
    float spin = Random::Range(0.f, 360.f);
    // Tilts forward away from the axis, then spins the result around it. Swapping the two would
    // lose the spin, as forward turned about itself does not change.
    Vector3 local =
        Math::AngleAxis(spin, Math::Forward()) * (Math::AngleAxis(tilt, Math::Right()) * Math::Forward());
    Particle p;
    // Copied once at birth, so particles do not follow the object when it moves later.
    p.position = transform().position();
    p.velocity = (transform().rotation() * local) * startSpeed;
    p.lifetime = std::max(startLifetime, 1e-3f);
    p.size = startSize;
    p.color = startColor;
    _particles.push_back(p);
}

void ParticleSystem::Simulate(float dt) {
    if (dt <= 0.f) return;
    Vector3 gravity{0.f, -9.81f * gravityModifier, 0.f};
    for (auto& p : _particles) {
        p.age += dt;
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
    }
    // Removed before emitting, so that expired particles free room under `maxParticles` in the
    // same step.
    std::erase_if(_particles, [](const Particle& p) { return p.age >= p.lifetime; });

    if (!_playing) return;
    float cycle = std::max(duration, 1e-3f);
    float emitting = dt;
    // A one-shot emits only for what is left of its duration: at 0.95 of 1 second, a step of 0.1
    // counts as 0.05.
    if (!looping) emitting = std::clamp(cycle - _time, 0.f, dt);
    // Carries fractions between steps. At 10 per second and steps of 0.016 the debt grows by 0.16,
    // so the seventh step reaches 1.12, emits one and keeps 0.12. Particles refused by the limit
    // are not made up later.
    _emitDebt += emissionRate * emitting;
    int due = static_cast<int>(std::floor(_emitDebt));
    _emitDebt -= static_cast<float>(due);
    Emit(due);
    _time += dt;
    if (looping) {
        // A long step may cross several cycles, each with its burst: 1.6 seconds at a cycle of 0.5
        // gives three and leaves 0.1. The lower limit on `cycle` lets this loop end when
        // `duration` is zero.
        while (_time >= cycle) {
            _time -= cycle;
            Emit(burstCount);
        }
    } else if (_time >= cycle && _particles.empty()) {
        _playing = false;
    }
}

}  // namespace mg
