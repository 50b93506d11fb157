/*
 * Runs the enemy frame by frame: Update refreshes the eye position, lets the door and sight checks
 * change the state flags, then picks one course from them: pause, detection delay, chase, search
 * or patrol. _isDetectPlayer stands for a chase and _havePassiveDestination for a search of
 * _lastPlayerPosition; the senses set them and the movement steps act on them. _isFreezed switches
 * the whole frame off, which doors, traps, kills and scripted scenes use while a routine or an
 * outside call holds the enemy. A kill in the open reaches the player through OnHitPlayer, a kill
 * in a hiding place through timers that call Death directly.
 */
#include "Enemy/EnemyController.h"

#include <algorithm>
#include <cmath>

#include "Core/ComplexityController.h"
#include "Core/EnemyBehaviourController.h"
#include "Core/GameServices.h"
#include "Core/MonoHelper.h"
#include "Core/SoundCaption.h"
#include "Enemy/EnemyAnimations.h"
#include "Enemy/EnemyAudioController.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Random.h"
#include "Platform/Core/Time.h"
#include "Platform/Core/Transform.h"
#include "Platform/Navigation/NavMeshAgent.h"
#include "Platform/Navigation/NavMeshHit.h"
#include "Platform/Navigation/Navigation.h"
#include "Platform/Physics/RaycastHit.h"
#include "Platform/Preferences/Preferences.h"
#include "Platform/SceneData/EnumTraits.h"
#include "Platform/SceneData/FieldVisitor.h"
#include "Player/HideComponent.h"
#include "Player/PlayerController.h"
#include "UI/UIController.h"
#include "World/InvolveDoor.h"

namespace {

constexpr const char* kDetectPlayerKey = "DetectPlayer";
constexpr const char* kTrapHitKey = "TrapHit";
constexpr const char* kDeathCountKey = "DeathCount";

// Sight rays start 1.8 above the enemy's position and aim 0.5 above the player's, so they do not
// run to the floor at the player's feet.
const mg::Vector3 kEyeHeight{0.f, 1.8f, 0.f};
const mg::Vector3 kAimHeight{0.f, 0.5f, 0.f};
constexpr float kSightRayLength = 20.f;
constexpr float kRearmTime = 3.f;
constexpr float kPatrolReached = 3.f;
// Moving this far from where it last got on counts as progress toward a way point.
constexpr float kPatrolProgress = 0.5f;
constexpr float kSearchReached = 2.f;
constexpr float kScriptedWalkReached = 2.f;
constexpr float kShelterCheckDistance = 2.f;
constexpr float kNearestMeshRadius = 2.5f;
constexpr float kDoorTime = 1.f;
constexpr float kWardTime = 8.f;
// The player does not face the enemy below this angle between the two forward directions.
constexpr float kFacingAngle = 165.f;
// A half turn of the player's view takes about a second; this is well past any real one.
constexpr float kTurnTimeout = 3.f;
// KillCheck stops raising the stored count here: 49 becomes 50, and 50 stays 50.
constexpr int kDeathCountLimit = 50;

}  // namespace

void EnemyController::Visit(mg::FieldVisitor& v) {
    v("_distanceForInteraction", _distanceForInteraction);
    v("_lookAroundTime", _lookAroundTime);
    v("_patrollingSpeed", _patrollingSpeed);
    v("_speedToLastPosition", _speedToLastPosition);
    v("_moveToPlayerSpeed", _moveToPlayerSpeed);
    v("_rotateSpeed", _rotateSpeed);
    v("_detectAngle", _detectAngle);
    v("_deadDistance", _deadDistance);
    v("_speedWhenRotate", _speedWhenRotate);
    v("_angleToWaitRotate", _angleToWaitRotate);
    v("_distanceDetectWhenPlayerBack", _distanceDetectWhenPlayerBack);
    v("_distanceDetect", _distanceDetect);
    v("_delayWhenDetect", _delayWhenDetect);
    v("_distanceDetectNoize", _distanceDetectNoize);
    v("_getOutChance", _getOutChance);
    v("_wayPointGiveUpTime", _wayPointGiveUpTime);
    // Written as a negated test so that NaN fails too, since NaN > 0 is false. Zero would give up
    // a way point on the first frame without progress, and infinity would never give up.
    if (v.loading() && !(_wayPointGiveUpTime > 0.f && std::isfinite(_wayPointGiveUpTime)))
        v.Error("_wayPointGiveUpTime must be a finite number of seconds above 0");
    v("_raycastMask", _raycastMask);
    v("_player", _player);
    v("_wayPoints", _wayPoints);
    v.State("_isBlind", _isBlind);
    v.State("_noizeDetecting", _noizeDetecting);
    v.State("fearWardUsed", fearWardUsed);
    v.State("_currentWayPoint", _currentWayPoint);
    v.State("_currentWayIndex", _currentWayIndex);
    v.State("_randomWay", _randomWay);
    v.State("_isDetectPlayer", _isDetectPlayer);
    v.State("_firstDetect", _firstDetect);
    v.State("_delayDetecting", _delayDetecting);
    v.State("_timerDetect", _timerDetect);
    v.State("_timerDetectCooldown", _timerDetectCooldown);
    v.State("IdleStance", IdleStance);
    v.State("_isOpeningDoor", _isOpeningDoor);
    v.State("_havePassiveDestination", _havePassiveDestination);
    v.State("_lastPlayerPosition", _lastPlayerPosition);
    v.State("_isFreezed", _isFreezed);
    v.State("_isInRotate", _isInRotate);
    v.State("_isWatchHiding", _isWatchHiding);
    v.State("_huntClue", _huntClue);
    v.State("_watchingDistance", _watchingDistance);
    v.State("_shelterKillChanceDone", _shelterKillChanceDone);
    v.State("stopMove", stopMove);
    v.State("_rayPosition", _rayPosition);
}

