/*
 * Ties the player's parts together: Awake looks up the components on the object, subscribes to the
 * events of the interaction and lamp parts, and registers the player with GameServices. Events
 * from those parts are turned into UI, voice and analytics calls and raised again as the player's
 * own events, while outside callers use the public methods to move, hide, equip or kill the
 * player. The parts are tested for null before use, so an object without one of them skips that
 * step. _isDead, _lampFound and _isBreath are latches that keep one-time steps from repeating.
 */
#include "Player/PlayerController.h"

#include <algorithm>

#include "Analytics/AnalyticHelperService.h"
#include "Analytics/AnalyticSaver.h"
#include "Core/AudioController.h"
#include "Core/BrightnessSingelton.h"
#include "Core/ComplexityController.h"
#include "Core/EnemyBehaviourController.h"
#include "Core/GameServices.h"
#include "Core/SensitivityController.h"
#include "Core/VibrateController.h"
#include "Effects/SpriteAnimationController.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Transform.h"
#include "Platform/Physics/CharacterController.h"
#include "Platform/Preferences/Preferences.h"
#include "Platform/Rendering/Camera.h"
#include "Platform/SceneData/FieldVisitor.h"
#include "Player/FirstPersonController.h"
#include "Player/HideComponent.h"
#include "Player/PlayerAnimations.h"
#include "Player/PlayerAudioController.h"
#include "Player/PlayerFear.h"
#include "Player/PlayerInteraction.h"
#include "Player/PlayerRotate.h"
#include "Storage/SaveManagementHelper.h"
#include "UI/UIController.h"
#include "World/InvolveComponent.h"
#include "World/InvolveDoor.h"
#include "World/PickUpComponent.h"

namespace {

// Looked up on each call rather than cached, and null when there is no UI, so callers test the
// result.
UIController* UI() {
    return UIController::Instance();
}

void Vibrate() {
    if (auto* vibrate = VibrateController::Instance()) vibrate->Vibrate();
}

}  // namespace

void PlayerController::Visit(mg::FieldVisitor& v) {
    v("_lampGassEmpty", _lampGassEmpty);
    v("_lampNecessary", _lampNecessary);
    v.State("_isBreath", _isBreath);
    v.State("_lampFound", _lampFound);
    v.State("_isDead", _isDead);
}

// The order matters: the references are filled first, because the subscriptions, the stored
// settings and the difficulty values all go through them. Registration with GameServices comes
// last, so code that obtains the player there finds it set up.
void PlayerController::Awake() {
    InitSingelton();
    auto& go = gameObject();
    if (auto* camera = go.GetComponentInChildren<mg::Camera>(true)) {
        _camera.Reset(&camera->gameObject());
        // The rest position of the camera in its parent's space. UnHide and TakeOverCameraPose
        // return the camera to it.
        _cameraStartPoint = camera->transform().localPosition();
    }
    _playerInteraction.Reset(go.GetComponent<PlayerInteraction>());
    _firstPersonController.Reset(go.GetComponent<FirstPersonController>());
    _characterController.Reset(go.GetComponentInChildren<mg::CharacterController>(true));
    _playerAnimations.Reset(go.GetComponent<PlayerAnimations>());
    _playerRotate.Reset(go.GetComponent<PlayerRotate>());
    _playerAudioController.Reset(go.GetComponent<PlayerAudioController>());

    // The handlers capture this, so the subscriptions are kept in _subscriptions and released in
    // OnDestroy.
    if (auto* animations = _playerAnimations.Get())
        _subscriptions.push_back(
            animations->OnLampStateChanged.Subscribe([this](bool s) { LampStateChanged(s); }));
    if (auto* interaction = _playerInteraction.Get()) {
        _subscriptions.push_back(
            interaction->OnInvolve.Subscribe([this](InvolveComponent* i) { Involve(i); }));
        _subscriptions.push_back(interaction->OnPickUp.Subscribe([this](PickUpComponent* p) { PickUp(p); }));
        _subscriptions.push_back(interaction->OnHide.Subscribe([this](HideComponent* h) { Hiden(h); }));
        _subscriptions.push_back(
            interaction->OnEventTriggerEnter.Subscribe([this](EventTrigger* t) { EventTriggerEnter(t); }));
        _subscriptions.push_back(
            interaction->OnEventTriggerExit.Subscribe([this](EventTrigger* t) { EventTriggerExit(t); }));
        _subscriptions.push_back(interaction->OnHaveIntaraction.Subscribe([this] { HaveInteraction(); }));
        _subscriptions.push_back(interaction->OnInteractionLost.Subscribe([this] { LostInteraction(); }));
        _subscriptions.push_back(
            interaction->OnNeedRequired.Subscribe([this](SpriteAnimationController* a) { NeedRequired(a); }));
    }
    _playerFear.Reset(go.GetComponent<::PlayerFear>());
    // Starts with the lamp button hidden; FindLamp shows it.
    LoseLamp();
    _sensitivitySubscription = SensitivityController::OnSensitivityChanged.Subscribe(
        [this](float value) { OnSensitivityChanged(value); });
    ApplyStoredSettings();
    InitFromConfig();

    GameServices::Noise().Register(*this);
    GameServices::Player().Register(*this);
}

