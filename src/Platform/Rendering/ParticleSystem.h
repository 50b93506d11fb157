#pragma once

#include <memory>
#include <vector>

#include "Platform/Core/Color.h"
#include "Platform/Core/Component.h"
#include "Platform/Core/Math.h"

namespace mg {

class Material;

/// A point emitter: particles leave the object's position inside a cone around its forward
/// direction and live out their lifetime. The engine moves them after the frame's updates, in
/// game time; the renderer draws `particles()` as camera-facing quads.
class ParticleSystem : public Component {
    MG_COMPONENT(ParticleSystem)
public:
    struct Particle {
        Vector3 position{0.f};  // world space
        Vector3 velocity{0.f};
        float age = 0.f;
        float lifetime = 1.f;
        float size = 1.f;
        Color color;
    };

    /// Seconds of one emission cycle [Limits: > 0]; a looping system starts the next one.
    float duration = 5.f;
    bool looping = true;
    bool playOnAwake = true;
    /// Seconds a particle lives [Limits: > 0].
    float startLifetime = 5.f;
    /// Metres per second along its direction.
    float startSpeed = 5.f;
    /// Metres across.
    float startSize = 1.f;
    Color startColor = Color::White();
    /// Particles per second while playing.
    float emissionRate = 10.f;
    /// Particles emitted at once when a cycle starts.
    int burstCount = 0;
    /// Half-angle of the emission cone in degrees; 0 shoots straight along forward.
    float coneAngle = 25.f;
    /// Multiples of 9.81 m/s^2 pulling down.
    float gravityModifier = 0.f;
    /// [Limits: >= 0] emission pauses while this many are alive.
    int maxParticles = 1000;
    std::shared_ptr<Material> material;

    void Visit(FieldVisitor& v) override;

    /// Starts emitting (from the beginning of a cycle when stopped).
    void Play();
    /// Stops emitting; live particles fade out on their own unless `clear`.
    void Stop(bool clear = false);
    /// Removes every live particle.
    void Clear();
    /// Emits `count` particles now, playing or not.
    void Emit(int count);
    /// True from Play until Stop, or until a one-shot cycle has ended and its particles are gone.
    bool isPlaying() const { return _playing; }
    bool isEmitting() const { return _playing && (looping || _time < duration); }
    const std::vector<Particle>& particles() const { return _particles; }
    int particleCount() const { return static_cast<int>(_particles.size()); }

    /// Moves the particles by `dt` game seconds (the engine calls this once a frame).
    void Simulate(float dt);

    void OnEnable() override;
    void OnDisable() override;

private:
    void Spawn();

    std::vector<Particle> _particles;
    bool _playing = false;
    float _time = 0.f;
    float _emitDebt = 0.f;
};

}  // namespace mg
