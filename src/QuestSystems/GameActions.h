#pragma once

#include <functional>
#include <vector>

#include "Core/SceneSingelton.h"
#include "Platform/Core/Event.h"
#include "Platform/Core/Ref.h"
#include "Platform/Core/Routine.h"

namespace mg {
class Animator;
class GameObject;
}  // namespace mg
class PlayerAnimationEvent;
class PlayerController;
class EnemyController;
class UIController;

/// The scripted scenes in which the player's animation drives the body instead of the player:
/// the three wake-ups, the balcony fall and the end of the game.
class GameActions : public SceneSingelton<GameActions> {
    MG_COMPONENT(GameActions)
public:
    void Visit(mg::FieldVisitor& v) override;
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    /// Chapter One at scene load; `deactivateEnemy` stages the enemy's walk past the door.
    void UnsleepPlayerFirstRoom(bool deactivateEnemy);
    /// Chapters Two to Four at scene load: the player wakes in the hall and has control at once.
    void UnsleepMainHole();
    /// Chapter Five at scene load.
    void UnsleepPlayerSecondRoom();
    void FallFromBalkonyGameAction();
    /// The end of chapter Five; the win window opens 3 s later.
    void EndGameAction();

    /// True while a scripted scene moves the player.
    bool PlayerDriven() const { return _playerDriven; }

private:
    void DisablePlayerControls();
    void EnablePlayerControls();
    void StartEnemyGoing();
    void OnEndStartAction();
    void OnFallFromBalkonyActionEnd();
    void Delay(std::function<void()> callback, float seconds);
    void TakeSceneObjects();

    mg::Ref<mg::Animator> _playerAnimation;
    mg::Ref<PlayerAnimationEvent> _playerAnimationEvent;
    mg::Ref<PlayerController> _playerController;
    mg::Ref<mg::Animator> _enemyAnimation;
    mg::Ref<EnemyController> _enemyController;
    mg::Ref<mg::GameObject> _enemyEndCrossPoint;
    mg::Ref<mg::GameObject> _enemyStartCrossPoint;
    mg::Ref<mg::GameObject> _enemyStartCrossPointOnSecondUnsleep;
    mg::Ref<mg::GameObject> _enemyEndPoint;
    mg::Ref<mg::GameObject> _playerMainHolePoint;
    bool _deactivateEnemy = true;
    mg::Ref<UIController> _uiController;

    bool _playerDriven = false;
    bool _taken = false;
    std::vector<mg::Subscription> _subscriptions;
};