void PlayerController::ApplyStoredSettings() {
    // A sensitivity chosen in the menu reaches the look without the options window; a fresh
    // profile keeps the look's own start speed.
    if (mg::Preferences::HasKey(SensitivityController::kSensitivityVolume))
        OnSensitivityChanged(SensitivityController::SensitivityVolume());
    // Scenes without a root (the test house) still get the stored brightness and levels.
    BrightnessSingelton::Instance();
    ::AudioController::Instance();
}

void PlayerController::InitFromConfig() {
    const int quality = static_cast<int>(ComplexityController::Complexity());
    // A complexity outside 0 to 2 has no GameQuality to look up, so the interaction distance and
    // run speed already set on the components stay.
    if (quality < 0 || quality > 2) return;
    const GameComplexityConfig config = ComplexityController::Config(static_cast<GameQuality>(quality));
    if (auto* interaction = _playerInteraction.Get())
        interaction->ChangeInteractionDistance(config.PlayerInteractionDistance);
    if (auto* mover = _firstPersonController.Get()) mover->SetRunSpeed(config.PlayerSpeed);
}

void PlayerController::Start() {
    if (auto* fear = _playerFear.Get()) fear->StartCheckFear();
}

void PlayerController::OnDisable() {
    // OnSensitivityChanged belongs to SensitivityController and not to this object, so its handler
    // is dropped as soon as the player is disabled.
    _sensitivitySubscription.Reset();
}

void PlayerController::OnDestroy() {
    _subscriptions.clear();
    _sensitivitySubscription.Reset();
    // Takes the player out of the services so that they do not go on referring to a destroyed
    // object.
    GameServices::Noise().Clear(*this);
    GameServices::Player().Clear(*this);
}

// A full-speed run makes noise in each frame, without vibration. _isBreath lets only the first of
// these frames start BreathRequest; it is cleared when the run ends, so the next run can ask for
// breath again.
void PlayerController::Update() {
    auto* mover = _firstPersonController.Get();
    auto* audio = _playerAudioController.Get();
    if (mover && mover->enabled() && mover->IsMaxSpeed()) {
        MakeNoize(false);
        if (!_isBreath) {
            _isBreath = true;
            StartRoutine(BreathRequest());
        }
    } else {
        if (audio) audio->StopBreath();
        _isBreath = false;
    }
}

mg::Routine PlayerController::BreathRequest() {
    // Together with the delay given to PlayBreath, the breath is heard about 4 + 2 = 6 seconds
    // after full speed was reached.
    co_await mg::Wait(4.0);
    // The breath itself starts 2 seconds later; stopping to run does not call this off.
    if (auto* audio = _playerAudioController.Get()) audio->PlayBreath(2.f);
}

