/*
 * Simulates a player as a state machine that the soak advances with one Step per frame. Choose
 * rolls the next action, GoTo plans a path, Walk follows it, and arrival leads to Hide or to a new
 * choice. Timed states end when the caller's clock reaches _until. All chance comes from one
 * seeded generator, so an added or removed draw shifts every later decision. Attach must come
 * before the first Step.
 */
#include "Support/RestlessPlayer.h"

#include <algorithm>
#include <utility>

#include "Enemy/EnemyController.h"
#include "Platform/Core/Transform.h"
#include "Platform/Navigation/NavMeshHit.h"
#include "Platform/Navigation/Navigation.h"
#include "Player/FirstPersonController.h"
#include "Player/HideComponent.h"
#include "Player/PlayerController.h"
#include "Player/PlayerFixture.h"

namespace mgtest {
namespace {
constexpr float kWalkSpeed = 1.5f;
constexpr float kRunSpeed = 3.7f;
// Leaving a hiding place this close to the enemy gets the player pulled out, as the interaction has it.
constexpr float kPullOutDistance = 2.7f;
}  // namespace

RestlessPlayer::RestlessPlayer(std::uint32_t seed, float step, SpotPicker spot)
    : _rng(seed), _step(step), _spot(std::move(spot)) {}

// The pointers are not owned and must outlive their use. The list of hiding places must not be
// empty, as Nearest and Choose both pick from it unchecked.
void RestlessPlayer::Attach(PlayerController& player, EnemyController& enemy,
                            std::vector<HideComponent*> hides) {
    _player = &player;
    _enemy = &enemy;
    _hides = std::move(hides);
}

void RestlessPlayer::Reset(double until) {
    _state = State::Waiting;
    _until = until;
    _hiding = false;
    _arrived = true;
    _target = nullptr;
}

void RestlessPlayer::Step(double now) {
    switch (_state) {
        case State::Walking:
            // The roll is made on each step of a chase: at 60 steps a second, 3% adds up to about
            // 84% within one second (1 - 0.97^60). Once _hiding is set, no further roll can change
            // the target.
            if (_enemy->IsDetectPlayer() && !_hiding && Uniform(0, 1) < 0.03f) {
                _target = Nearest(_player->transform().position());
                GoTo(_target->HideOutPoint()->position(), true);
                _hiding = true;
            }
            Walk();
            break;
        case State::Waiting:
            if (now >= _until) Choose(now);
            break;
        case State::Hidden:
            if (now >= _until) Leave(now);
            break;
        case State::Caught:
        case State::Dead:
            break;
        case State::Stunning:
            if (now >= _until) {
                _enemy->UnStun();
                _state = State::Waiting;
                // The wait is already over, so the next Step chooses a new action.
                _until = now;
            }
            break;
    }
    // Checked after the switch, so an arrival is acted on in the same step that reached it.
    if (_state == State::Walking && _arrived) {
        if (_hiding)
            Hide(now);
        else
            Choose(now);
    }
}

// Compares straight-line distances, so the nearest place may still be a longer walk.
HideComponent* RestlessPlayer::Nearest(const mg::Vector3& from) const {
    return *std::min_element(_hides.begin(), _hides.end(), [&from](HideComponent* a, HideComponent* b) {
        return mg::Math::Distance(a->transform().position(), from) <
               mg::Math::Distance(b->transform().position(), from);
    });
}

void RestlessPlayer::GoTo(const mg::Vector3& target, bool run) {
    _running = run;
    _arrived = false;
    _corner = 0;
    mg::NavMeshHit from, to;
    // With no usable path the walk counts as arrived at once, which keeps the player from standing
    // in Walking for good.
    if (!mg::Navigation::SamplePosition(_player->transform().position(), 1.f, from) ||
        !mg::Navigation::SamplePosition(target, 1.f, to) ||
        !mg::Navigation::CalculatePath(from.position, to.position, _path) || _path.corners().empty())
        _arrived = true;
}

void RestlessPlayer::Walk() {
    mg::Vector3 pos = _player->transform().position();
    // Speed times frame length is the distance per step: running with a step of 0.02 s covers 3.7
    // * 0.02 = 0.074.
    if (FollowCorners(_path.corners(), _corner, pos, (_running ? kRunSpeed : kWalkSpeed) * _step))
        _arrived = true;
    _player->transform().SetPosition(pos);
    if (_running) _player->MakeNoize(false);
}

void RestlessPlayer::Choose(double now) {
    const float roll = Uniform(0, 1);
    _hiding = false;
    // One roll picks the action: below 0.04 a ward, up to 0.3 hiding, up to 0.4 waiting, otherwise
    // a random spot. With the enemy already frozen, a roll of 0.02 falls through to hiding.
    if (roll < 0.04f && !_enemy->IsFreezed()) {
        // A fear ward: stunned now, released 5 s later, as the play screen does it.
        _enemy->Stun();
        ++wards;
        _state = State::Stunning;
        _until = now + 5.0;
    } else if (roll < 0.3f) {
        const auto pick = static_cast<std::size_t>(Uniform(0, static_cast<float>(_hides.size())));
        // Rounding can make the float draw equal its upper bound; with 4 places, a pick of 4 is
        // held to index 3.
        _target = _hides[std::min(pick, _hides.size() - 1)];
        GoTo(_target->HideOutPoint()->position(), Uniform(0, 1) < 0.5f);
        _state = State::Walking;
        _hiding = true;
    } else if (roll < 0.4f) {
        _state = State::Waiting;
        _until = now + Uniform(0.f, 3.f);
    } else {
        GoTo(RandomSpot(), Uniform(0, 1) < 0.4f);
        _state = State::Walking;
    }
    // A hiding place with no path is entered at once. A random spot with no path is left to Step,
    // which chooses again.
    if (_state == State::Walking && _arrived && _hiding) Hide(now);
}

void RestlessPlayer::Hide(double now) {
    _hiding = false;
    _target->Hide(_player->transform());
    // Stays off here and in Leave, because Walk sets the position itself.
    if (auto* mover = _player->Mover()) mover->SetEnabled(false);
    ++hides;
    _state = State::Hidden;
    _until = now + Uniform(1.f, 16.f);
}

void RestlessPlayer::Leave(double now) {
    // Tested before UnHide, so a caught player is still in hiding when the enemy strikes. Caught
    // then lasts until Died or Reset.
    if (_enemy->IsInDistanceTo(_player->transform(), kPullOutDistance)) {
        _enemy->MaulgrimKillOnShelter();
        ++pulledOut;
        _state = State::Caught;
        return;
    }
    _target->UnHide();
    if (auto* mover = _player->Mover()) mover->SetEnabled(false);
    Choose(now);
}

}  // namespace mgtest