// Looks up the sibling components, picks a first way point and registers the enemy. The speed
// given to the agent here is the field's value before Start replaces it from the difficulty
// settings; the movement steps set the speed again as they run.
void EnemyController::Awake() {
    const MaulgrimBehaviourEnum mode = EnemyBehaviourController::CurrentMode();
    // The Ghost replay is a walk through the chapters: the enemy is there, but blind and deaf.
    _isBlind = mode == MaulgrimBehaviourEnum::Ghost;
    _noizeDetecting = !_isBlind;
    mg::Log::Info("Maulgrim mode: " + std::string(mg::EnumName(mode)));

    InitSingelton();

    auto& go = gameObject();
    _audioController.Reset(go.GetComponent<EnemyAudioController>());
    _enemyAnimations.Reset(go.GetComponentInChildren<EnemyAnimations>(true));
    _navigationAgent.Reset(go.GetComponent<mg::NavMeshAgent>());
    if (auto* agent = _navigationAgent.Get()) {
        agent->updateRotation = true;
        agent->speed = _patrollingSpeed;
    } else {
        mg::Log::Error("EnemyController on '" + go.name() + "' has no NavMeshAgent");
    }

    // The first point is drawn at random even for an ordered route. An empty route yields null,
    // and Update then does nothing until ChangeWayPoints supplies one.
    SetWayPoint(NextWayPoint(true));

    // These two marks start clean with each enemy that wakes: Update sets the first on a
    // detection, HitTrap the second. The death count is not deleted here.
    mg::Preferences::DeleteKey(kDetectPlayerKey);
    mg::Preferences::DeleteKey(kTrapHitKey);

    // The player and the interface reach the enemy through this; the newest enemy answers.
    GameServices::Enemy().Register(*this);
}

void EnemyController::Start() {
    InitFromConfig();
    if (!_player) _player.Reset(PlayerController::Instance());
    // The player dies of the blow; it sits below the enemy and cannot see it, so the enemy hooks it.
    _playerDeath = OnHitPlayer.Subscribe([this, player = _player](DeathType type) {
        if (auto* p = player.Get()) p->Death(type, _killClue);
    });
}

void EnemyController::OnDestroy() {
    // Released first, because the subscribed lambda uses this enemy's members.
    _playerDeath.Reset();
    GameServices::Enemy().Clear(*this);
}

void EnemyController::InitFromConfig() {
    // Ten of the values loaded by Visit are replaced here by those of the current difficulty. The
    // others, such as _rotateSpeed, _delayWhenDetect and _wayPointGiveUpTime, keep what was
    // loaded.
    const GameComplexityConfig c = ComplexityController::CurrentConfig();
    _lookAroundTime = c.LookAroundTime;
    _patrollingSpeed = c.PatrollingSpeed;
    _speedToLastPosition = c.SpeedToLastPosition;
    _moveToPlayerSpeed = c.MoveToPlayerSpeed;
    _detectAngle = c.DetectAngle;
    _deadDistance = c.DeadDistance;
    _distanceDetectWhenPlayerBack = c.DistanceDetectWhenPlayerBack;
    _distanceDetect = c.DistanceDetect;
    _distanceDetectNoize = c.DistanceDetectNoize;
    _getOutChance = c.GetOutChance;
}

int EnemyController::InFloorCount() const {
    // Both borders belong to the middle floor: a height of 0.5 or 3.6 gives 1, 0.49 gives 0 and
    // 3.61 gives 2.
    const float y = transform().position().y;
    if (y > 3.6f) return 2;
    if (y >= 0.5f) return 1;
    return 0;
}

float EnemyController::DistanceToPlayer() const {
    auto* player = _player.Get();
    // Measured from the eyes, not the feet, so height counts: a player 2 away on level ground is
    // about 2.69 away here, the root of 4 + 3.24. Without a player the result is 0, so callers
    // check for one first.
    return player ? mg::Math::Distance(_rayPosition, player->transform().position()) : 0.f;
}

mg::Vector3 EnemyController::Position() const {
    return transform().position();
}

bool EnemyController::IsInDistanceTo(const mg::Transform& inputTransform, float distance) const {
    // Measured from the enemy's own position, unlike DistanceToPlayer, and the limit itself counts
    // as inside.
    return mg::Math::Distance(transform().position(), inputTransform.position()) <= distance;
}

// ---------------------------------------------------------------------------------------------
// The frame