void PlayerController::MakeNoize(bool vibrate) {
    if (auto* enemy = GameServices::Enemy().Get()) enemy->OnMakeNoize();
    if (auto* ui = UI()) ui->AnimateNoizeIndecator();
    if (vibrate) Vibrate();
}

// The floor comes from the height of the body alone: y = 0.9 gives 0, y = 1 and y = 4.5 both give
// 1, and y = 4.6 gives 2.
int PlayerController::InFloorCount() const {
    const float y = transform().position().y;
    if (y > 4.5f) return 2;
    if (y >= 1.f) return 1;
    return 0;
}

bool PlayerController::LampActivated() const {
    auto* animations = _playerAnimations.Get();
    return animations && animations->LampActive();
}

// One button is chosen by priority: a pick-up wins over an involve object, and that over a hiding
// place. An involve object with its own sprite name gets that sprite, otherwise the general action
// button. The dot grows even if none of the three is present.
void PlayerController::HaveInteraction() {
    auto* ui = UI();
    auto* interaction = _playerInteraction.Get();
    if (!ui || !interaction) return;
    ui->IncreaseUIDot();
    if (interaction->GetPickUpComponent()) {
        ui->ShownPickUpButton();
    } else if (auto* involve = interaction->GetInvolveComponent()) {
        if (!involve->InvolveButtonSprite().empty())
            ui->ShownInteractButton(involve->InvolveButtonSprite());
        else
            ui->ShownActionButton();
    } else if (interaction->GetHideComponent()) {
        ui->ShownHideButton();
    }
}

void PlayerController::LostInteraction() {
    if (auto* ui = UI()) {
        ui->DecreaseUIDot();
        ui->HideInteractButton();
    }
}

void PlayerController::Interact() {
    auto* interaction = _playerInteraction.Get();
    if (!interaction) return;
    // The hand starts before Interact runs, while the pick-up target is still the one the player
    // aimed at. No callback is passed, so nothing waits for the hand to come down.
    if (interaction->GetPickUpComponent())
        if (auto* animations = _playerAnimations.Get()) animations->PickUp(nullptr);
    interaction->Interact();
    // For a hiding place the button is removed at once, and the one for leaving follows half a
    // second later.
    if (interaction->GetHideComponent()) {
        if (auto* ui = UI()) ui->HideInteractButton();
        StartRoutine(ShowUnHideLater());
    }
}

mg::Routine PlayerController::ShowUnHideLater() {
    co_await mg::Wait(0.5);
    if (auto* ui = UI()) ui->ShownUnHideButton();
}

// The inventory gets the item before OnPickUp is raised, so handlers of that event run with the UI
// already up to date.
void PlayerController::PickUp(PickUpComponent* pickUp) {
    if (!pickUp) return;
    AnalyticSaver::SetActivateEntityEvent("PickUp " + pickUp->gameObject().name());
    // The lamp has its own button rather than a place in the inventory.
    if (pickUp->GetItem().GetItemType() != ItemType::Lamp)
        if (auto* ui = UI()) ui->AddInventoryItem(pickUp->SharedItem());
    if (auto* audio = _playerAudioController.Get()) audio->PickUpVoice();
    OnPickUp.Invoke(pickUp);
}

// A jammed door only draws a voice line: the required item stays in the inventory and OnInvolve is
// not raised. Otherwise the item is removed from the UI before the handlers run. The analytics
// event is sent in both cases.
void PlayerController::Involve(InvolveComponent* involve) {
    if (!involve) return;
    auto* door = involve->gameObject().GetComponent<InvolveDoor>();
    if (door && door->Jamed()) {
        if (auto* audio = _playerAudioController.Get()) audio->StuckVoice();
    } else {
        if (auto* ui = UI(); ui && involve->RequiredItem()) ui->DellInventoryItem(*involve->RequiredItem());
        OnInvolve.Invoke(involve);
    }
    AnalyticSaver::SetActivateEntityEvent(involve->gameObject().name());
}

