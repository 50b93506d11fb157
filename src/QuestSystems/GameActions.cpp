/*
 * Runs the scripted scenes by handing the player's body to its animator and taking it back when
 * the scene is over. An entry method gathers the scene objects, sets up the screen and the enemy,
 * disables the controls and fires an animator trigger. The return path comes through animation
 * events, whose handlers restore the controls and end the UI's cutscene state. The hall wake-up
 * and the game's end do not follow that path: one never takes control away, the other finishes on
 * a timer.
 */
#include "QuestSystems/GameActions.h"

#include "Core/MonoHelper.h"
#include "Enemy/EnemyController.h"
#include "Platform/Animation/Animator.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Transform.h"
#include "Platform/SceneData/FieldVisitor.h"
#include "Player/PlayerAnimationEvent.h"
#include "Player/PlayerAudioController.h"
#include "Player/PlayerController.h"
#include "Player/PlayerRotate.h"
#include "UI/UIController.h"

void GameActions::Visit(mg::FieldVisitor& v) {
    v("_enemyEndCrossPoint", _enemyEndCrossPoint);
    v("_enemyStartCrossPoint", _enemyStartCrossPoint);
    v("_enemyStartCrossPointOnSecondUnsleep", _enemyStartCrossPointOnSecondUnsleep);
    v("_enemyEndPoint", _enemyEndPoint);
    v("_playerMainHolePoint", _playerMainHolePoint);
    v("_deactivateEnemy", _deactivateEnemy);
}

void GameActions::Awake() {
    InitSingelton();
}

void GameActions::Start() {
    TakeSceneObjects();
}

void GameActions::OnDestroy() {
    // The handlers capture `this`, so the subscriptions are let go together with the component.
    _subscriptions.clear();
}

// The sequencer may call a wake-up from its own Start, before ours has run.
void GameActions::TakeSceneObjects() {
    if (_taken) return;
    // Set before the lookups, so a second call neither repeats them nor subscribes twice, even if
    // the first found no player.
    _taken = true;
    _uiController.Reset(UIController::Instance());
    _enemyController.Reset(EnemyController::Instance());
    _playerController.Reset(PlayerController::Instance());
    if (auto* enemy = _enemyController.Get())
        _enemyAnimation.Reset(enemy->gameObject().GetComponentInChildren<mg::Animator>());
    auto* player = _playerController.Get();
    if (!player) {
        mg::Log::Error("Game actions found no player");
        return;
    }
    _playerAnimation.Reset(player->gameObject().GetComponent<mg::Animator>());
    _playerAnimationEvent.Reset(player->gameObject().GetComponent<PlayerAnimationEvent>());
    if (auto* events = _playerAnimationEvent.Get()) {
        _subscriptions.push_back(events->OnPlayerEndWayToTable.Subscribe([this] { OnEndStartAction(); }));
        _subscriptions.push_back(events->OnHalfWayToTableInOffice.Subscribe([this] { StartEnemyGoing(); }));
        _subscriptions.push_back(
            events->OnFallFromBalkonyEnd.Subscribe([this] { OnFallFromBalkonyActionEnd(); }));
    }
}

void GameActions::DisablePlayerControls() {
    // Raised even when there is no player or animator, so PlayerDriven reports the scene and not
    // the success of the lookups.
    _playerDriven = true;
    if (auto* player = _playerController.Get()) {
        player->DisableControls();
        if (auto* look = player->Rotate()) look->SetEnabled(false);
    }
    // The animator is off during normal play and must be running before a caller sets its trigger.
    if (auto* animator = _playerAnimation.Get()) animator->SetEnabled(true);
}

void GameActions::EnablePlayerControls() {
    _playerDriven = false;
    // The animator stops first, so it no longer moves the body once the player's own controls are
    // back.
    if (auto* animator = _playerAnimation.Get()) animator->SetEnabled(false);
    if (auto* player = _playerController.Get()) {
        player->EnableControls();
        if (auto* look = player->Rotate()) look->SetEnabled(true);
        player->TakeOverCameraPose();
    }
}

