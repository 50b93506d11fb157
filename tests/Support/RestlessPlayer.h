#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <random>
#include <vector>

#include "Platform/Core/Math.h"
#include "Platform/Navigation/NavMeshPath.h"

class EnemyController;
class HideComponent;
class PlayerController;

namespace mgtest {

/// A soak's restless player: walks or runs to random spots, hides, waits, and now and then uses a
/// fear ward (the enemy stunned for 5 s). Seen and chased, it sometimes runs for the nearest cover.
/// It moves the body as a script would, along mesh paths; the soak reports kills and deaths.
class RestlessPlayer {
public:
    enum class State { Walking, Waiting, Hidden, Caught, Dead, Stunning };
    using SpotPicker = std::function<mg::Vector3(RestlessPlayer&)>;

    /// `step`: the soak's frame length; `spot`: a random place to walk to in the soak's scene.
    RestlessPlayer(std::uint32_t seed, float step, SpotPicker spot);

    /// The scene's player, enemy and hiding places (again after every reload).
    void Attach(PlayerController& player, EnemyController& enemy, std::vector<HideComponent*> hides);
    /// Back to waiting until `until`, as after a respawn or a chapter restart.
    void Reset(double until = 0.0);
    void Step(double now);

    /// A kill took the controls: nothing more until the death.
    void Caught() { _state = State::Caught; }
    /// Lies dead until the soak puts it back with Reset.
    void Died() { _state = State::Dead; }
    State state() const { return _state; }

    float Uniform(float a, float b) { return std::uniform_real_distribution<float>(a, b)(_rng); }
    mg::Vector3 RandomSpot() { return _spot(*this); }

    int hides = 0;
    int wards = 0;
    /// Left a hiding place with the enemy at hand and was pulled out.
    int pulledOut = 0;

private:
    HideComponent* Nearest(const mg::Vector3& from) const;
    void GoTo(const mg::Vector3& target, bool run);
    void Walk();
    void Choose(double now);
    void Hide(double now);
    void Leave(double now);

    std::mt19937 _rng;
    float _step;
    SpotPicker _spot;
    PlayerController* _player = nullptr;
    EnemyController* _enemy = nullptr;
    std::vector<HideComponent*> _hides;
    HideComponent* _target = nullptr;
    State _state = State::Waiting;
    double _until = 0.0;
    bool _running = false;
    bool _arrived = true;
    bool _hiding = false;
    mg::NavMeshPath _path;
    std::size_t _corner = 0;
};

}  // namespace mgtest