// An object with its own sounds speaks through them, and others fall back to the general locked
// line. The hint for the missing item is shown either way.
void PlayerController::NeedRequired(SpriteAnimationController* animationController) {
    auto* interaction = _playerInteraction.Get();
    auto* audio = _playerAudioController.Get();
    auto* involve = interaction ? interaction->GetInvolveComponent() : nullptr;
    if (audio) {
        if (involve && !involve->InvolveAudio().empty())
            audio->Play(involve->InvolveAudio().Audio());
        else
            audio->LockedVoice();
    }
    if (auto* ui = UI()) ui->ShownNecessary(animationController);
}

void PlayerController::Hiden(HideComponent* hide) {
    OnHide.Invoke(hide);
}
void PlayerController::EventTriggerEnter(EventTrigger* trigger) {
    OnEventTriggerEnter.Invoke(trigger);
}
void PlayerController::EventTriggerExit(EventTrigger* trigger) {
    OnEventTriggerExit.Invoke(trigger);
}

// OnLampFound is raised by the first call only, because _lampFound stays set even after LoseLamp.
// The button is shown on each call, so a later call brings it back after LoseLamp without
// announcing the find again.
void PlayerController::FindLamp() {
    if (!_lampFound) {
        if (!OnLampFound.HasHandlers()) mg::Log::Error("Lamp found action is null!");
        OnLampFound.Invoke();
        _lampFound = true;
    }
    if (auto* ui = UI()) ui->ShownLampButton();
}

void PlayerController::LoseLamp() {
    if (auto* ui = UI()) ui->HideLampButton();
}

void PlayerController::ChangeGameMusic(const mg::AudioClipHandle& music) {
    if (auto* audio = AudioController()) audio->ChangeGameMusic(music);
}

void PlayerController::ResetGameMusic() {
    if (auto* audio = AudioController()) audio->ResetGameMusic();
}

void PlayerController::GlobalThemeChange(const mg::AudioClipHandle& music) {
    if (auto* audio = AudioController()) audio->GlobalThemeChange(music);
}

void PlayerController::SwitchLampState() {
    // With no gas the press only shows the hint for what is needed; the lamp keeps the state it
    // has.
    if (_lampGassEmpty) {
        if (auto* ui = UI()) ui->ShownNecessary(_lampNecessary.Get());
        return;
    }
    auto* animations = _playerAnimations.Get();
    if (!animations) return;
    animations->SwitchLampState();
    // Read after the switch, so the button shows the new state.
    if (auto* ui = UI()) ui->ChangeLightButton(animations->LampActive());
}

void PlayerController::LampGassState(bool isEmpty, SpriteAnimationController* necessary) {
    // A null hint keeps the previous one, so a caller can change the gas state alone.
    if (necessary) _lampNecessary.Reset(necessary);
    _lampGassEmpty = isEmpty;
}

void PlayerController::LampStateChanged(bool state) {
    OnLampStateChanged.Invoke(state);
}
void PlayerController::CodePartFound() {
    OnCodePartFound.Invoke();
}

void PlayerController::AddFound(std::shared_ptr<const Item> item) {
    // The UI gets its copy first, because the move on the next line leaves item empty.
    if (auto* ui = UI()) ui->AddInventoryItem(item);
    if (auto* interaction = _playerInteraction.Get()) interaction->AddFoundItem(std::move(item));
}

void PlayerController::DellItem(const Item& item) {
    if (auto* ui = UI()) ui->DellInventoryItem(item);
}

void PlayerController::EnableControls() {
    if (auto* ui = UI()) ui->ShownGamePlay();
    if (auto* mover = _firstPersonController.Get()) mover->SetEnabled(true);
    if (auto* interaction = _playerInteraction.Get()) interaction->SetEnabled(true);
}