void EnemyController::Update() {
    auto* agent = _navigationAgent.Get();
    auto* player = _player.Get();
    // A missing agent, player or way point stops the frame just as a freeze does. The eye position
    // is not refreshed on such frames either, so _rayPosition keeps its last value.
    if (!agent || !player || _wayPoints.empty() || !_currentWayPoint || _isFreezed) return;

    // A player on another floor hears the enemy muffled, unless it is close enough to kill.
    if (auto* audio = _audioController.Get()) {
        const bool muffled = player->InFloorCount() != InFloorCount() && DistanceToPlayer() > _deadDistance;
        audio->ChangeAudioSourceVolume(muffled ? 0.2f : 1.f);
    }

    // Must precede the checks below: the door ray, the sight ray, the kill ray and
    // DistanceToPlayer all start from this point. The muffling test above still works with the
    // previous frame's value.
    _rayPosition = transform().position() + kEyeHeight;

    // Opening a door also freezes the enemy, but Activate clears just the freeze. This second flag
    // keeps the senses and movement off for the full door time even if something else calls
    // Activate meanwhile.
    if (_isOpeningDoor) return;

    DoorCheck();
    if (!_isBlind) SightCheck();

    // Sight has already run this frame, so a player who comes into view ends the pause at once
    // instead of waiting for its timer.
    if (IdleStance) {
        if (!_isDetectPlayer) return;
        BreakLookAround();
    }

    if (_isDetectPlayer) {
        if (!mg::Preferences::HasKey(kDetectPlayerKey)) mg::Preferences::SetInt(kDetectPlayerKey, 1);
        // _firstDetect is cleared when the delay below has run out, so the enemy hesitates once
        // per hunt and not on each frame of the chase.
        if (_firstDetect) _delayDetecting = true;
    }

    if (_delayDetecting) {
        if (auto* animations = _enemyAnimations.Get()) animations->Idle();
        agent->isStopped = true;
        _timerDetect += mg::Time::deltaTime();
        // The frame that completes the delay still returns, so movement starts one frame later.
        // With a delay of 0.5 and frames of 0.25 s, two frames stand still and the third one
        // chases.
        if (_timerDetect >= _delayWhenDetect) {
            _firstDetect = false;
            agent->isStopped = false;
            _timerDetect = 0.f;
            _delayDetecting = false;
        }
        return;
    }

    // The senses above keep working under the ward; what it holds back is the chase, the search,
    // the patrol and the rearming below.
    if (fearWardUsed) return;

    if (_isDetectPlayer) {
        ChaseStep();
        KillCheck();
        return;
    }

    // Counts just the frames that get this far, so time spent idle, frozen, warded, hesitating or
    // chasing does not add to the three seconds.
    _timerDetectCooldown += mg::Time::deltaTime();
    if (_timerDetectCooldown >= kRearmTime) {
        _delayDetecting = true;
        _firstDetect = true;
        _timerDetectCooldown = 0.f;
    }

    // Leaving the hiding place earns a new roll: one failed HiddenPlayerCheck otherwise holds for
    // as long as the player stays hidden.
    if (!player->HidenObject()) _shelterKillChanceDone = false;

    if (_havePassiveDestination) {
        SearchStep();
        return;
    }

    // HiddenPlayerCheck raises stopMove when it starts a kill, and the patrol step must then be
    // skipped, or it would put the walking animation over the attack. The flag is lowered first so
    // that an earlier kill does not block this frame.
    stopMove = false;
    if (!_shelterKillChanceDone) HiddenPlayerCheck();
    if (stopMove) return;

    _delayDetecting = false;
    _firstDetect = true;
    // Back on patrol the hunt is over, so the next one records its own first clue.
    _huntClue = HuntClue::None;
    BackToPatroling();
}

// ---------------------------------------------------------------------------------------------
// Senses

void EnemyController::DoorCheck() {
    // The ray runs along the enemy's heading, so a door matters when it is faced within
    // _distanceForInteraction and nothing else on the mask stands in front of it.
    mg::RaycastHit hit;
    if (!mg::Physics::Raycast(_rayPosition, transform().forward(), _distanceForInteraction, _raycastMask,
                              hit))
        return;
    auto* object = hit.gameObject.Get();
    auto* door = object ? object->GetComponentInParent<InvolveDoor>() : nullptr;
    if (!door) return;

    if (!door->IsOpened()) {
        if (!door->HaveInvolvePermission()) {
            _havePassiveDestination = false;
            return;
        }
        if (!door->HaveLock() && !door->jam) {
            // The flag and the timer are set before Deactivate stops the agent and freezes the
            // frame; DoorTimer undoes both after one second. The caption is reported just when
            // Involve really left the door open.
            _isOpeningDoor = true;
            door->Involve(false, nullptr);
            // Out of sight it is only a creak: the caption tells where.
            if (auto* caption = GetComponent<SoundCaption>(); caption && door->IsOpened())
                caption->ReportAt(door->transform().position());
            StartRoutine(DoorTimer());
            Deactivate();
            return;
        }
    }
    // Reached by open doors and by closed ones with permission that are locked or jammed. With
    // permission and no jam nothing changes; a jam ends both chase and search; an open door
    // without permission ends the search alone.
    if (door->HaveInvolvePermission()) {
        if (!door->jam) return;
        _isDetectPlayer = false;
    }
    _havePassiveDestination = false;
}

mg::Routine EnemyController::DoorTimer() {
    co_await mg::Wait(kDoorTime);
    // Both holds are lifted together: the door flag here and the freeze in Activate. Clearing one
    // alone would leave Update returning early.
    _isOpeningDoor = false;
    Activate();
}

