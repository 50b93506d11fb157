#pragma once

#include <cstdint>
#include <vector>

#include "Core/DeathCause.h"
#include "Core/IEnemyService.h"
#include "Core/SceneSingelton.h"
#include "Enums/GameEnums.h"
#include "Platform/Core/Event.h"
#include "Platform/Core/Math.h"
#include "Platform/Core/Ref.h"
#include "Platform/Core/Routine.h"
#include "Platform/Navigation/NavMeshPath.h"
#include "Platform/Physics/Physics.h"

namespace mg {
class GameObject;
class NavMeshAgent;
class Transform;
}  // namespace mg

class EnemyAnimations;
class EnemyAudioController;
class HideComponent;
class PlayerController;

/// The Maulgrim's brain: patrols its way points, sees and hears the player, notices with a short
/// delay, chases on fresh paths, opens doors, searches where the player vanished, pulls hidden
/// players out of beds and lockers, and kills. One per game scene.
class EnemyController : public SceneSingelton<EnemyController>, public IEnemyService {
    MG_COMPONENT(EnemyController)
public:
    void Visit(mg::FieldVisitor& v) override;
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    /// Raised by the blow of an attack in the open.
    mg::Event<DeathType> OnHitPlayer;
    /// Raised when a scripted walk hands the enemy back to its own update, right after it activated.
    mg::Event<> OnScriptedWalkEnded;

    // Scripted control.
    void Activate();
    void Deactivate() override;
    /// `wayPoints` must not be empty; random choice wants at least two.
    void ChangeWayPoints(const std::vector<mg::Ref<mg::GameObject>>& wayPoints, bool random);
    /// Teleports onto the point's position and drops the chase.
    void ChangePosition(mg::Transform& point);
    /// Walks a frozen enemy to the point, then hands it back to its patrol.
    void MoveToPoint(mg::Transform& point);
    /// The end-of-game pose, seated on `point` when one is given.
    void SetAngry(mg::Transform* point);
    void MuteVoice();
    void UnMuteVoice();
    void ChangeNoizeDetecting(bool detect) { _noizeDetecting = detect; }
    /// One patrol step toward the current way point.
    void BackToPatroling();
    /// From the enemy's feet, not its eyes. [distance: world units]
    bool IsInDistanceTo(const mg::Transform& inputTransform, float distance) const override;

    // Tuning, world units / degrees / seconds.
    void ChangeLookAroundTime(float value) { _lookAroundTime = value; }
    void ChangePatrollingSpeed(float value) { _patrollingSpeed = value; }
    void ChangeSpeedToLastPosition(float value) { _speedToLastPosition = value; }
    void ChangeMoveToPlayerSpeed(float value) { _moveToPlayerSpeed = value; }
    void ChangeDetectAngle(float value) { _detectAngle = value; }
    void ChangeDeadDistance(float value) { _deadDistance = value; }
    void ChangeDistanceDetectWhenPlayerBack(float value) { _distanceDetectWhenPlayerBack = value; }
    void ChangeDistanceDetect(float value) { _distanceDetect = value; }
    void ChangeDistanceDetectNoize(float value) { _distanceDetectNoize = value; }
    void ChangeDetectTime(float value) { _delayWhenDetect = value; }

    // The hunt.
    /// The player made a noise; heard when it is closer than the hearing range.
    void OnMakeNoize() override;
    /// Pulls the hidden player out of the hiding place and kills.
    void MaulgrimKillOnShelter() override;
    void GetOutOfLocker();
    void GetOutOfBad();
    /// Frozen until UnStun; warded (no chase, no kill) for 8 s.
    void Stun() override;
    void UnStun() override;
    /// Frozen until LeaveTrap.
    void HitTrap();
    void LeaveTrap();

    bool IsDetectPlayer() const override { return _isDetectPlayer; }
    mg::Vector3 Position() const override;
    /// 1 for 0.5 <= y <= 3.6, 2 above, 0 below.
    int InFloorCount() const override;

    // Read-only state for the fear monitor, tools and tests.
    bool IsFreezed() const { return _isFreezed; }
    bool IsNoticing() const { return _delayDetecting; }
    bool IsSearching() const { return _havePassiveDestination; }
    bool IsOpeningDoor() const { return _isOpeningDoor; }
    bool IsWatchHiding() const { return _isWatchHiding; }
    bool ShelterKillChanceDone() const { return _shelterKillChanceDone; }
    bool IsBlind() const { return _isBlind; }
    /// What started the current hunt; None while it patrols.
    HuntClue Clue() const { return _huntClue; }
    /// What the last kill was told: the hunt's clue, or how it came upon the hiding player.
    HuntClue KillClue() const { return _killClue; }
    bool NoizeDetecting() const { return _noizeDetecting; }
    float WatchingDistance() const { return _watchingDistance; }
    mg::Vector3 LastPlayerPosition() const { return _lastPlayerPosition; }
    mg::Vector3 RayPosition() const { return _rayPosition; }
    mg::GameObject* CurrentWayPoint() const { return _currentWayPoint.Get(); }
    const std::vector<mg::Ref<mg::GameObject>>& WayPoints() const { return _wayPoints; }
    float DistanceDetect() const { return _distanceDetect; }
    float DistanceDetectWhenPlayerBack() const { return _distanceDetectWhenPlayerBack; }
    float DetectAngle() const { return _detectAngle; }
    float DeadDistance() const { return _deadDistance; }
    float DistanceDetectNoize() const { return _distanceDetectNoize; }
    float GetOutChance() const { return _getOutChance; }
    float DelayWhenDetect() const { return _delayWhenDetect; }
    float WayPointGiveUpTime() const { return _wayPointGiveUpTime; }
    float LookAroundTime() const { return _lookAroundTime; }
    mg::NavMeshAgent* Agent() const { return _navigationAgent.Get(); }
    PlayerController* Player() const { return _player.Get(); }