void PlayerController::DisableControls() {
    if (auto* ui = UI()) ui->HideGamePlay();
    if (auto* mover = _firstPersonController.Get()) mover->SetEnabled(false);
    if (auto* interaction = _playerInteraction.Get()) interaction->SetEnabled(false);
    // Clears the dot and the button, which would otherwise stay on screen for a target that can no
    // longer be used.
    LostInteraction();
}

void PlayerController::TeleportToPoint(mg::Transform& point) {
    auto* cc = _characterController.Get();
    // The controller is off while the transform is set and then goes back to its earlier state, so
    // one that was disabled before the teleport stays disabled.
    const bool wasEnabled = cc && cc->enabled();
    if (cc) cc->SetEnabled(false);
    transform().SetPositionAndRotation(point.position(), point.rotation());
    if (cc) cc->SetEnabled(wasEnabled);
}

// Moves the body to where an animation has carried the camera, so that control resumes from there.
// The horizontal part of the camera's offset from rest is turned by the body's rotation and added
// to the body, and the camera returns to rest. With an unrotated body, a rest of (0, 1.6, 0) and a
// camera at (0.5, 1, 2), the offset is (0.5, -0.6, 2) and the body moves by (0.5, 0, 2).
void PlayerController::TakeOverCameraPose() {
    auto* camera = _camera.Get();
    if (!camera) return;
    auto& body = transform();
    const mg::Vector3 offset = camera->transform().localPosition() - _cameraStartPoint;
    const mg::Vector3 across = body.rotation() * mg::Vector3(offset.x, 0.f, offset.z);
    auto* cc = _characterController.Get();
    const bool wasEnabled = cc && cc->enabled();
    if (cc) cc->SetEnabled(false);
    body.SetPosition(body.position() + across);
    camera->transform().SetLocalPosition(_cameraStartPoint);
    if (cc) cc->SetEnabled(wasEnabled);
    // Margin for a clip that ends a little above the floor; the mover stops on the first one.
    constexpr float kSettleMargin = 0.5f;
    // Only the downward part of the offset counts. An offset.y of -0.6 moves the body down by 0.6
    // + 0.5 = 1.1, while one of +0.3 is clamped to 0 and leaves just the margin of 0.5. A disabled
    // controller is not moved.
    if (cc && cc->enabled()) cc->Move(mg::Vector3(0.f, -(std::max(0.f, -offset.y) + kSettleMargin), 0.f));
}

void PlayerController::RotateTo(const mg::Vector3& point, std::function<void()> callback) {
    if (auto* rotate = _playerRotate.Get()) rotate->RotateTo(point, std::move(callback));
}

void PlayerController::RotateVerticalTo(const mg::Vector3& point, std::function<void()> callback) {
    if (auto* rotate = _playerRotate.Get()) rotate->RotateVerticalTo(point, std::move(callback));
}

// Called by HideComponent::Hide once its collider is a trigger. The hiding place is remembered so
// that UnHide can find the way out, and the mover is off before the body is placed.
void PlayerController::Hide(HideComponent& hideObject) {
    _hidenObject.Reset(&hideObject);
    if (auto* mover = _firstPersonController.Get()) {
        mover->SetMaxSpeed(false);
        mover->SetEnabled(false);
    }
    if (auto* in = hideObject.HideInPoint()) {
        transform().SetPositionAndRotation(in->position(), in->rotation());
        // The camera goes exactly onto the in point in world space, not to its rest height above
        // the body; UnHide puts it back.
        if (auto* camera = _camera.Get()) camera->transform().SetPosition(in->position());
    }
    if (auto* ui = UI()) ui->OnPlayerHide();
    if (auto* animations = _playerAnimations.Get()) animations->DeactivateLamp();
    if (auto* rotate = _playerRotate.Get()) {
        // A scripted turn still under way is cancelled before the look is limited.
        rotate->CancelRotateTo();
        rotate->LimitRotate({30.f, 30.f});
    }
    if (auto* audio = _playerAudioController.Get()) audio->PlayHeart();
}