void EnemyController::SightCheck() {
    auto* player = _player.Get();
    if (!player) return;
    const mg::Vector3 playerPosition = player->transform().position();
    const mg::Vector3 direction = playerPosition + kAimHeight - _rayPosition;

    mg::RaycastHit hit;
    // A ray that hits nothing within its 20 units changes no flag, so a chase already under way
    // goes on.
    if (!mg::Physics::Raycast(_rayPosition, direction, kSightRayLength, _raycastMask, hit)) return;

    HideComponent* hidden = player->HidenObject();
    if (hit.gameObject.Get() == &player->gameObject() && !hidden) {
        // Clamped: a dot product a hair above 1 would make the angle NaN and blind the enemy.
        const float cosine =
            std::clamp(glm::dot(transform().forward(), mg::Math::Normalized(direction)), -1.f, 1.f);
        const float angle = std::acos(cosine) * 57.29578f;
        const float distance = DistanceToPlayer();
        // Two ranges apply, one inside the view angle and one outside it. With an angle of 60, a
        // range of 10 and a back range of 3, a player 8 away is seen at 45 degrees but not at 120,
        // where it takes less than 3.
        const bool seen =
            angle <= _detectAngle ? distance <= _distanceDetect : distance < _distanceDetectWhenPlayerBack;
        // There is no else: an unblocked player beyond these ranges does not end a chase. That
        // takes something between the two, or a hiding place, and is handled below.
        if (seen) {
            // Where the player stood, not which range caught it: an all-round sight still has a back.
            if (_huntClue == HuntClue::None)
                _huntClue = angle <= 90.f ? HuntClue::SeenAhead : HuntClue::SeenBehind;
            _isDetectPlayer = true;
            _havePassiveDestination = false;
        }
        return;
    }

    // From here the player is hidden or something blocks the ray. Only a chase has anything to
    // lose; it becomes a search of the place where the player was last known to be.
    if (!_isDetectPlayer) return;
    mg::Vector3 target = playerPosition;
    if (!hidden) {
        _isWatchHiding = false;
    } else {
        _isWatchHiding = true;
        // Kept for HiddenPlayerCheck: the farther away the enemy was when the player slipped into
        // hiding, the smaller its chance to pull the player out.
        _watchingDistance = DistanceToPlayer();
        auto* out = hidden->HideOutPoint();
        // The point in front of the hiding place is the better target; without one the search goes
        // to the hiding place itself.
        target = out ? out->position() : hidden->transform().position();
    }
    _lastPlayerPosition = target;
    _havePassiveDestination = true;
    _isDetectPlayer = false;
}

void EnemyController::OnMakeNoize() {
    auto* player = _player.Get();
    if (!_noizeDetecting || !player) return;
    const mg::Vector3 playerPosition = player->transform().position();
    // The range is measured from the eyes, and a noise exactly at the limit is not heard.
    if (mg::Math::Distance(playerPosition, _rayPosition) >= _distanceDetectNoize) return;
    if (IdleStance) BreakLookAround();
    mg::Log::Info("Generated noize!");
    if (_huntClue == HuntClue::None) _huntClue = HuntClue::HeardNoise;
    _lastPlayerPosition = playerPosition;
    _havePassiveDestination = true;
    // A noise turns even a running chase into a search of the spot it came from. If the player is
    // in plain view, the next SightCheck sets the chase flag again.
    _isDetectPlayer = false;
}

// ---------------------------------------------------------------------------------------------
// Movement

const mg::NavMeshPath& EnemyController::PathTo(const mg::Vector3& target) {
    // The result lives in the shared _path member, so the returned reference holds the new route
    // after the next call and should be used right away.
    const mg::Vector3 from = transform().position();
    mg::Navigation::CalculatePath(from, target, _path);
    // A target off the mesh, or cut off from it, gets a second try at the nearest mesh point
    // within 2.5 units. That path may be incomplete as well; it is returned without another check.
    if (_path.status() == mg::NavMeshPathStatus::PathComplete) return _path;
    mg::NavMeshHit nearest;
    const mg::Vector3 point =
        mg::Navigation::SamplePosition(target, kNearestMeshRadius, nearest) ? nearest.position : target;
    mg::Navigation::CalculatePath(from, point, _path);
    return _path;
}

void EnemyController::Facing(bool smooth) {
    auto* agent = _navigationAgent.Get();
    if (!agent) return;
    auto& t = transform();
    const mg::Vector3 steering = agent->steeringTarget();
    const mg::Vector3 offset = steering - t.position();
    const bool standing = mg::Math::SqrMagnitude(offset) < 1e-12f;
    const mg::Vector3 direction = standing ? steering : offset;
    // Judged before the turn below and read by the movement steps before they call Facing, so the
    // slower turning speed takes effect one frame later.
    _isInRotate =
        !standing && mg::Math::Angle(t.forward(), mg::Math::Normalized(offset)) > _angleToWaitRotate;
    // Nothing to face at all (standing on the world origin): keep the current heading.
    if (mg::Math::SqrMagnitude(direction) < 1e-12f) return;
    const mg::Quaternion target = mg::Math::LookRotation(direction);
    // The smooth turn covers a share of what is left: with a rotate speed of 5 and a frame of 0.02
    // s that is a tenth, so a 90 degree turn begins with 9 degrees and then 8.1. Without smoothing
    // the heading snaps.
    t.SetRotation(smooth ? mg::Math::Slerp(t.rotation(), target, _rotateSpeed * mg::Time::deltaTime())
                         : target);
}

void EnemyController::ChaseStep() {
    auto* agent = _navigationAgent.Get();
    auto* player = _player.Get();
    if (!agent || !player) return;
    if (auto* animations = _enemyAnimations.Get()) animations->Run();
    if (auto* audio = _audioController.Get()) audio->DetectPlayerVoice();
    agent->speed = _isInRotate ? _speedWhenRotate : _moveToPlayerSpeed;
    // The path is worked out anew each chase frame because the player moves. Going through PathTo,
    // unlike the plain destinations of search and patrol, adds the nearest-point fallback for a
    // player standing off the mesh.
    agent->SetPath(PathTo(player->transform().position()));
    Facing(true);
}