void GameActions::UnsleepPlayerFirstRoom(bool deactivateEnemy) {
    TakeSceneObjects();
    // Replaces the value loaded from the scene; StartEnemyGoing reads it later, when the half-way
    // event arrives.
    _deactivateEnemy = deactivateEnemy;
    auto* ui = _uiController.Get();
    if (ui) {
        ui->EyeAnimation(false, 1.f, 0.f);
        ui->OnCatSceneStart();
    }
    if (deactivateEnemy)
        if (auto* enemy = _enemyController.Get()) {
            // The enemy is placed before it is deactivated, so the later walk to the end point
            // sets out from here.
            if (auto* point = _enemyStartCrossPoint.Get()) enemy->ChangePosition(point->transform());
            enemy->Deactivate();
        }
    DisablePlayerControls();
    if (auto* animator = _playerAnimation.Get()) animator->SetTrigger("Unsleep");
}

void GameActions::UnsleepMainHole() {
    TakeSceneObjects();
    if (auto* ui = _uiController.Get()) ui->EyeAnimation(false, 2.f, 0.f);
    // No trigger is fired and the controls stay as they are, so no animation event is needed to
    // finish this wake-up.
    if (auto* player = _playerController.Get())
        if (auto* point = _playerMainHolePoint.Get()) player->TeleportToPoint(point->transform());
}

void GameActions::UnsleepPlayerSecondRoom() {
    TakeSceneObjects();
    if (auto* ui = _uiController.Get()) {
        ui->EyeAnimation(false, 1.f, 0.f);
        ui->OnCatSceneStart();
    }
    // Here the enemy is only moved, not deactivated, and `_deactivateEnemy` keeps its earlier
    // value.
    if (auto* enemy = _enemyController.Get())
        if (auto* point = _enemyStartCrossPointOnSecondUnsleep.Get())
            enemy->ChangePosition(point->transform());
    DisablePlayerControls();
    if (auto* animator = _playerAnimation.Get()) animator->SetTrigger("UnsleepSecond");
}

void GameActions::FallFromBalkonyGameAction() {
    TakeSceneObjects();
    if (auto* ui = _uiController.Get()) ui->OnCatSceneStart();
    DisablePlayerControls();
    if (auto* animator = _playerAnimation.Get()) animator->SetTrigger("Fall");
}

void GameActions::EndGameAction() {
    TakeSceneObjects();
    if (auto* ui = _uiController.Get()) ui->OnCatSceneStart();
    DisablePlayerControls();
    // Without an end point the enemy still gets the call, with null as its target.
    if (auto* enemy = _enemyController.Get())
        enemy->SetAngry(_enemyEndPoint ? &_enemyEndPoint->transform() : nullptr);
    if (auto* animator = _playerAnimation.Get()) animator->SetTrigger("GameOver");
    Delay(
        [this] {
            // The reference is read again when the delay ends, since the UI may have gone in the
            // meantime.
            if (auto* ui = _uiController.Get()) ui->ShownGameWin();
        },
        3.f);
}

void GameActions::StartEnemyGoing() {
    // The half-way event is subscribed to whether or not the enemy was staged, so the flag decides
    // here: with false the enemy gets no order to walk.
    if (!_deactivateEnemy) return;
    if (auto* enemy = _enemyController.Get())
        if (auto* point = _enemyEndCrossPoint.Get()) enemy->MoveToPoint(point->transform());
}

void GameActions::OnEndStartAction() {
    EnablePlayerControls();
    if (auto* ui = _uiController.Get()) ui->OnCatSceneEnd();
    // Game music starts only after a wake-up walk; the end of the balcony fall leaves the audio
    // alone.
    if (auto* player = _playerController.Get())
        if (auto* audio = player->AudioController()) audio->PlayGameMusic();
}

void GameActions::OnFallFromBalkonyActionEnd() {
    EnablePlayerControls();
    if (auto* ui = _uiController.Get()) ui->OnCatSceneEnd();
}

void GameActions::Delay(std::function<void()> callback, float seconds) {
    StartRoutine(MonoHelper::Delay(std::move(callback), seconds));
}