// Undoes Hide. The body is placed at the out point before the mover is enabled, so walking resumes
// from there. Without a remembered hiding place or an out point only the move is skipped; camera,
// controls, UI and look are still restored.
void PlayerController::UnHide() {
    if (auto* hide = _hidenObject.Get())
        if (auto* out = hide->HideOutPoint())
            transform().SetPositionAndRotation(out->position(), out->rotation());
    if (auto* camera = _camera.Get()) camera->transform().SetLocalPosition(_cameraStartPoint);
    if (auto* mover = _firstPersonController.Get()) mover->SetEnabled(true);
    _hidenObject.Reset();
    if (auto* ui = UI()) ui->OnPlayerUnHide();
    if (auto* rotate = _playerRotate.Get()) rotate->UnlimitRotate();
    if (auto* audio = _playerAudioController.Get()) audio->StopHeart();
}

void PlayerController::ChangeSpeed(float speed) {
    if (auto* mover = _firstPersonController.Get()) mover->SetRunSpeed(speed);
}

void PlayerController::ChangeInteractionDistance(float dist) {
    if (auto* interaction = _playerInteraction.Get()) interaction->ChangeInteractionDistance(dist);
}

void PlayerController::MakeVoice(AudioVoices& voices) {
    if (auto* audio = _playerAudioController.Get()) audio->Play(voices);
}

void PlayerController::OnSensitivityChanged(float value) {
    // The stored sensitivity is scaled by ten for the look: 0.5 becomes a rotate speed of 5.
    if (auto* rotate = _playerRotate.Get()) rotate->ChangeRotateSpeed(value * 10.f);
}

void PlayerController::Death(DeathType deathType, HuntClue clue) {
    // The enemy's blow and a fear zone's timer can land in the same second; one death is enough.
    if (_isDead) return;
    // Set before the other steps, so a second call made while they run returns at once.
    _isDead = true;
    const std::string difficulty = AnalyticSaver::DifficultyName(ComplexityController::Complexity());
    const std::string chapter = AnalyticSaver::ChapterName(SaveManagementHelper::CurrentChapter());
    const std::string& quest = AnalyticHelperService::CurrentQuestId();
    // A death in ghost mode is reported by its own event, without the difficulty.
    if (EnemyBehaviourController::CurrentMode() == MaulgrimBehaviourEnum::Ghost)
        AnalyticSaver::SetFailGhostModeEvent(chapter, quest, AnalyticHelperService::SecondsSinceQuestStart());
    else
        AnalyticSaver::SetFailDifficultyLevelEvent(difficulty, chapter, quest,
                                                   AnalyticHelperService::SecondsSinceQuestStart());
    const int type = static_cast<int>(deathType);
    // Only the death types numbered 0 to 3 also count as being caught by an enemy.
    if (type >= 0 && type <= 3)
        AnalyticSaver::SetEnemyCaughtEvent(difficulty, chapter, quest, AnalyticSaver::KillerId(deathType),
                                           AnalyticHelperService::SecondsSinceChapterStart());

    if (auto* mover = _firstPersonController.Get()) mover->SetEnabled(false);
    // A fear death gives the scene one more second: the camera trigger waits 1 s instead of 0, and
    // the last argument of EyeAnimation is 1.25 instead of 0.25.
    const bool fear = deathType == DeathType::FearStatue;
    auto* animations = _playerAnimations.Get();
    // Under the bed the enemy's own scene moves the camera.
    if (animations && deathType != DeathType::Maulgrim_Bed) animations->Death(fear ? 1.f : 0.f);
    // The test matters because DeactivateLamp raises OnLampStateChanged(false) even for a lamp
    // that is already off.
    if (animations && animations->LampActive()) animations->DeactivateLamp();
    Vibrate();
    if (auto* ui = UI()) {
        ui->EyeAnimation(true, 1.f, fear ? 1.25f : 0.25f);
        ui->GameOver(DeathCause{deathType, clue});
    }
}