void EnemyController::BackToPatroling() {
    auto* agent = _navigationAgent.Get();
    auto* wayPoint = _currentWayPoint.Get();
    if (auto* animations = _enemyAnimations.Get()) animations->Patrolling();
    if (!agent || !wayPoint) return;
    agent->speed = _isInRotate ? _speedWhenRotate : _patrollingSpeed;
    const mg::Vector3 target = wayPoint->transform().position();
    agent->SetDestination(target);
    Facing(true);
    // Arrival needs a full stop as well as closeness, so passing within 3 units of a point at
    // speed does not yet count. The reach test comes second and is skipped on arrival.
    const bool standing = mg::Math::Magnitude(agent->velocity()) == 0.f;
    if ((standing && mg::Math::Distance(transform().position(), target) < kPatrolReached) ||
        WayPointOutOfReach())
        SetWayPoint(NextWayPoint(_randomWay));
}

// Tells the patrol to give up a point, either at the end of a path that stops short or after too
// long without progress. It updates the watch as it answers, so it is meant to run once per patrol
// frame.
bool EnemyController::WayPointOutOfReach() {
    const mg::Vector3 position = transform().position();
    // A break in the patrol (chase, search, freeze, a door) starts the watch afresh.
    const std::uint64_t frame = mg::Time::frameCount();
    // Consecutive patrol frames differ by one: after frame 100, frame 101 continues the watch and
    // frame 150 restarts it. Without this, time and distance from before a chase would count
    // against the point.
    if (_wayStepFrame + 1 != frame) {
        _wayProgressPosition = position;
        _wayStuckTime = 0.f;
    }
    _wayStepFrame = frame;
    if (AtEndOfShortPath()) return true;
    // Progress is measured from the last spot that counted, not from the previous frame, so slow
    // steps add up. Jittering within half a unit does not, and the stuck time keeps growing.
    if (mg::Math::Distance(position, _wayProgressPosition) >= kPatrolProgress) {
        _wayProgressPosition = position;
        _wayStuckTime = 0.f;
        return false;
    }
    _wayStuckTime += mg::Time::deltaTime();
    return _wayStuckTime >= _wayPointGiveUpTime;
}

bool EnemyController::AtEndOfShortPath() const {
    // A closed or locked door cuts the mesh: the path stops short, and standing at its end the
    // enemy would wait there for good.
    const auto* agent = _navigationAgent.Get();
    // An agent stopped on purpose is left out, since it stands still for another reason. The floor
    // of 0.5 on the remaining distance lets an agent with a zero stopping distance count as
    // arrived when it halts just short.
    return agent && agent->hasPath() && agent->pathStatus() != mg::NavMeshPathStatus::PathComplete &&
           mg::Math::Magnitude(agent->velocity()) == 0.f && !agent->isStopped &&
           agent->remainingDistance() <= std::max(agent->stoppingDistance, kPatrolProgress);
}

void EnemyController::SetWayPoint(mg::GameObject* wayPoint) {
    _currentWayPoint.Reset(wayPoint);
    // The watch restarts together with the point, or the new one would inherit the stuck time of
    // the old and could be dropped at once.
    _wayProgressPosition = transform().position();
    _wayStuckTime = 0.f;
}

void EnemyController::SearchStep() {
    auto* agent = _navigationAgent.Get();
    if (!agent) return;
    if (auto* animations = _enemyAnimations.Get()) animations->Run();
    agent->speed = _isInRotate ? _speedWhenRotate : _speedToLastPosition;
    // Distance to this target is taken below from the eyes, 1.8 up. On level ground the limit of 2
    // therefore leaves about 0.87 sideways, the root of 4 - 3.24, so the enemy has to come almost
    // onto the spot.
    agent->SetDestination(_lastPlayerPosition);
    Facing(true);
    // A noise behind a locked door is searched for as far as the mesh goes.
    if ((mg::Math::Magnitude(agent->velocity()) == 0.f &&
         mg::Math::Distance(_lastPlayerPosition, _rayPosition) < kSearchReached) ||
        AtEndOfShortPath()) {
        LookAround(_lookAroundTime);
        // Dropping the destination lets Update go on to the hiding check and the patrol once the
        // pause is over. The next point is taken in route order, even when the patrol itself is
        // random.
        _havePassiveDestination = false;
        SetWayPoint(NextWayPoint(false));
    }
}

mg::GameObject* EnemyController::NextWayPoint(bool random) {
    if (_wayPoints.empty()) return nullptr;
    const int count = static_cast<int>(_wayPoints.size());
    int index = mg::Random::Range(0, count);
    const auto at = [this](int i) { return _wayPoints[static_cast<std::size_t>(i)].Get(); };
    if (!random) {
        // A saved index may come from a longer route, or be negative: both start over at 0.
        // An empty slot in the route is stepped over rather than stopping the patrol.
        for (int tries = 0; tries < count; ++tries) {
            // Steps on before reading: with four points, index 3 becomes 4 and wraps to 0. The
            // loop is bounded by the count, so a route of empty slots ends after one lap and
            // yields null.
            ++_currentWayIndex;
            if (_currentWayIndex > count - 1 || _currentWayIndex < 0) _currentWayIndex = 0;
            if (at(_currentWayIndex)) break;
        }
        return at(_currentWayIndex);
    }
    // Redraw until another point comes up; a route with no other point (one point, or the same
    // one listed twice) keeps the one it has.
    const bool another = std::any_of(_wayPoints.begin(), _wayPoints.end(), [this](const auto& p) {
        return p && p.Get() != _currentWayPoint.Get();
    });
    // The redraw below ends only if some filled slot differs from the current point, which is what
    // this test makes sure of.
    if (!another) return _currentWayPoint ? _currentWayPoint.Get() : at(0);
    while (!at(index) || at(index) == _currentWayPoint.Get())
        index = mg::Random::Range(0, count);
    return at(index);
}

