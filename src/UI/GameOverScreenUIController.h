#pragma once

#include <optional>

#include "Core/DeathCause.h"
#include "Core/LocalizatedSprite.h"
#include "Platform/Audio/AudioClip.h"
#include "Platform/Core/Component.h"
#include "Platform/Core/Event.h"
#include "Platform/Core/Ref.h"
#include "Platform/Core/Routine.h"

namespace mg {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace mg

class SpriteAnimationController;

/// The window after a death: blood first, then the choice of restarting the chapter, the whole
/// game or going back to the menu. The restarts go to the hub; none of them returns to play.
/// With the "why you died" setting on, the window also says what caught the player and gives a tip.
class GameOverScreenUIController : public mg::Component {
    MG_COMPONENT(GameOverScreenUIController)
public:
    /// Seconds from the death call to the blood, and from the blood to the window.
    static constexpr float kBloodDelay = 1.f;
    static constexpr float kScreenDelay = 1.f;

    mg::Event<> OnRestartGameButtonClick;
    mg::Event<> OnRestartChapterButtonClick;

    void Visit(mg::FieldVisitor& v) override;
    void Awake() override;

    void Hide();
    /// Blood after one second, the window one second later; the cause, when known, is told in it.
    void ShowWithBlood(std::optional<DeathCause> cause = std::nullopt);
    void RestartGame();
    void RestartChapter();
    /// Straight to the menu scene, without a loading screen.
    void BackToMenu();
    void LocalizationUpdate();

    mg::GameObject* Screen() const { return _screen.Get(); }
    mg::GameObject* Reason() const { return _reason.Get(); }

private:
    mg::Routine ShowWithBloodRoutine();

    mg::Ref<mg::Button> _restartGameButton;
    mg::Ref<mg::Button> _restartChapterButtonStump;
    mg::Ref<mg::Button> _backToMenuButton;
    mg::Ref<mg::GameObject> _screen;
    mg::Ref<mg::Image> _dieImg;
    LocalizatedSprite _die;
    mg::Ref<SpriteAnimationController> _bloodAnim;
    mg::Ref<mg::GameObject> _reason;
    mg::Ref<mg::Text> _reasonLine;
    mg::Ref<mg::Text> _reasonTip;
    std::optional<DeathCause> _cause;
    mg::AudioClipHandle _buttonClick;
    mg::RoutineId _showRoutine = 0;

    mg::Subscription _restartGameClick;
    mg::Subscription _restartChapterClick;
    mg::Subscription _backToMenuClick;
};