    bool fearWardUsed = false;
    /// Looking around after a search.
    bool IdleStance = false;
    /// Set by the hidden-player check when it pulls the player out this frame.
    bool stopMove = false;

private:
    void InitFromConfig();
    float DistanceToPlayer() const;
    mg::GameObject* NextWayPoint(bool random);
    void SetWayPoint(mg::GameObject* wayPoint);
    /// The current way point cannot be reached: the path ends short, or no progress for a while.
    bool WayPointOutOfReach();
    /// Standing at the end of a path that stops short of where it was asked to go.
    bool AtEndOfShortPath() const;
    void DoorCheck();
    void SightCheck();
    void ChaseStep();
    void SearchStep();
    void Facing(bool smooth);
    const mg::NavMeshPath& PathTo(const mg::Vector3& target);
    void LookAround(float time);
    void BreakLookAround();
    void KillCheck();
    void StartAttack(int kill);
    void Attack();
    void HiddenPlayerCheck();
    void KillOnShelter(HuntClue clue);
    void RaiseHitPlayer();

    mg::Routine LookAroundTimer(float time);
    mg::Routine DoorTimer();
    mg::Routine ScriptedWalk();
    void StopScriptedWalk();
    mg::Routine WardTimer();
    mg::Routine HitSoundLater(float delay);
    mg::Routine AttackLanded(float delay);

    float _distanceForInteraction = 3.5f;
    float _lookAroundTime = 1.5f;
    float _patrollingSpeed = 2.5f;
    float _speedToLastPosition = 3.f;
    float _moveToPlayerSpeed = 3.5f;
    float _rotateSpeed = 2.5f;
    float _detectAngle = 100.f;
    float _deadDistance = 2.f;
    float _speedWhenRotate = 0.001f;
    float _angleToWaitRotate = 60.f;
    float _distanceDetectWhenPlayerBack = 10.f;
    float _distanceDetect = 10.f;
    float _delayWhenDetect = 1.f;
    float _distanceDetectNoize = 20.f;
    float _getOutChance = 35.f;
    /// Patrol seconds without progress toward a way point before the enemy moves on to the next.
    float _wayPointGiveUpTime = 5.f;

    int _raycastMask = mg::Physics::kDefaultRaycastLayers;
    mg::Ref<PlayerController> _player;
    std::vector<mg::Ref<mg::GameObject>> _wayPoints;
    bool _isBlind = false;
    bool _noizeDetecting = true;

    mg::Ref<EnemyAudioController> _audioController;
    mg::Ref<EnemyAnimations> _enemyAnimations;
    mg::Ref<mg::NavMeshAgent> _navigationAgent;

    mg::Ref<mg::GameObject> _currentWayPoint;
    int _currentWayIndex = 0;
    bool _randomWay = false;
    // The no-progress watch on the current way point: where the enemy last got on, how long ago
    // (patrol time only), and the frame of the last patrol step, so a break restarts the watch.
    mg::Vector3 _wayProgressPosition{0.f};
    float _wayStuckTime = 0.f;
    std::uint64_t _wayStepFrame = 0;
    bool _isDetectPlayer = false;
    bool _firstDetect = false;
    bool _delayDetecting = false;
    float _timerDetect = 0.f;
    float _timerDetectCooldown = 0.f;
    mg::RoutineId _lookAroundRoutine = 0;
    bool _isOpeningDoor = false;
    bool _havePassiveDestination = false;
    mg::Vector3 _lastPlayerPosition{0.f};
    bool _isFreezed = false;
    bool _isInRotate = false;
    bool _isWatchHiding = false;
    float _watchingDistance = 0.f;
    bool _shelterKillChanceDone = false;
    mg::Vector3 _rayPosition{0.f};
    // Which kill the pending blow belongs to, so a late turn callback never strikes twice.
    int _killCount = 0;
    bool _attackStarted = false;
    // The hunt's first clue stays until the enemy goes back to its patrol; the kill keeps its own.
    HuntClue _huntClue = HuntClue::None;
    HuntClue _killClue = HuntClue::None;

    // Reused every chase frame, so the chase allocates nothing once warmed up.
    mg::NavMeshPath _path;
    mg::Subscription _playerDeath;
    /// The walk MoveToPoint started; a trap or the final rage ends it where the enemy stands.
    mg::RoutineId _scriptedWalk = 0;
};