void EnemyController::LookAround(float time) {
    // A second request during a pause is ignored, so it neither extends nor shortens the one in
    // progress.
    if (IdleStance) return;
    IdleStance = true;
    if (auto* agent = _navigationAgent.Get()) agent->isStopped = true;
    if (auto* animations = _enemyAnimations.Get()) animations->Idle();
    if (_lookAroundRoutine) StopRoutine(_lookAroundRoutine);
    _lookAroundRoutine = StartRoutine(LookAroundTimer(time));
}

mg::Routine EnemyController::LookAroundTimer(float time) {
    co_await mg::Wait(time);
    // The id is dropped because this routine is about to end, and BreakLookAround must not stop a
    // finished one. The agent may have been disabled during the wait, as SetAngry does, and is
    // then left alone.
    _lookAroundRoutine = 0;
    IdleStance = false;
    if (auto* agent = _navigationAgent.Get(); agent && agent->enabled()) agent->isStopped = false;
}

void EnemyController::BreakLookAround() {
    // Stopping the timer matters as much as clearing the flag: left running, it would cut short
    // the next pause.
    if (_lookAroundRoutine) StopRoutine(_lookAroundRoutine);
    _lookAroundRoutine = 0;
    IdleStance = false;
    if (auto* agent = _navigationAgent.Get()) agent->isStopped = false;
}

// ---------------------------------------------------------------------------------------------
// Scripted control

void EnemyController::Activate() {
    if (auto* animations = _enemyAnimations.Get()) animations->Patrolling();
    if (auto* agent = _navigationAgent.Get()) agent->isStopped = false;
    _isFreezed = false;
}

// The freeze is a flag and not a count, so one Activate undoes any number of these calls. Callers
// that want a special pose set it afterwards, because Idle is requested here.
void EnemyController::Deactivate() {
    _isFreezed = true;
    if (auto* agent = _navigationAgent.Get()) agent->isStopped = true;
    if (auto* animations = _enemyAnimations.Get()) animations->Idle();
}

void EnemyController::ChangeWayPoints(const std::vector<mg::Ref<mg::GameObject>>& wayPoints, bool random) {
    // Only the first slot has to be filled; NextWayPoint steps over later empty ones. A refused
    // route leaves the old one in use.
    if (wayPoints.empty() || !wayPoints.front()) {
        mg::Log::Error("EnemyController.ChangeWayPoints: the route has no first point");
        return;
    }
    _wayPoints = wayPoints;
    // Index 0 matches the point set below, so an ordered patrol goes on to the second point and
    // does not visit the first twice.
    _currentWayIndex = 0;
    SetWayPoint(_wayPoints.front().Get());
    _randomWay = random;
}

void EnemyController::ChangePosition(mg::Transform& point) {
    auto* agent = _navigationAgent.Get();
    // The agent is off while the position is written, so it does not steer the transform during
    // the jump, and it starts again from the new place.
    if (agent) agent->SetEnabled(false);
    transform().SetPosition(point.position());
    if (agent) agent->SetEnabled(true);
    _isDetectPlayer = false;
    _huntClue = HuntClue::None;
}

void EnemyController::MoveToPoint(mg::Transform& point) {
    // ScriptedWalk reads the target from _currentWayPoint, so changing the way point during the
    // walk redirects it.
    _currentWayPoint.Reset(&point.gameObject());
    StartRoutine(ScriptedWalk());
}

// Walks to the current way point without touching _isFreezed until it arrives. On an enemy frozen
// beforehand, Update stays off along the way and Activate hands control back at the end.
mg::Routine EnemyController::ScriptedWalk() {
    if (auto* agent = _navigationAgent.Get()) {
        agent->isStopped = false;
        agent->speed = _patrollingSpeed;
    }
    if (auto* animations = _enemyAnimations.Get()) animations->Patrolling();
    for (;;) {
        auto* agent = _navigationAgent.Get();
        auto* point = _currentWayPoint.Get();
        // The point or the agent went away under the walk: hand the enemy back as if it arrived.
        if (!agent || !point) {
            Activate();
            co_return;
        }
        const mg::Vector3 target = point->transform().position();
        // Standing still within 2 units is arrival, so a walk to a point the enemy already stands
        // at ends on its first pass, before a destination is set.
        if (mg::Math::Magnitude(agent->velocity()) == 0.f &&
            mg::Math::Distance(transform().position(), target) < kScriptedWalkReached) {
            Activate();
            co_return;
        }
        agent->SetDestination(target);
        Facing(false);
        co_await mg::NextFrame();
    }
}

void EnemyController::SetAngry(mg::Transform* point) {
    Deactivate();
    // Activate alone does not undo this: it clears the freeze but leaves the agent disabled.
    // ChangePosition is the method here that enables it again.
    if (auto* agent = _navigationAgent.Get()) agent->SetEnabled(false);
    if (auto* animations = _enemyAnimations.Get()) animations->Angry();
    if (point) {
        // Attached without keeping the world position, then zeroed, so the enemy takes on exactly
        // the place and heading of the point.
        transform().SetParent(point, false);
        transform().SetLocalPosition(mg::Vector3(0.f));
        transform().SetLocalRotation(mg::Math::Identity());
    }
}

void EnemyController::MuteVoice() {
    if (auto* audio = _audioController.Get()) audio->MuteVoice();
}

