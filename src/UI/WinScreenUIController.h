#pragma once

#include "Core/LocalizatedSprite.h"
#include "Enums/GameEnums.h"
#include "Platform/Audio/AudioClip.h"
#include "Platform/Core/Component.h"
#include "Platform/Core/Event.h"
#include "Platform/Core/Ref.h"

namespace mg {
class Button;
class GameObject;
class Image;
}  // namespace mg

/// The window at the end of the game: play again from chapter one on a difficulty of the
/// player's choice. Each restart button's first child marks the selected difficulty.
class WinScreenUIController : public mg::Component {
    MG_COMPONENT(WinScreenUIController)
public:
    mg::Event<> OnRestartButtonClick;

    void Visit(mg::FieldVisitor& v) override;
    void Start() override;

    void Show();
    void Hide();
    void RestartNormal();
    void RestartHard();
    void RestartInsame();
    void ChangeGameQuality(GameQuality level);
    /// Enables the buttons, shows the markers and gives the Insane button its look from the
    /// selected difficulty and the unlocks.
    void ChangeRestateButtonsStates();
    void LocalizationUpdate();

    mg::GameObject* Screen() const { return _screen.Get(); }

private:
    void Restart(GameQuality level);

    mg::Ref<mg::Button> _restartNormalButton;
    mg::Ref<mg::Button> _restartHardButton;
    mg::Ref<mg::Button> _restartInsaneButton;
    LocalizatedSprite _restartNormal;
    LocalizatedSprite _restartHard;
    LocalizatedSprite _restartInsane;
    LocalizatedSprite _restartInsaneLocked;
    mg::Ref<mg::Image> _winImg;
    LocalizatedSprite _win;
    mg::AudioClipHandle _buttonClick;
    mg::Ref<mg::GameObject> _screen;

    mg::Subscription _normalClick;
    mg::Subscription _hardClick;
    mg::Subscription _insaneClick;
};