void EnemyController::UnMuteVoice() {
    if (auto* audio = _audioController.Get()) audio->UnMuteVoice();
}

// ---------------------------------------------------------------------------------------------
// Kill in the open

void EnemyController::KillCheck() {
    auto* player = _player.Get();
    if (!player) return;
    const mg::Vector3 playerPosition = player->transform().position();
    const float d = mg::Math::Distance(transform().position(), playerPosition);
    mg::RaycastHit hit;
    // Two distances must fit: the ray from the eyes has to meet the player first within
    // _deadDistance, and the distance between the two positions may not exceed it either. A wall
    // or a closed door in between therefore prevents the kill.
    if (!mg::Physics::Raycast(_rayPosition, playerPosition - _rayPosition, _deadDistance, _raycastMask, hit))
        return;
    if (hit.gameObject.Get() != &player->gameObject() || player->HidenObject() || d > _deadDistance) return;

    Deactivate();
    // Turned before the angle is taken, so the result describes the player's view: 180 is face to
    // face and is struck at once, while 90 is a player looking sideways, who is turned round
    // first.
    transform().LookAt(playerPosition);
    player->DisableControls();
    const float angle = mg::Math::Angle(transform().forward(), player->transform().forward());
    const mg::Vector3 position = transform().position();
    // The number ties the callbacks below to this kill. StartAttack compares it, so a timer left
    // over from an earlier kill has no effect on a later one.
    const int kill = ++_killCount;
    _attackStarted = false;
    // Copied because patrol frames and ChangePosition clear _huntClue, while the clue is still
    // needed when the blow lands.
    _killClue = _huntClue;
    // Without its look component the player could never finish turning: strike at once then.
    if (angle < kFacingAngle && player->Rotate()) {
        const mg::Ref<EnemyController> self(this);
        player->RotateTo({position.x, _rayPosition.y, position.z}, [self, kill] {
            if (auto* e = self.Get()) e->StartAttack(kill);
        });
        // A turn cut short (hiding cancels it) would leave both frozen for good: strike anyway.
        StartRoutine(MonoHelper::Delay(
            [self, kill] {
                if (auto* e = self.Get()) e->StartAttack(kill);
            },
            kTurnTimeout));
    } else {
        StartAttack(kill);
    }

    const int count = mg::Preferences::HasKey(kDeathCountKey) ? mg::Preferences::GetInt(kDeathCountKey) : 0;
    if (count < kDeathCountLimit) mg::Preferences::SetInt(kDeathCountKey, count + 1);
}

void EnemyController::StartAttack(int kill) {
    // The end of the turn and the timeout both call this, and whichever comes first strikes. If
    // the turn of kill 3 ends after one second, its timeout at three seconds finds the attack
    // already started.
    if (kill != _killCount || _attackStarted) return;
    _attackStarted = true;
    Attack();
}

void EnemyController::Attack() {
    if (auto* audio = _audioController.Get()) audio->PriorityPlay(audio->AttackPlayerVoices());
    StartRoutine(HitSoundLater(0.6f));
    if (auto* animations = _enemyAnimations.Get()) {
        // The swing itself reports the hit, which reaches the player through the subscription made
        // in Start. The hit sound runs on its own timer from the same moment.
        animations->Attack([enemy = mg::Ref<EnemyController>(this)] {
            if (auto* e = enemy.Get()) e->RaiseHitPlayer();
        });
    } else {
        // No body to swing: the blow still lands when the swing would have.
        StartRoutine(AttackLanded(0.65f));
    }
}

mg::Routine EnemyController::HitSoundLater(float delay) {
    co_await mg::Wait(delay);
    if (auto* audio = _audioController.Get()) audio->HitSound();
}

mg::Routine EnemyController::AttackLanded(float delay) {
    co_await mg::Wait(delay);
    RaiseHitPlayer();
}

void EnemyController::RaiseHitPlayer() {
    // Both the animation callback and the timed fallback end here, so subscribers need not know
    // which of them landed the blow.
    OnHitPlayer.Invoke(DeathType::Maulgrim);
}

// ---------------------------------------------------------------------------------------------
// Hidden player

void EnemyController::HiddenPlayerCheck() {
    auto* player = _player.Get();
    auto* hide = player ? player->HidenObject() : nullptr;
    // The enemy must have been chasing when the player hid. A player hidden unnoticed is passed
    // by, and so is one under a table.
    if (!hide || !_isWatchHiding || hide->HidenName() == HidenObjectName::Table) return;
    if (mg::Math::Distance(hide->transform().position(), transform().position()) >= kShelterCheckDistance)
        return;
    const float roll = mg::Random::Range(0.f, 100.f);
    // Half a point is lost per unit of distance: a base chance of 80 and a player watched from 10
    // away give 75, so a roll of 75 or less kills. A chance below zero can't be met, as the roll
    // starts at 0.
    const float chance = _getOutChance - 0.5f * _watchingDistance;
    if (roll <= chance) {
        stopMove = true;
        KillOnShelter(HuntClue::SearchedHiding);
    } else {
        _shelterKillChanceDone = true;
    }
}

void EnemyController::MaulgrimKillOnShelter() {
    // From outside, only the player coming out beside the enemy asks for this.
    KillOnShelter(HuntClue::CaughtLeavingHiding);
}

void EnemyController::KillOnShelter(HuntClue clue) {
    auto* player = _player.Get();
    auto* hide = player ? player->HidenObject() : nullptr;
    if (!hide) {
        mg::Log::Error("MaulgrimKillOnShelter: the player is not hidden");
        return;
    }
    // Set before the branch, because both scenes copy the clue into their timers. The watch and
    // roll flags are cleared as well, so this hiding leaves nothing behind for the next one.
    _killClue = clue;
    _isWatchHiding = false;
    _shelterKillChanceDone = false;
    // The shelf has its own scene; any other hiding place, whatever its name, gets the bed scene.
    if (hide->HidenName() == HidenObjectName::Shelf)
        GetOutOfLocker();
    else
        GetOutOfBad();
    if (auto* ui = UIController::Instance()) ui->HideInteractButton();
}

// Plays the kill at a locker: the enemy turns and freezes at once, the door moves after 0.1 s, and
// the blow and the death come together at 1.2 s. OnHitPlayer is not raised on this path.
void EnemyController::GetOutOfLocker() {
    auto* player = _player.Get();
    auto* hide = player ? player->HidenObject() : nullptr;
    if (!hide) {
        mg::Log::Error("GetOutOfLocker: the player is not hidden");
        return;
    }
    transform().LookAt(player->transform().position());
    _isFreezed = true;
    if (auto* animations = _enemyAnimations.Get()) animations->GetOutOfLocker();
    if (auto* audio = _audioController.Get()) audio->GetOutPlayer();
    // Each step on its own timer from this moment, so the scene keeps its beat whatever the frame rate.
    const mg::Ref<HideComponent> place(hide);
    // The timers work on their own copies of the references and test them when they fire, since
    // the player, the hiding place or the audio may be gone by then. The clue is copied by value
    // for the same delay.
    const mg::Ref<PlayerController> victim = _player;
    const mg::Ref<EnemyAudioController> audio = _audioController;
    const HuntClue clue = _killClue;
    StartRoutine(MonoHelper::Delay(
        [place] {
            if (auto* h = place.Get()) h->DoorAnim(false, 2.6f);
        },
        0.1f));
    StartRoutine(MonoHelper::Delay(
        [victim, audio, clue] {
            if (auto* a = audio.Get()) a->HitSound();
            if (auto* p = victim.Get()) p->Death(DeathType::Maulgrim_Locker, clue);
        },
        1.2f));
}

void EnemyController::GetOutOfBad() {
    auto* player = _player.Get();
    auto* hide = player ? player->HidenObject() : nullptr;
    if (!hide) {
        mg::Log::Error("GetOutOfBad: the player is not hidden");
        return;
    }
    transform().LookAt(player->transform().position());
    _isFreezed = true;
    if (auto* animations = _enemyAnimations.Get()) animations->GetOutOfBad();
    const mg::Ref<HideComponent> place(hide);
    const mg::Ref<PlayerController> victim = _player;
    const mg::Ref<EnemyAudioController> audio = _audioController;
    const mg::Ref<EnemyController> self(this);
    const HuntClue clue = _killClue;
    // The timers are independent and add up to one scene: the player's view turns to a point one
    // unit above the enemy's position at 0.1 s, the bed moves at 0.2, death follows at 0.6 and the
    // hit sound at 0.9.
    StartRoutine(MonoHelper::Delay(
        [victim, self] {
            auto* p = victim.Get();
            auto* e = self.Get();
            if (p && e) p->RotateVerticalTo(e->transform().position() + mg::Math::Up(), [] {});
        },
        0.1f));
    StartRoutine(MonoHelper::Delay(
        [place, audio] {
            if (auto* a = audio.Get()) a->GetOutPlayer();
            if (auto* h = place.Get()) h->BadAnim(1.f);
        },
        0.2f));
    StartRoutine(MonoHelper::Delay(
        [victim, clue] {
            if (auto* p = victim.Get()) p->Death(DeathType::Maulgrim_Bed, clue);
        },
        0.6f));
    StartRoutine(MonoHelper::Delay(
        [audio] {
            if (auto* a = audio.Get()) a->HitSound();
        },
        0.9f));
}

// ---------------------------------------------------------------------------------------------
// Trap and fear ward

void EnemyController::HitTrap() {
    mg::Preferences::SetInt(kTrapHitKey, 1);
    // Comes before the trap animation because Deactivate asks for Idle, which would otherwise
    // replace it. No timer is started: the enemy stays caught until LeaveTrap or another call to
    // Activate.
    Deactivate();
    if (auto* animations = _enemyAnimations.Get()) animations->HitTrap();
    if (auto* audio = _audioController.Get()) audio->HitTrapVoice();
}

void EnemyController::LeaveTrap() {
    if (auto* animations = _enemyAnimations.Get()) animations->LeaveTrap();
    Activate();
}

// Borrows the trap's pose and voice but leaves the trap mark in the preferences alone. Two holds
// begin here: the freeze, which UnStun lifts, and the ward flag, which runs out after eight
// seconds by itself.
void EnemyController::Stun() {
    Deactivate();
    if (auto* animations = _enemyAnimations.Get()) animations->HitTrap();
    if (auto* audio = _audioController.Get()) audio->HitTrapVoice();
    fearWardUsed = true;
    StartRoutine(WardTimer());
}

mg::Routine EnemyController::WardTimer() {
    co_await mg::Wait(kWardTime);
    fearWardUsed = false;
}

void EnemyController::UnStun() {
    if (auto* animations = _enemyAnimations.Get()) animations->LeaveTrap();
    Activate();
    // Called directly because the ward may still hold back Update's own patrol step. If UnStun
    // comes after five seconds, the agent already has a destination for the three that remain.
    BackToPatroling();
}
